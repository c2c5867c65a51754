// Writers of the binary data files: .ire, .spe, band files, 16-bit .wav, .tim.
#include "core/files/DataFileWriters.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/files/ReaderChecks.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Limits for the peak value a caller may request in ExportImpulseWav; the upper one is the largest
// positive 16-bit sample.
constexpr int MinWavPeakValue = 255;
constexpr int MaxWavPeakValue = 32767;

// Writes header, payload and trailer as one file; false after the message.
bool WriteDataFile(const std::string& fileName, int dataBytes, int sampleRate, int bytesPerValue, int bits,
                   const std::string& channelText, const std::vector<std::uint8_t>& payload,
                   const ExtraInfoTrailer& trailer) {
    // The rate is tested first because WriteWavHeader creates the write file; a refused rate thus
    // starts no part file. dataBytes is passed separately from the payload since a stereo .ire
    // header counts one channel while the payload holds both.
    if (!SampleRateInRange(sampleRate) ||
        !WriteWavHeader(fileName, dataBytes, sampleRate, static_cast<std::uint8_t>(bytesPerValue),
                        static_cast<std::uint8_t>(bits), channelText)) {
        ReportUnwritableDataFile(fileName);
        return false;
    }
    WriteBlock(payload.data(), payload.size());
    // The trailer lies behind the payload and is not counted in dataBytes. Failed writes of either
    // show up in the result of CloseWriteFile.
    WriteExtraInfoTrailer(trailer);
    if (!CloseWriteFile()) {
        ReportUnwritableDataFile(fileName);
        return false;
    }
    return true;
}

// NaN is handled first because it fails both comparisons and would reach the integer conversion,
// which is undefined for it. The limits are applied before rounding, so 40000 becomes 32767
// instead of wrapping to a negative sample.
std::int16_t Saturated16(Extended value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767.0L) return 32767;
    if (value <= -32768.0L) return -32768;
    return static_cast<std::int16_t>(Round(value));
}

// Goes through the unsigned type to emit the two's complement bytes, low byte first: -2 is 0xFFFE
// and is stored as FE FF.
void AppendPcm(std::vector<std::uint8_t>& out, Extended value) {
    const auto s = static_cast<std::uint16_t>(Saturated16(value));
    out.push_back(static_cast<std::uint8_t>(s));
    out.push_back(static_cast<std::uint8_t>(s >> 8));
}

// The buffer is sized by ExtendedBytes, while the header sizes are computed with IreValueBytes;
// the two must agree, or the header would not match the payload.
void AppendExtended(std::vector<std::uint8_t>& out, Extended value) {
    std::uint8_t b[ExtendedBytes];
    PackExtended(value, b);
    out.insert(out.end(), b, b + ExtendedBytes);
}

// Copies the bit pattern, so NaN, infinities and negative zero reach the file unchanged.
void AppendDouble(std::vector<std::uint8_t>& out, double value) {
    std::uint8_t b[8];
    PutLe64(b, std::bit_cast<std::uint64_t>(value));
    out.insert(out.end(), b, b + 8);
}

// An infinity is capped like any other oversized value, but NaN stays NaN here, whereas
// Saturated16 turns it into 0.
void AppendFloat(std::vector<std::uint8_t>& out, Extended value) {
    // Beyond the float range a conversion is undefined: keep the sign, cap the size.
    const float f = std::isnan(value) ? static_cast<float>(value)
                                      : static_cast<float>(std::clamp<Extended>(value, -FLT_MAX, FLT_MAX));
    std::uint8_t b[4];
    PutLe32(b, std::bit_cast<std::uint32_t>(f));
    out.insert(out.end(), b, b + 4);
}

// Limits a caller's count to the elements or bytes that exist; a negative count becomes 0.
std::int64_t Bounded(std::int64_t count, std::size_t available) {
    return std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(available));
}

// values must point to at least count elements, since no length comes with the pointer. Each value
// is narrowed to a double, and the header says one channel.
bool SaveBandFile(const Extended* values, int count, ExtraInfoKind kind, int idType, const std::string& subType,
                  const std::string& fileName, int sampleRate, const std::string& comment) {
    std::vector<std::uint8_t> payload;
    for (int i = 0; i < count; ++i) AppendDouble(payload, static_cast<double>(values[i]));
    return WriteDataFile(fileName, count * BandValueBytes, sampleRate, BandValueBytes, BandBits, "MONO", payload,
                         SpectrumTrailer(kind, idType, subType, comment));
}

}  // namespace

// Largest magnitude from first to last, both included, after cutting the range to the span. An
// empty or reversed range gives 0, and a NaN is passed over because std::max keeps its first
// argument when the comparison fails.
Extended PeakOfFrames(std::span<const Extended> values, int first, int last) {
    const std::int64_t from = std::max(first, 0);
    const std::int64_t to = std::min<std::int64_t>(last, static_cast<std::int64_t>(values.size()) - 1);
    Extended peak = 0;
    for (std::int64_t i = from; i <= to; ++i) peak = std::max(peak, std::fabs(values[static_cast<std::size_t>(i)]));
    return peak;
}

