// Where every pass starts in the looped stimulus: the lag-0 element of a
// zero-latency loopback for every length and format, averaging with short
// sequences, and the fast clock against virtual time.

#include <algorithm>
#include <vector>

#include "core/shared/SignalOrder.h"
#include "tests/core/engine/MeasurementFixture.h"

namespace velquor::test {
namespace {

// The first MLS type of each order 10..18.
int MlsTypeOfOrder(int order) {
    for (int type = 0; type < FirstNonMlsSignalType; ++type)
        if (SignalOrderOfType(type) == order) return type;
    return -1;
}

class PassPhaseTest : public MeasurementCycleTest {
protected:
    // Input and output of `channels` x `bits`, a recording of 2^lengthOrder
    // frames and the MLS of `mlsOrder`, written to the store as the settings
    // window would.
    void useFormat(int channels, int bits, int lengthOrder, int mlsOrder) {
        MLSType = MlsTypeOfOrder(mlsOrder);
        PcmInChannels = PcmOutChannels = channels;
        PcmInBits = PcmOutBits = bits;
        PcmInBytesInBuffer = (1 << lengthOrder) * channels * (bits / 8);
        WritePcmInFormat(channels, 48000, bits, PcmInBytesInBuffer);
        WritePcmOutFormat(channels, 48000, bits, PcmOutBytesInBuffer);
        Settings().WriteInteger("MLS", "Type", MLSType);
    }

