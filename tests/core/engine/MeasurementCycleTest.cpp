// Whole measurement cycles on the simulated card: stimulus, devices, passes,
// deconvolution, averaging and the end of the cycle.

#include <complex>
#include <vector>

#include "tests/core/engine/MeasurementFixture.h"

namespace velquor::test {
namespace {

TEST_F(MeasurementCycleTest, LoopbackGivesOnePeakAtTheLatencyWithTheLevelsAmplitude) {
    RemoveOffset = false;  // see OffsetRemovalCostsOnePartInTheSequenceLength
    useCard("Loopback", 1.0, 0);
    ASSERT_TRUE(runCycle());
    const int n = MLSLength;
    const Peak reference = peakOf(ImpulseResponse1, n);

    useCard("Loopback", 0.8, 37);
    ASSERT_TRUE(runCycle());
    const Peak p = peakOf(ImpulseResponse1, n);
    EXPECT_EQ(AveragesDone, 4);
    // The period is n - 1 samples long; the response wraps around it.
    EXPECT_EQ(p.index, (reference.index - 1 + 37) % (n - 1) + 1);
    // 16-bit quantisation of the recording allows half a step.
    EXPECT_NEAR(static_cast<double>(reference.value), 0.5, 2e-5);  // 50 % output level, unity gain
    EXPECT_NEAR(static_cast<double>(p.value), 0.4, 2e-5);
    EXPECT_LT(p.restDb, -80);
    EXPECT_EQ(display_.lastStatus, "ENDED         ");
    EXPECT_TRUE(display_.controlsEnabled);
    EXPECT_FALSE(display_.mouseConfined);
    EXPECT_FALSE(TaskSwitchLocked());
    EXPECT_FALSE(PeakPositionError);
    EXPECT_EQ(PeakCheckText, std::to_string(p.index) + " [Exp.: " + std::to_string(p.index) + "] OK");
}

// Removing the mean of the recording also removes the sequence's own small
// mean: every lag then carries about -peak / N (-72 dB at order 12).
TEST_F(MeasurementCycleTest, OffsetRemovalCostsOnePartInTheSequenceLength) {
    ASSERT_TRUE(RemoveOffset);  // the default
    useCard("Loopback", 1.0, 0);
    ASSERT_TRUE(runCycle());
    const int n = MLSLength;
    const Peak p = peakOf(ImpulseResponse1, n);
    EXPECT_NEAR(static_cast<double>(p.value), 0.5 * (1 - 1.0 / n), 2e-5);
    EXPECT_NEAR(static_cast<double>(p.restDb), 20 * std::log10(1.0 / n), 0.5);
}

TEST_F(MeasurementCycleTest, LoudspeakerResponseAndSpectrumMatchTheModel) {
    RemoveOffset = false;
    const int latency = latencyToFirstElement();
    useCard("Loudspeaker", 1.0, latency);
    SpecWindowCount = 1;
    const int n = MLSLength;
    IrSelectionA = {0, n - 1, true, 0, 0};  // elements 1..n: lags 0..n - 1
    ASSERT_TRUE(runCycle());
    SimulatedCardConfig config = ReadSimulatedCardSettings();
    config.Latency = 0;
    std::vector<double> expected = SimulatedModelImpulseResponse(config, 48000, n - 1);
    for (double& v : expected) v *= 0.5;  // 50 % output level

    EXPECT_LT(responseDeviationDb(ImpulseResponse1, expected), -60);
    // Selection A's spectrum against the model's own magnitude response.
    EXPECT_LT(spectrumDeviationDb(expected, n), 0.1);
}

struct FormatCase {
    int mlsType;
    int channels;
    int bits;
    bool average;
};

class MeasurementFormatTest : public MeasurementCycleTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(MeasurementFormatTest, EveryFormatAndOrderRecoversTheLoopback) {
    const FormatCase c = GetParam();
    useCard("Loopback", 1.0, 11);
    RemoveOffset = false;
    MLSType = c.mlsType;
    PcmInChannels = PcmOutChannels = c.channels;
    PcmInBits = PcmOutBits = c.bits;
    // The recording holds one period of the order (orders below 12 use the shortest recording).
    PrepareMLS();
    const int frames = std::max(MLSLength, 4096);
    PcmInBytesInBuffer = frames * c.channels * (c.bits / 8);
    WritePcmInFormat(c.channels, 48000, c.bits, PcmInBytesInBuffer);
    WritePcmOutFormat(c.channels, 48000, c.bits, PcmOutBytesInBuffer);
    Settings().WriteInteger("MLS", "Type", c.mlsType);
    AverageRepeat = c.average;
    BlocksToBeAveraged = 2;
    ASSERT_TRUE(runCycle());
    const int n = MLSLength;
    for (int channel = 1; channel <= c.channels; ++channel) {
        const Peak p = peakOf(channel == 1 ? ImpulseResponse1 : ImpulseResponse2, n);
        EXPECT_NEAR(static_cast<double>(std::fabs(p.value)), 0.5, 2e-5) << "channel " << channel;
        EXPECT_LT(p.restDb, -80) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MeasurementFormatTest,
                         ::testing::Values(FormatCase{0, 1, 16, false}, FormatCase{1, 1, 16, false},
                                           FormatCase{2, 2, 16, true}, FormatCase{4, 1, 24, true},
                                           FormatCase{6, 2, 24, true}, FormatCase{9, 1, 32, true},
                                           FormatCase{13, 2, 16, true}, FormatCase{15, 1, 16, true},
                                           FormatCase{19, 1, 16, true}));

}  // namespace
}  // namespace velquor::test
