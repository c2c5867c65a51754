// The simulated card's "ImpulseFile" model: a response written to a file by
// the test, measured end to end.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/engine/ImpulseFileDevice.h"
#include "core/files/DataFileWriters.h"
#include "tests/core/engine/MeasurementFixture.h"
#include "tests/support/TurkishLocale.h"

namespace velquor::test {
namespace {

// A linear-phase band-pass, 40 Hz to 12 kHz at 48 kHz (Blackman-windowed
// sinc of 2049 taps), plus one reflection when `reflection` is not 0.
std::vector<double> BandPass(double reflection, int reflectionDelay) {
    constexpr int half = 1024;
    const double low = 40.0 / 48000, high = 12000.0 / 48000;
    auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); };
    std::vector<double> h(2 * half + 1 + reflectionDelay, 0.0);
    for (int j = 0; j <= 2 * half; ++j) {
        const double t = j - half;
        const double phase = std::numbers::pi * j / half;
        const double w = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
        const double v = w * (2 * high * sinc(2 * high * t) - 2 * low * sinc(2 * low * t));
        h[j] += v;
        h[j + reflectionDelay] += reflection * v;
    }
    return h;
}

class ImpulseFileDeviceTest : public MeasurementCycleTest {
protected:
    void useImpulseFiles(const std::string& first, const std::string& second, int latency) {
        useCard(ImpulseFileModelName, 1.0, latency);
        Settings().WriteString("SimulatedCard", "ImpulseFile1", first);
        Settings().WriteString("SimulatedCard", "ImpulseFile2", second);
    }
    std::string writeIre(const std::string& name, const std::vector<double>& h, int rate) {
        const std::vector<Extended> values(h.begin(), h.end());
        const std::string path = (temp_ / name).string();
        EXPECT_TRUE(SaveImpulseFile(values, {}, path, static_cast<int>(values.size()), rate, "MONO", ""));
        return path;
    }
    // A 16-bit file: the response it really holds is the rounded one.
    std::string writeWav(const std::string& name, std::vector<double>& h) {
        std::vector<Extended> samples(h.size());
        for (std::size_t j = 0; j < h.size(); ++j) {
            samples[j] = std::nearbyint(h[j] * 32768);
            h[j] = static_cast<double>(samples[j]) / 32768;
        }
        const std::string path = (temp_ / name).string();
        EXPECT_TRUE(SaveScopeWav(samples, path, static_cast<int>(samples.size()), 48000, "MONO", ""));
        return path;
    }
};

TEST_F(ImpulseFileDeviceTest, MeasuresTheResponsesOfAnIreAndAWavFile) {
    RemoveOffset = false;
    PcmInChannels = PcmOutChannels = 2;
    PcmInBytesInBuffer = 4096 * 4;  // 4K stereo 16-bit, order 12
    WritePcmInFormat(2, 48000, 16, PcmInBytesInBuffer);
    WritePcmOutFormat(2, 48000, 16, PcmOutBytesInBuffer);
    const int latency = latencyToFirstElement();

    std::vector<double> left = BandPass(0.4, 700);
    std::vector<double> right = BandPass(0, 0);
    for (double& v : right) v *= 0.8;
    useImpulseFiles(writeIre("left.ire", left, 48000), writeWav("right.wav", right), latency);
    SpecWindowCount = 1;
    const int n = MLSLength;
    IrSelectionA = {0, n - 1, true, 0, 0};  // elements 1..n: lags 0..n - 1
    ASSERT_TRUE(runCycle());

    for (auto* h : {&left, &right})
        for (double& v : *h) v *= 0.5;  // 50 % output level
    EXPECT_LT(responseDeviationDb(ImpulseResponse1, left), -60);
    EXPECT_LT(responseDeviationDb(ImpulseResponse2, right), -60);
    EXPECT_LT(spectrumDeviationDb(left, n), 0.1);
}

// A file that cannot serve keeps the card closed and says why; a channel
// without a file, or not recorded, is a loopback, and the card opens again.
TEST_F(ImpulseFileDeviceTest, AFileThatDoesNotLoadKeepsTheCardClosed) {
    const std::string text = (temp_ / "response.txt").string();
    WriteFileBytes(text, "0.5\n");
    const std::string huge = (temp_ / "huge.ire").string();  // beyond the range of a double
    ASSERT_TRUE(SaveImpulseFile(std::vector<Extended>{0.5L, 1e400L}, {}, huge, 2, 48000, "MONO", ""));
    struct Case { std::string file; std::string reason; };
    const Case cases[] = {
        {(temp_ / "missing.ire").string(), "the file cannot be read"},
        {text, "only .wav and .ire files hold an impulse response"},
        {writeIre("slow.ire", BandPass(0, 0), 44100), "recorded at 44100 Hz, the card runs at 48000 Hz"},
        {writeIre("nan.ire", {0.5, -0.25, std::nan(""), 0.125}, 48000), "sample 3 is not a number a card can play"},
        {huge, "sample 2 is not a number a card can play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing_hooks::ClearShownMessages();
        useImpulseFiles(c.file, "", 0);
        ApplyMeasurementSettings();
        EXPECT_NE(SampAndMLSCycle(), CycleCommandResult::Started);
        EXPECT_FALSE(Recording || Playing);
        bool told = false;
        for (const auto& m : testing_hooks::ShownMessages())
            told = told || (m.text.find("input channel 1 cannot be used") != std::string::npos &&
                            m.text.find(c.reason) != std::string::npos);
        EXPECT_TRUE(told);
    }
    testing_hooks::ClearShownMessages();
    useImpulseFiles("", cases[0].file, 3);  // a mono recording leaves channel 2 out
    Settings().WriteFloat("SimulatedCard", "Gain", 0.5);
    ASSERT_TRUE(runCycle());
    const Peak p = peakOf(ImpulseResponse1, MLSLength);
    EXPECT_NEAR(static_cast<double>(p.value), 0.25 * (1 - 1.0 / MLSLength), 2e-5);  // offset removed
    EXPECT_LT(p.restDb, -70);
}

// In a Turkish locale the C library lower-cases "IRE" to "Ire".
TEST_F(ImpulseFileDeviceTest, AnUpperCaseExtensionIsKnownInATurkishLocale) {
    TurkishLocale turkish;
    if (!turkish.active()) GTEST_SKIP() << "no Turkish locale";
    std::vector<double> response;
    int rate = 0;
    std::string error;
    EXPECT_TRUE(LoadDeviceResponse(writeIre("LEFT.IRE", {0.5, -0.25}, 48000), response, rate, error)) << error;
    EXPECT_EQ(response, (std::vector<double>{0.5, -0.25}));
}

}  // namespace
}  // namespace velquor::test