    // A whole cycle in virtual time or as fast as the card runs.
    bool runCycleOn(SimulatedClock clock) {
        SimulatedCard::SetClock(clock);
        if (clock == SimulatedClock::Manual) return runCycle();
        if (!startCycle()) return false;
        return PumpUntil([] { return !Recording && !Playing; }, std::chrono::seconds(60));
    }
};

// Lag 0 of a zero-latency loopback, as a signed lag of the circular response.
int LagZero(const ImpulseResponseData& ir, int n) {
    int index = 1;
    for (int i = 1; i < n; ++i)
        if (std::fabs(ir[i]) > std::fabs(ir[index])) index = i;
    const int lag = index - 1;
    return lag > (n - 1) / 2 ? lag - (n - 1) : lag;
}

// One latency calibration serves every length of a format: the lag-0 element
// of each length is the one of the format's 4096-frame plan. The 128 KB
// 16-bit rows, tuned on real cards, keep their own phase a sample or two off.
TEST_F(PassPhaseTest, LagZeroLandsWhereTheFormatsShortestPlanPutsIt) {
    useCard("Loopback", 1.0, 0);
    RemoveOffset = false;
    BlocksToBeAveraged = 1;
    for (int step : {2, 5})
        for (int channels = 1; channels <= 2; ++channels)
            for (int bits : {16, 24, 32}) {
                StepBlocks = step;
                int family = 0;
                for (int order = MinBufferOrder; order <= MaxBufferOrder; ++order) {
                    SCOPED_TRACE(::testing::Message() << "order " << order << ", " << channels << " x " << bits
                                                      << " bits, step " << step);
                    useFormat(channels, bits, order, order);
                    ASSERT_TRUE(runCycle());
                    const int lag = LagZero(ImpulseResponse1, MLSLength);
                    if (channels == 2) {
                        EXPECT_EQ(LagZero(ImpulseResponse2, MLSLength), lag) << "right channel";
                    }
                    if (order == MinBufferOrder) family = lag;
                    const bool tunedRow = bits == 16 && order == 17 - channels;  // 128 KB
                    if (tunedRow) {
                        EXPECT_LE(std::abs(lag - family), 2);
                    } else {
                        EXPECT_EQ(lag, family);
                    }
                }
            }
}

// An MLS shorter than the 4096-frame recording repeats within it; every pass
// must start at the same phase of the sequence, or averaging smears the peak.
TEST_F(PassPhaseTest, AveragingShortSequencesKeepsOnePeakAtFullHeight) {
    averageLoopback(1.0, 4);
    StepBlocks = 2;
    for (SimulatedClock clock : {SimulatedClock::Manual, SimulatedClock::Fast}) {
        useFormat(1, 16, MinBufferOrder, MinBufferOrder);
        ASSERT_TRUE(runCycleOn(clock));
        const int family = LagZero(ImpulseResponse1, MLSLength);
        for (int order : {10, 11}) {
            SCOPED_TRACE(::testing::Message() << "order " << order << ", clock " << static_cast<int>(clock));
            useFormat(1, 16, MinBufferOrder, order);
            ASSERT_TRUE(runCycleOn(clock));
            ASSERT_EQ(AveragesDone, 4);
            const Peak p = peakOf(ImpulseResponse1, MLSLength);
            EXPECT_EQ(LagZero(ImpulseResponse1, MLSLength), family);
            EXPECT_NEAR(static_cast<double>(p.value), 0.5, 2e-5);  // 50 % output level, unity gain
            EXPECT_LT(p.restDb, -80);
            EXPECT_FALSE(PeakPositionError) << PeakCheckText;
        }
    }
}

// Removing the offset takes the mean of one period of the sequence. When the
// sequence repeats within the recording, a sum over the whole recording is
// several periods plus a few stray samples, and every lag of the response
// carried that error. A loopback of gain g at level a gives a g (1 - 1/N) at
// lag 0 and -a g / N at every other lag, whatever the recording's length.
TEST_F(PassPhaseTest, OffsetRemovalTakesOnePeriodOfAShortSequence) {
    useCard("Loopback", 0.8, 0);
    RemoveOffset = true;
    BlocksToBeAveraged = 1;
    struct Case { int lengthOrder, mlsOrder, channels, bits; };
    for (const Case c : {Case{12, 10, 1, 16}, Case{12, 11, 2, 24}, Case{14, 12, 1, 32}, Case{13, 12, 2, 16},
                         Case{12, 12, 1, 16}}) {
        SCOPED_TRACE(::testing::Message() << "length order " << c.lengthOrder << ", MLS order " << c.mlsOrder << ", "
                                          << c.channels << " x " << c.bits << " bits");
        useFormat(c.channels, c.bits, c.lengthOrder, c.mlsOrder);
        ASSERT_TRUE(runCycle());
        const int n = MLSLength;
        const double level = 0.5 * 0.8;
        for (const ImpulseResponseData* ir : {&ImpulseResponse1, &ImpulseResponse2}) {
            if (ir == &ImpulseResponse2 && c.channels == 1) continue;
            const Peak p = peakOf(*ir, n - 1);
            EXPECT_NEAR(static_cast<double>(p.value), level * (1 - 1.0 / n), 2e-5);
            double worst = 0;
            for (int i = 1; i < n; ++i)
                if (i != p.index) worst = std::max(worst, std::fabs(static_cast<double>((*ir)[i]) + level / n));
            EXPECT_LT(worst, 2e-6) << "largest departure of a lag from -a g / N";
        }
    }
}

// The 4096-frame stereo plans of 3- and 4-byte samples have buffers of
// 2047.5 frames: a frame straddles two buffers, and the card must wait for
// the next one instead of dropping the rest of the frame.
TEST_F(PassPhaseTest, FastClockRecordsWhatVirtualTimeRecordsWhenFramesStraddleBuffers) {
    useCard("Loopback", 0.9, 5);
    AverageRepeat = true;
    BlocksToBeAveraged = 4;
    StepBlocks = 2;
    for (int bits : {24, 32}) {
        SCOPED_TRACE(::testing::Message() << bits << " bits");
        useFormat(2, bits, MinBufferOrder, MinBufferOrder);
        ASSERT_TRUE(runCycleOn(SimulatedClock::Manual));
        const int n = MLSLength;
        const std::vector<Extended> left(ImpulseResponse1.begin(), ImpulseResponse1.begin() + n + 1);
        const std::vector<Extended> right(ImpulseResponse2.begin(), ImpulseResponse2.begin() + n + 1);
        // Gain 0.9 at 50 % output level, less the removed offset.
        EXPECT_NEAR(static_cast<double>(peakOf(ImpulseResponse1, n).value), 0.45 * (1 - 1.0 / n), 2e-5);
        for (int run = 1; run <= 3; ++run) {
            ASSERT_TRUE(runCycleOn(SimulatedClock::Fast));
            EXPECT_TRUE(std::equal(left.begin(), left.end(), ImpulseResponse1.begin())) << "run " << run;
            EXPECT_TRUE(std::equal(right.begin(), right.end(), ImpulseResponse2.begin())) << "run " << run;
        }
    }
}

}  // namespace
}  // namespace velquor::test
