// Readers of the floating-point data files: .ire, .spe and the band files.
#include "core/files/DataFileReaders.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/ReaderChecks.h"

namespace velquor {

std::string LastDataDir;

namespace {

// Needs count x 10 bytes in the buffer and count elements in target; nothing is checked here, so
// callers use the same count that sized their read.
void UnpackValues(const std::vector<std::uint8_t>& bytes, std::int64_t count, std::span<Extended> target) {
    for (std::int64_t i = 0; i < count; ++i) target[i] = UnpackExtended(bytes.data() + i * IreValueBytes);
}

double DoubleAt(const std::uint8_t* p) { return std::bit_cast<double>(GetLe64(p)); }

// Band files: count doubles behind the header, whatever its data size says.
bool LoadBandFile(const std::string& fileName, int count, int& dataBytes, int& sampleRate, std::uint8_t& blockAlign,
                  std::uint8_t& bits, std::string& channelText, Extended* target) {
    WavHeaderFields h;
    if (!OpenDataFile(fileName, h)) return false;
    std::vector<std::uint8_t> bytes;
    // Header and payload are accepted before the first store, so a refusal leaves target and the
    // outputs alone. The bytes required follow from count: 34 bands take 272, 15 bands take 120.
    if (h.Bits != BandBits || !SampleRateInRange(h.SampleRate) ||
        !ReadPayload(h.DataOffset, BandValueBytes * count, bytes)) {
        ReportInvalidDataFile(fileName);
        return false;
    }
    CloseReadFile();
    for (int i = 0; i < count; ++i) target[i] = DoubleAt(bytes.data() + BandValueBytes * i);
    // Passes on the header's figure, which may differ from the count x 8 bytes just read.
    dataBytes = h.DataBytes;
    CopyHeaderOut(h, sampleRate, blockAlign, bits, channelText);
    return true;
}

}  // namespace

bool LoadImpulseFile(std::span<Extended> Left, std::span<Extended> Right, const std::string& FileName, int& Count,
                     int& SampleRate, std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText) {
    WavHeaderFields h;
    if (!OpenDataFile(FileName, h)) return false;
    const bool stereo = h.Channels == 2;
    // The data size counts one channel, so a stereo file must hold two blocks of that size.
    if (h.Bits != IreBits || (h.Channels != 1 && !stereo) || !PayloadFits(h, stereo ? 2 : 1)) {
        ReportInvalidDataFile(FileName);
        return false;
    }
    const bool readRight = stereo && !Right.empty();
    // The division drops an incomplete last value. With two channels the smaller target limits
    // both, so Left and Right receive equally many values.
    std::int64_t values = std::min<std::int64_t>(h.DataBytes / IreValueBytes, TargetCapacity(Left));
    if (readRight) values = std::min(values, TargetCapacity(Right));

    std::vector<std::uint8_t> first, second;
    bool ok = ReadPayload(h.DataOffset, values * IreValueBytes, first);
    // The second block starts after the full first block, even when fewer values are loaded: with
    // DataBytes 40960 and the payload at 44, channel 2 begins at 41004. Both blocks are in memory
    // before either target is touched, so a failure here cannot leave channel 1 replaced alone.
    if (ok && readRight) ok = ReadPayload(h.DataOffset + h.DataBytes, values * IreValueBytes, second);
    if (!ok) {
        ReportInvalidDataFile(FileName);
        return false;
    }
    CloseReadFile();
    UnpackValues(first, values, Left);
    if (readRight) UnpackValues(second, values, Right);
    // For stereo this is half of what each target received: 4096 values stored in Left and in
    // Right give Count 2048.
    Count = static_cast<int>(values / (stereo ? 2 : 1));
    CopyHeaderOut(h, SampleRate, BlockAlign, Bits, ChannelText);
    return true;
}

bool LoadSpectrumValues(std::span<ComplexValue> Target, const std::string& FileName, int& DataBytes, int& SampleRate,
                        std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText) {
    WavHeaderFields h;
    if (!OpenDataFile(FileName, h)) return false;
    if (h.Bits != SpectrumBits || !PayloadFits(h, 1)) {
        ReportInvalidDataFile(FileName);
        return false;
    }
    // Unlike the impulse reader, this one may fill the target to its last element.
    const std::int64_t values =
        std::min<std::int64_t>(h.DataBytes / SpectrumValueBytes, static_cast<std::int64_t>(Target.size()));
    std::vector<std::uint8_t> bytes;
    if (!ReadPayload(h.DataOffset, values * SpectrumValueBytes, bytes)) {
        ReportInvalidDataFile(FileName);
        return false;
    }
    CloseReadFile();
    for (std::int64_t i = 0; i < values; ++i) {
        Target[static_cast<std::size_t>(i)].Re = DoubleAt(bytes.data() + i * SpectrumValueBytes);
        Target[static_cast<std::size_t>(i)].Im = DoubleAt(bytes.data() + i * SpectrumValueBytes + 8);
    }
    // Reports what was stored, not the header's size: a header size of 100 gives 6 whole values
    // and returns 96.
    DataBytes = static_cast<int>(values * SpectrumValueBytes);
    CopyHeaderOut(h, SampleRate, BlockAlign, Bits, ChannelText);
    return true;
}

bool LoadSpectrumFile(int Bank, const std::string& FileName, int& DataBytes, int& SampleRate, std::uint8_t& BlockAlign,
                      std::uint8_t& Bits, std::string& ChannelText) {
    // The bank number is checked before it indexes the array; a bad one returns false without a
    // message.
    if (Bank < 0 || Bank >= DataBankCount) return false;
    return LoadSpectrumValues(DataBank[static_cast<std::size_t>(Bank)], FileName, DataBytes, SampleRate, BlockAlign,
                              Bits, ChannelText);
}

bool LoadThirdOctaveFile(int Bank, const std::string& FileName, int& DataBytes, int& SampleRate,
                         std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText) {
    if (Bank < 0 || Bank >= DataBankCount) return false;
    // The file's first value belongs to band 10, so the 34 values land in elements 10 to 43 and
    // the lower bands keep their contents.
    return LoadBandFile(FileName, ThirdOctaveFileValues, DataBytes, SampleRate, BlockAlign, Bits, ChannelText,
                        &ThirdOctaveBandValues[Bank][FirstThirdOctaveFileBand]);
}

bool LoadOctaveFile(int Bank, const std::string& FileName, int& DataBytes, int& SampleRate, std::uint8_t& BlockAlign,
                    std::uint8_t& Bits, std::string& ChannelText) {
    if (Bank < 0 || Bank >= DataBankCount) return false;
    return LoadBandFile(FileName, OctaveFileValues, DataBytes, SampleRate, BlockAlign, Bits, ChannelText,
                        &OctaveBandValues[Bank][0]);
}

}  // namespace velquor
