#pragma once
// The 44-byte RIFF/WAVE header that starts every data file (.wav, .ire, .spe,
// band files), and the header of the foreign time-domain format .tim.
//
// Both readers open DataInFile and leave it at the first payload byte; the
// writer creates DataOutFile and leaves it behind the header.

#include <cstdint>
#include <string>

namespace velquor {

constexpr int WavHeaderBytes = 44;
constexpr int TimHeaderBytes = 14;
constexpr int TimTextBytes = 80 + 60;  // the two text fields behind the samples

// Payloads behind the RIFF/WAVE header: bytes per value and bits in the header.
constexpr int IreValueBytes = 10;  // packed 80-bit extended
constexpr int IreBits = 80;
constexpr int SpectrumValueBytes = 16;  // re, im as doubles
constexpr int SpectrumBits = 128;
constexpr int BandValueBytes = 8;  // doubles
constexpr int BandBits = 64;
constexpr int ThirdOctaveFileValues = 34;  // bands 10..43
constexpr int FirstThirdOctaveFileBand = 10;
constexpr int OctaveFileValues = 15;  // bands 0..14
constexpr int PcmValueBytes = 2;
constexpr int PcmBits = 16;

// The header values that the readers hand to their callers.
struct DataFileFields {
    int FileBytes = 0;
    int SampleRate = 0;
    int DataBytes = 0;
    std::uint8_t BlockAlign = 0;
    std::uint8_t Bits = 0;
    std::string ChannelText;  // "MONO" for one channel, otherwise "STEREO"
};

// Format tags of the format chunk.
constexpr std::uint16_t WaveFormatPcm = 1;
constexpr std::uint16_t WaveFormatFloat = 3;
constexpr std::uint16_t WaveFormatALaw = 6;
constexpr std::uint16_t WaveFormatMuLaw = 7;
constexpr std::uint16_t WaveFormatExtensible = 0xFFFE;

// Every field of a RIFF/WAVE header as read (FileBytes is the RIFF size + 8),
// with what the payload readers need to check it against the file.
struct WavHeaderFields : DataFileFields {
    // The coding of the samples; an extensible format gives its sub-format's tag.
    std::uint16_t FormatTag = 0;
    int Channels = 0;                          // the header's channel count
    std::int64_t DataOffset = WavHeaderBytes;  // first payload byte
    std::int64_t FileSize = 0;                 // the file's real length
};

// Reads the header of an existing file. Returns false when "RIFF" or "WAVE"
// is missing or the file ends inside the header; the fields are read in
// either case (a field beyond the end keeps its previous value). Chunks
// before the format chunk (LIST, JUNK, ...) are skipped with their pad bytes;
// in a RIFF/WAVE file a longer format chunk and chunks before "data" are
// skipped too.
bool ReadWavHeaderFields(const std::string& fileName, WavHeaderFields& fields);
bool ReadWavHeader(const std::string& FileName, int& FileBytes, int& SampleRate, int& DataBytes,
                   std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText);

// A .tim header: FileBytes 4 x N + 858, SampleRate round(1000 / period),
// DataBytes 4 x N, BlockAlign 4, Bits 32, "MONO".
struct TimHeaderFields : DataFileFields {
    std::int16_t Kind = 0;      // 0 Scope, 1 Correlation, 2 Asynchronous Correlation
    std::int32_t Count = 0;     // N
    bool MarkersValid = false;  // 0xABCD, 0xFFFF
};

// Reads a .tim header. True when the markers are right, the kind is at most
// 2, the period gives a rate of 1000..96000 Hz and the file holds the N
// samples it announces (the two text fields behind them may be missing).
bool ReadFloatDataHeaderFields(const std::string& fileName, TimHeaderFields& fields);
bool ReadFloatDataHeader(const std::string& FileName, int& FileBytes, int& SampleRate, int& DataBytes,
                         std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText, std::int16_t& Kind);

// Creates DataOutFile and writes the header; false when the file cannot be
// created. Only the first six characters of ChannelText count: "MONO" gives
// one channel, anything else two.
bool WriteWavHeader(const std::string& FileName, int DataBytes, int SampleRate, std::uint8_t BytesPerSample,
                    std::uint8_t Bits, const std::string& ChannelText);

// The channel count that a channel text stands for.
int ChannelsOfText(const std::string& channelText);

// How many blocks of the header's data size the payload holds: 2 for two
// channels stored one block each (.ire, whose size counts one channel), 1 for
// one channel and for interleaved 16-bit wave data (whose size counts both).
int DataBlocks(const WavHeaderFields& header);

}  // namespace velquor
