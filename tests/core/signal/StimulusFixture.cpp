#include "tests/core/signal/StimulusFixture.h"

#include <random>

#include "core/files/DataFileIo.h"
#include "core/signal/PrelithBinding.h"
#include "platform/MessageBox.h"

namespace velquor::test {

void StimulusFixture::SetUp() {
    IsolatedEnvironment::SetUp();
    OpenSettingsRegistry();
    MLSLevel = 50;
    OrdineFFT = 12;
    InvertMLSpol = false;
    LatencyTimeCalibManual = true;
    Wrap = 0;
    OutPinkWeight = false;
    OutputEqFileSelect = false;
    OutputEqFile = "<none>";
    OutputEqFileOp = 1;
    OutputEqFileNormalization = true;
    CustomSignFr1 = 1000, CustomSignFr2 = 2000, CustomSignFr3 = 19000, CustomSignFr4 = 20000, CustomSignFr5 = 1000;
    PercCustomSignFr1 = PercCustomSignFr2 = PercCustomSignFr3 = PercCustomSignFr4 = 100;
    EnabCustomSignFr1 = EnabCustomSignFr2 = EnabCustomSignFr3 = EnabCustomSignFr4 = false;
    EnabCustomSignFr5 = EnabCustomSignFr6 = EnabCustomSignWAV = false;
    SignNameWAV = "<none>";
    UseCustomMLS = false;
    CustomMLSFileName.clear();
    SignalBuffer.fill(0xEE);  // anything the builder leaves alone shows up
    SignalBytes = 0;
    SetOutput(1, 16);
    SetSignal(21, 12);
}

void StimulusFixture::TearDown() {
    SettingsRegistry.reset();
    IsolatedEnvironment::TearDown();
}

void StimulusFixture::SetOutput(int channels, int bits, int rate) {
    format_ = OutputFormat{channels, rate, bits};
    WritePcmOutFormat(static_cast<std::uint8_t>(channels), rate, static_cast<std::uint8_t>(bits), 8190);
}

void StimulusFixture::SetSignal(int type, int order) {
    MLSType = type;
    PcmInBits = 16;
    PcmInChannels = 1;
    PcmInBytesInBuffer = 2 << order;
    AddedSignalSamples = type < 20 ? 0 : 1;
    MLSOrder = order;
    MLSLength = 1 << order;
}

void StimulusFixture::SetMlsSequence(int order) {
    const int period = (1 << order) - 1;
    std::mt19937 random(12345);
    std::fill(std::begin(MLSSequence), std::end(MLSSequence), 0);
    for (int i = 1; i <= period; ++i) MLSSequence[i] = (random() & 1) ? 1 : -1;
    MLSSequence[0] = MLSSequence[period];
    MLSSequence[period + 1] = MLSSequence[1];
    MLSSequence[period + 2] = MLSSequence[2];
    MLSOrder = order;
    MLSLength = 1 << order;
}

std::int64_t StimulusFixture::Sample(int i, int channel) const {
    const int width = format_.bytesPerSample();
    const std::uint8_t* p = SignalBuffer.data() + static_cast<std::size_t>(i) * format_.frameBytes() + channel * width;
    if (format_.bits == 8) return static_cast<std::int64_t>(p[0]) - 128;
    std::uint64_t word = 0;
    for (int b = 0; b < width; ++b) word |= static_cast<std::uint64_t>(p[b]) << (8 * b);
    const int shift = 64 - format_.bits;
    return static_cast<std::int64_t>(word << shift) >> shift;
}

std::vector<std::int64_t> StimulusFixture::Samples() const {
    std::vector<std::int64_t> samples(static_cast<std::size_t>(Period()));
    for (int i = 0; i < Period(); ++i) samples[static_cast<std::size_t>(i)] = Sample(i);
    return samples;
}

std::vector<std::string> StimulusFixture::ShownTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& m : testing_hooks::ShownMessages()) texts.push_back(m.text);
    return texts;
}

void WriteWavFile(const std::filesystem::path& path, int channels, int rate, int bits, const std::string& payload,
                  int declaredDataBytes) {
    const int dataBytes = declaredDataBytes >= 0 ? declaredDataBytes : static_cast<int>(payload.size());
    std::string bytes(44, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
    const int blockAlign = channels * bits / 8;
    bytes.replace(0, 4, "RIFF");
    PutLe32(p + 4, static_cast<std::uint32_t>(dataBytes + 36));
    bytes.replace(8, 8, "WAVEfmt ");
    PutLe32(p + 16, 16);
    PutLe16(p + 20, 1);
    PutLe16(p + 22, static_cast<std::uint16_t>(channels));
    PutLe32(p + 24, static_cast<std::uint32_t>(rate));
    PutLe32(p + 28, static_cast<std::uint32_t>(rate * blockAlign));
    PutLe16(p + 32, static_cast<std::uint16_t>(blockAlign));
    PutLe16(p + 34, static_cast<std::uint16_t>(bits));
    bytes.replace(36, 4, "data");
    PutLe32(p + 40, static_cast<std::uint32_t>(dataBytes));
    WriteFileBytes(path, bytes + payload);
}

}  // namespace velquor::test
