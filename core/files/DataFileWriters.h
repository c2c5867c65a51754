#pragma once
// Writers of the measurement data files. Each writes a file that the matching
// reader of DataFileReaders.h reads back (the 80-bit values and the doubles
// bit for bit), and puts the data-file trailer behind .wav, .ire and .spe
// data. A file is written completely or not at all: when it cannot be written
// the user is told "<name> could not be written", an existing file of that
// name stays as it was, and the result is false. Counts and ranges are
// bounded by the arrays they are taken from; a rate outside 1000..96000 Hz
// writes nothing.

#include <cstdint>
#include <span>
#include <string>

#include "core/files/ExtraInfoTrailer.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

// The largest magnitude among values[first..last] (clamped to the array): the
// peak of the frames an impulse WAV holds, whatever element the response's
// peak was moved to and however it was edited since the last peak search.
Extended PeakOfFrames(std::span<const Extended> values, int first, int last);

// Impulse responses as 16-bit PCM, frames First..Last (inclusive, bounded by
// the arrays), channel 2 from Right for "STEREO", interleaved. One factor for
// both channels scales the larger of |Peak1|, |Peak2| to MaxValue (limited to
// 255..32767); values are rounded (halves to even) and saturate at the 16-bit
// range; a zero peak writes zeros. Trailer "ImpResp###" with the current
// selections A and B and Title as its comment. BlockAlign and Bits describe
// the source and are not used.
bool ExportImpulseWav(std::span<const Extended> Left, std::span<const Extended> Right, const std::string& FileName,
                      int First, int Last, int SampleRate, std::uint8_t BlockAlign, std::uint8_t Bits,
                      const std::string& ChannelText, const std::string& Title, Extended Peak1, Extended Peak2,
                      int MaxValue);

// DataBytes bytes of the bank from element 0 (at most the whole bank), then
// the trailer "FFTData###" with IdType, SubType and Title as its comment.
bool SaveSpectrumFile(const DataBankArray& Bank, const std::string& SubType, int IdType, const std::string& FileName,
                      int DataBytes, int SampleRate, std::uint8_t BytesPerValue, std::uint8_t Bits,
                      const std::string& ChannelText, const std::string& Title);

// The ASCII layout: Title, DeltaT = 1000 / SampleRate (ms), Count, then Count
// values of Left from element 0, one a line, with a point as decimal
// separator and as many digits as give the same value back. Only channel 1
// is written (the text holds one channel); Right, BlockAlign, Bits and
// ChannelText are not used. Line breaks in Title become blanks.
bool ExportImpulseText(std::span<const Extended> Left, std::span<const Extended> Right, const std::string& FileName,
                       int Count, int SampleRate, std::uint8_t BlockAlign, std::uint8_t Bits,
                       const std::string& ChannelText, const std::string& Title);

// .ire: Count 80-bit values of Left from element 0 and, for "STEREO", of
// Right as a second block (the header's data size counts one channel).
// Trailer "ImpResp###" with the current selections A and B.
bool SaveImpulseFile(std::span<const Extended> Left, std::span<const Extended> Right, const std::string& FileName,
                     int Count, int SampleRate, const std::string& ChannelText, const std::string& Comment);
// The same with a trailer of the caller's (the file operations write no selections).
bool SaveImpulseFile(std::span<const Extended> Left, std::span<const Extended> Right, const std::string& FileName,
                     int Count, int SampleRate, const std::string& ChannelText, const ExtraInfoTrailer& Trailer);

// Scope data as 16-bit PCM: Frames frames of Scope from element 0 (stereo
// interleaved as the scope data holds it), rounded and saturated. Trailer
// "Scope#####" with the current scope selection.
bool SaveScopeWav(std::span<const Extended> Scope, const std::string& FileName, int Frames, int SampleRate,
                  const std::string& ChannelText, const std::string& Comment);

// Band tables as doubles: bands 10..43 of ThirdOctaveBandValues[Bank], or
// 0..14 of OctaveBandValues[Bank]; trailer "1/3 Octave" or "1/1 Octave".
bool SaveThirdOctaveFile(int Bank, int IdType, const std::string& SubType, const std::string& FileName, int SampleRate,
                         const std::string& Comment);
bool SaveOctaveFile(int Bank, int IdType, const std::string& SubType, const std::string& FileName, int SampleRate,
                    const std::string& Comment);

// .tim of the given kind (0 Scope, 1 Correlation, 2 Asynchronous Correlation):
// Count values as 32-bit floats, taken from Values at 0, Stride, 2 x Stride ...
// (Stride 2 picks one channel of interleaved scope data). Comment fills the
// 80-character text field, the 60-character one stays blank. No trailer.
bool SaveTimFile(std::span<const Extended> Values, int Stride, const std::string& FileName, int Count, int SampleRate,
                 std::int16_t Kind, const std::string& Comment);

}  // namespace velquor
