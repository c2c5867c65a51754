// Whole measurement cycles on the simulated card: stimulus, devices, passes,
// deconvolution, averaging and the end of the cycle.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine/EngineValues.h"
#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementDisplay.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/SimulatedCardSettings.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "platform/MessageBox.h"
#include "platform/wave/DeviceModels.h"
#include "platform/wave/SimulatedCard.h"
#include "tests/core/engine/EngineTestSupport.h"
#include "tests/core/engine/RecordingDisplay.h"

namespace velquor::test {
namespace {

class MeasurementCycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(LoadPrelith()) << PrelithPath();
        LoadSettings();  // a fresh installation: 4K MLS, 48 kHz, mono 16-bit, 4 averages, 50 %
        SetMeasurementDisplay(&display_);
        SetInfoDisplay(nullptr);
        InstallInputBlockProcessing();
        IrWindowCount = 1;  // the impulse response is shown, so it is computed
        SpecWindowCount = ScopeWindowCount = 0;
    }
    void TearDown() override {
        SetAsyncRestartEnabled(false);
        SetMeasurementDisplay(nullptr);
        SetEngineHooks({});
        IrWindowCount = 0;
        EngineTest::TearDown();
    }

    void useCard(const std::string& model, double gain, int latency) {
        Settings().WriteString("SimulatedCard", "Model", model);
        Settings().WriteFloat("SimulatedCard", "Gain", gain);
        Settings().WriteInteger("SimulatedCard", "Latency", latency);
        Settings().WriteFloat("SimulatedCard", "NoiseLevel", NoiseOffLevel);
    }

    // Runs the card in virtual time until the cycle has ended.
    bool runCycle() {
        ApplyMeasurementSettings();
        const CycleCommandResult started = SampAndMLSCycle();
        for (const auto& m : testing_hooks::ShownMessages()) ADD_FAILURE() << "message: " << m.text;
        testing_hooks::ClearShownMessages();
        if (started != CycleCommandResult::Started) {
            ADD_FAILURE() << "not started: " << static_cast<int>(started) << " " << WaveIOStatus;
            return false;
        }
        // The output outlasts the recording by two periods and then ends by itself.
        for (int step = 0; step < 200000 && (Recording || Playing); ++step) {
            SimulatedCard::Advance(2048);
            ProcessPostedMessages();
        }
        return !Recording && !Playing;
    }

    // Index (1..N) and value of the largest response element, and the
    // largest magnitude elsewhere relative to it, in dB.
    struct Peak { int index; Extended value; Extended restDb; };
    static Peak peakOf(const ImpulseResponseData& ir, int n, int exclude = 0) {
        Peak p{1, 0, 0};
        for (int i = 1; i <= n; ++i)
            if (std::fabs(ir[i]) > std::fabs(p.value)) p = {i, ir[i], 0};
        Extended rest = 0;
        for (int i = 1; i <= n; ++i) {
            const int d = std::abs(i - p.index);
            if (std::min(d, n - d) <= exclude) continue;
            rest = std::max(rest, std::fabs(ir[i]));
        }
        p.restDb = rest > 0 ? 20 * std::log10(rest / std::fabs(p.value)) : -400;
        return p;
    }

    RecordingDisplay display_;
};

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

TEST_F(MeasurementCycleTest, LoudspeakerResponseMatchesTheModel) {
    // Lag 0 from a loopback run, then the model's own response from there on.
    useCard("Loopback", 1.0, 0);
    ASSERT_TRUE(runCycle());
    const int n = MLSLength;
    const int lag0 = peakOf(ImpulseResponse1, n).index;
    useCard("Loudspeaker", 1.0, 0);
    ASSERT_TRUE(runCycle());
    const SimulatedCardConfig config = ReadSimulatedCardSettings();
    const std::vector<double> model = SimulatedModelImpulseResponse(config, 48000, n);
    Extended peak = 0, error = 0;
    for (int j = 0; j < n - 1; ++j) {
        const int element = 1 + (lag0 - 1 + j) % (n - 1);
        const Extended expected = 0.5L * model[j];  // 50 % output level
        peak = std::max(peak, std::fabs(expected));
        error = std::max(error, std::fabs(ImpulseResponse1[element] - expected));
    }
    EXPECT_LT(20 * std::log10(error / peak), -60) << "largest deviation " << error << " of peak " << peak;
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
