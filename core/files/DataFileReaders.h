#pragma once
// Readers of the measurement data files: .ire, .spe and band files, 16-bit
// .wav as impulse response or scope data, .tim, and the ASCII impulse import.
//
// Contract shared by every reader:
// - A missing file shows "<name> not found" and changes nothing.
// - Every size, count, rate and bit depth in the file is checked against the
//   file's real length before anything is stored; a file that does not hold
//   what its header claims, or whose rate is outside 1000..96000 Hz, is
//   refused with a message and changes nothing (targets and var parameters).
// - A file longer than its target is cut: at most target.size() - 1 values
//   are stored from element 0, so that a peak search over 1..Count stays
//   inside the target.
// - The result is true when the data was stored.

#include <cstdint>
#include <span>
#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor {

// The directory last chosen in the load or save dialog; lives for the program's life.
extern std::string LastDataDir;

// .ire: DataBytes of 10-byte values into Left and, for "STEREO", the second
// block of the same size into Right (an empty Right skips channel 2).
// Count := values per channel / channel count.
bool LoadImpulseFile(std::span<Extended> Left, std::span<Extended> Right, const std::string& FileName, int& Count,
                     int& SampleRate, std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText);

// .spe: complex doubles (re, im) into DataBank[Bank] from element 0. DataBytes
// returns the bytes stored (whole values, at most one bank).
bool LoadSpectrumFile(int Bank, const std::string& FileName, int& DataBytes, int& SampleRate, std::uint8_t& BlockAlign,
                      std::uint8_t& Bits, std::string& ChannelText);
// The same into any target (an overlay's private buffer), at most Target.size() values.
bool LoadSpectrumValues(std::span<ComplexValue> Target, const std::string& FileName, int& DataBytes, int& SampleRate,
                        std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText);

// Band files: 34 doubles into ThirdOctaveBandValues[Bank][10..43], or 15
// doubles into OctaveBandValues[Bank][0..14], whatever the header's data size says.
bool LoadThirdOctaveFile(int Bank, const std::string& FileName, int& DataBytes, int& SampleRate,
                         std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText);
bool LoadOctaveFile(int Bank, const std::string& FileName, int& DataBytes, int& SampleRate, std::uint8_t& BlockAlign,
                    std::uint8_t& Bits, std::string& ChannelText);

// .tim: kind 0 (Scope) fills ScopeTarget, kinds 1 and 2 fill ImpulseTarget,
// from element 0, at most 524,288 values. Only SampleRate and Count are set.
bool LoadTimFile(std::span<Extended> ScopeTarget, std::span<Extended> ImpulseTarget, const std::string& FileName,
                 int& FileBytes, std::string& ChannelText, std::uint8_t& BlockAlign, std::uint8_t& Bits,
                 int& SampleRate, int& Count);

// 16-bit .wav as impulse response: mono into Left, stereo frames into Left and
// Right; with Normalise every value is divided by the largest magnitude of
// both channels. DataBytes returns the bytes loaded (at most 524,288 mono,
// 1,048,576 stereo).
bool LoadWavAsImpulse(std::span<Extended> Left, std::span<Extended> Right, const std::string& FileName, int& DataBytes,
                      int& SampleRate, std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText,
                      bool Normalise);

// 16-bit .wav as scope data: raw sample values in file order (stereo
// interleaved: element 2i channel 1, 2i + 1 channel 2). DataBytes as above.
bool LoadWavAsScope(std::span<Extended> Scope, const std::string& FileName, int& DataBytes, int& SampleRate,
                    std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText);

// ASCII impulse response: title, DeltaT (ms), N, then N values, one a line.
// Sets BlockAlign 10, Bits 80, "MONO". A text that does not follow the layout
// (or gives a rate outside 1000..96000 Hz) shows the format explanation and
// returns SampleRate 48000, Count 4096 with the values untouched.
bool LoadAsciiImpulse(std::span<Extended> Values, const std::string& FileName, int& Count, int& SampleRate,
                      std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText);

}  // namespace velquor