// Scales both channels by one common factor, which keeps their level difference. The peaks come
// from the caller and are not searched for here; a sample larger than the given peak may exceed
// maxValue and is finally limited by Saturated16. With Peak1 0.5, Peak2 -2 and MaxValue 32767 the
// factor is 16383.5, so a sample of 0.5 becomes 8191.75 before rounding.
bool ExportImpulseWav(std::span<const Extended> Left, std::span<const Extended> Right, const std::string& FileName,
                      int First, int Last, int SampleRate, std::uint8_t /*BlockAlign*/, std::uint8_t /*Bits*/,
                      const std::string& ChannelText, const std::string& Title, Extended Peak1, Extended Peak2,
                      int MaxValue) {
    const int channels = ChannelsOfText(ChannelText);
    std::size_t available = Left.size();
    if (channels == 2) available = std::min(available, Right.size());
    const std::int64_t first = std::max(First, 0);
    const std::int64_t last = std::min<std::int64_t>(Last, static_cast<std::int64_t>(available) - 1);
    // Last is included: 0 to 4095 makes 4096 frames. A reversed range or an empty span gives 0
    // frames, and the file is still written, without samples.
    const std::int64_t frames = std::max<std::int64_t>(last - first + 1, 0);

    // The magnitude is taken because a peak may be passed with its sign. Peak2 has no influence on
    // a mono file.
    Extended peak = std::fabs(Peak1);
    if (channels == 2) peak = std::max(peak, std::fabs(Peak2));
    const int maxValue = std::clamp(MaxValue, MinWavPeakValue, MaxWavPeakValue);
    // An all-zero response (or no peak at all) is written as silence.
    const Extended scale = peak > 0 && std::isfinite(peak) ? maxValue / peak : 0.0L;

    std::vector<std::uint8_t> payload;
    payload.reserve(static_cast<std::size_t>(frames * channels * PcmValueBytes));
    // Frames are interleaved, channel 1 before channel 2, unlike the separate blocks of an .ire
    // file.
    for (std::int64_t i = first; i < first + frames; ++i) {
        AppendPcm(payload, Left[static_cast<std::size_t>(i)] * scale);
        if (channels == 2) AppendPcm(payload, Right[static_cast<std::size_t>(i)] * scale);
    }
    return WriteDataFile(FileName, static_cast<int>(payload.size()), SampleRate, PcmValueBytes, PcmBits, ChannelText,
                         payload, ImpulseResponseTrailer(Title));
}

bool SaveSpectrumFile(const DataBankArray& Bank, const std::string& SubType, int IdType, const std::string& FileName,
                      int DataBytes, int SampleRate, std::uint8_t BytesPerValue, std::uint8_t Bits,
                      const std::string& ChannelText, const std::string& Title) {
    const std::int64_t bytes = Bounded(DataBytes, Bank.size() * SpectrumValueBytes);
    std::vector<std::uint8_t> payload;
    payload.reserve(static_cast<std::size_t>(bytes) + SpectrumValueBytes);
    // Runs until the byte count is reached or passed, so a size that is no multiple of 16 appends
    // one value too many, for which the reserve leaves room. DataBytes 100 appends 7 values (112
    // bytes), and the resize below cuts them to 100, keeping header size and payload equal.
    for (std::int64_t i = 0; i * SpectrumValueBytes < bytes; ++i) {
        AppendDouble(payload, Bank[static_cast<std::size_t>(i)].Re);
        AppendDouble(payload, Bank[static_cast<std::size_t>(i)].Im);
    }
    payload.resize(static_cast<std::size_t>(bytes));
    return WriteDataFile(FileName, static_cast<int>(bytes), SampleRate, BytesPerValue, Bits, ChannelText, payload,
                         SpectrumTrailer(ExtraInfoKind::FFTData, IdType, SubType, Title));
}

bool SaveImpulseFile(std::span<const Extended> Left, std::span<const Extended> Right, const std::string& FileName,
                     int Count, int SampleRate, const std::string& ChannelText, const std::string& Comment) {
    return SaveImpulseFile(Left, Right, FileName, Count, SampleRate, ChannelText, ImpulseResponseTrailer(Comment));
}

// Writes all of Left and then all of Right as two blocks, the layout LoadImpulseFile expects. For
// 4096 stereo values the header says 40960 bytes while the payload has 81920.
bool SaveImpulseFile(std::span<const Extended> Left, std::span<const Extended> Right, const std::string& FileName,
                     int Count, int SampleRate, const std::string& ChannelText, const ExtraInfoTrailer& Trailer) {
    const bool stereo = ChannelsOfText(ChannelText) == 2;
    // The shorter span limits a stereo file, so both blocks have the same length.
    const std::int64_t count = Bounded(Count, stereo ? std::min(Left.size(), Right.size()) : Left.size());
    std::vector<std::uint8_t> payload;
    payload.reserve(static_cast<std::size_t>(count * IreValueBytes * (stereo ? 2 : 1)));
    for (std::int64_t i = 0; i < count; ++i) AppendExtended(payload, Left[static_cast<std::size_t>(i)]);
    if (stereo)
        for (std::int64_t i = 0; i < count; ++i) AppendExtended(payload, Right[static_cast<std::size_t>(i)]);
    return WriteDataFile(FileName, static_cast<int>(count * IreValueBytes), SampleRate, IreValueBytes, IreBits,
                         ChannelText, payload, Trailer);
}

bool SaveScopeWav(std::span<const Extended> Scope, const std::string& FileName, int Frames, int SampleRate,
                  const std::string& ChannelText, const std::string& Comment) {
    const int channels = ChannelsOfText(ChannelText);
    // The product is formed in 64 bits so that a large Frames cannot overflow. Dividing and
    // multiplying by channels drops half a frame: 5 stereo frames requested from 9 elements give 8
    // values, or 4 frames.
    const std::int64_t values =
        Bounded(static_cast<std::int64_t>(Frames) * channels, Scope.size()) / channels * channels;
    std::vector<std::uint8_t> payload;
    payload.reserve(static_cast<std::size_t>(values * PcmValueBytes));
    // Samples are written at their own level, without the scaling of ExportImpulseWav; values
    // outside the 16-bit range are limited.
    for (std::int64_t i = 0; i < values; ++i) AppendPcm(payload, Scope[static_cast<std::size_t>(i)]);
    return WriteDataFile(FileName, static_cast<int>(payload.size()), SampleRate, PcmValueBytes, PcmBits, ChannelText,
                         payload, ScopeTrailer(Comment));
}

bool SaveThirdOctaveFile(int Bank, int IdType, const std::string& SubType, const std::string& FileName, int SampleRate,
                         const std::string& Comment) {
    // A bad bank number returns false without a message, unlike the failures inside WriteDataFile.
    if (Bank < 0 || Bank >= DataBankCount) return false;
    return SaveBandFile(&ThirdOctaveBandValues[Bank][FirstThirdOctaveFileBand], ThirdOctaveFileValues,
                        ExtraInfoKind::ThirdOctave, IdType, SubType, FileName, SampleRate, Comment);
}

bool SaveOctaveFile(int Bank, int IdType, const std::string& SubType, const std::string& FileName, int SampleRate,
                    const std::string& Comment) {
    if (Bank < 0 || Bank >= DataBankCount) return false;
    return SaveBandFile(&OctaveBandValues[Bank][0], OctaveFileValues, ExtraInfoKind::Octave, IdType, SubType, FileName,
                        SampleRate, Comment);
}

// Stores every Stride-th element from element 0, so a stride of 2 picks one channel out of
// interleaved scope data. The whole file is built in memory and written as one block.
bool SaveTimFile(std::span<const Extended> Values, int Stride, const std::string& FileName, int Count, int SampleRate,
                 std::int16_t Kind, const std::string& Comment) {
    const std::int64_t stride = std::max(Stride, 1);
    // Counts the elements a stride can reach, including the first: 9 elements with stride 2 give 8
    // / 2 + 1 = 5, namely 0, 2, 4, 6 and 8. The empty case is separate because the formula would
    // give 1 for an empty span with a stride above 1.
    const std::int64_t available = Values.empty() ? 0 : (static_cast<std::int64_t>(Values.size()) - 1) / stride + 1;
    const std::int64_t count = std::clamp<std::int64_t>(Count, 0, available);
    // The rate check comes before the file is created and also keeps the division for the period
    // below away from zero.
    if (!SampleRateInRange(SampleRate) || !CreateWriteFile(FileName)) {
        ReportUnwritableDataFile(FileName);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(TimHeaderBytes + 4 * count + TimTextBytes));
    // The two markers 0xABCD and 0xFFFF, low byte first; the .tim reader tests them.
    bytes.push_back(0xCD);
    bytes.push_back(0xAB);
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    bytes.push_back(static_cast<std::uint8_t>(Kind));
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(Kind) >> 8));
    // The format stores the sample period in milliseconds instead of the rate: 48000 Hz becomes
    // about 0.0208333. Reading rounds 1000 / period, which absorbs the loss of precision in the
    // float.
    AppendFloat(bytes, 1000.0L / SampleRate);
    std::uint8_t n[4];
    PutLe32(n, static_cast<std::uint32_t>(count));
    bytes.insert(bytes.end(), n, n + 4);
    for (std::int64_t i = 0; i < count; ++i) AppendFloat(bytes, Values[static_cast<std::size_t>(i * stride)]);
    // A longer comment is cut to the first text field of 80 characters. The resize then pads with
    // spaces to 140, which also fills the second field of 60.
    std::string text = Comment.substr(0, 80);
    text.resize(TimTextBytes, ' ');
    bytes.insert(bytes.end(), text.begin(), text.end());
    WriteBlock(bytes.data(), bytes.size());
    if (!CloseWriteFile()) {
        ReportUnwritableDataFile(FileName);
        return false;
    }
    return true;
}

}  // namespace velquor
