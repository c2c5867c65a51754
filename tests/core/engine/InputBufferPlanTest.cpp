/*
 * Checks how a recording pass is split into numbered input buffers. The first group of tests calls
 * ComputeInputBufferPlan directly and judges the returned sizes, sums and refusals, with no shared
 * state. The second group calls PlanInputBuffers, which reads global settings and the adjustment
 * table and leaves its plan in InputBufferSize, InputBufferCount, FirstDataBuffer and
 * LastDataBuffer. Because those are globals, the second group runs in a fixture that puts the
 * inputs it changes back in order, and expected sizes there often come from ComputeInputBufferPlan
 * itself.
 */
#include "core/engine/InputBufferPlan.h"

#include <limits>

#include <gtest/gtest.h>

#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/HardwareAdjustment.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

TEST(InputBufferPlan, EveryFormatLengthAndStepKeepsTheRingInvariants) {
    for (int bits : {16, 24, 32})
        for (int channels : {1, 2})
            for (int order = MinBufferOrder; order <= MaxBufferOrder; ++order)
                for (int added : {0, 2})
                    for (int step = 1; step <= 8; ++step) {
                        const int frameBytes = channels * bits / 8;
                        const int bytes = (1 << order) * frameBytes;
                        const auto plan = ComputeInputBufferPlan(bytes, channels, bits, step, added, 0);
                        // An added value of 2 lengthens the period by one frame, from 2^order - 1
                        // to the full 2^order. At order 12, mono 16-bit, that is 8190 bytes
                        // without it and 8192 with it.
                        const long long period = ((1LL << order) - 1 + added / 2) * frameBytes;
                        SCOPED_TRACE(::testing::Message() << bits << " bits, " << channels << " ch, order " << order
                                                          << ", added " << added << ", step " << step);
                        // This must stop the test on failure: a refused plan has count -1, and the
                        // size loop below would then run zero times and pass unnoticed.
                        ASSERT_TRUE(plan.count == 6 || plan.count == 8);
                        EXPECT_EQ(plan.first, 3);
                        // A pass is step + 2 periods long. For 8190-byte periods and step 1 that
                        // is 24570 bytes, the sum of the six sizes listed in
                        // TunedRowsKeepTheirSizes.
                        EXPECT_EQ(plan.passBytes(), (step + 2) * period);
                        EXPECT_GE(plan.dataBytes(), period) << "the data window covers a whole period";
                        EXPECT_LE(plan.dataBytes(), RecBufferBytes);
                        for (int i = 1; i <= plan.count; ++i) {
                            EXPECT_GT(plan.size[i], 0) << "buffer " << i;
                            EXPECT_LT(plan.size[i], MaxInputBufferBytes) << "buffer " << i;
                        }
                    }
}

// An MLS shorter than the recording repeats within it: every pass is whole
// periods of the sequence, and the data window starts at the phase of the
// format's 4096-frame plan, so that lag 0 lands on the same element.
TEST(InputBufferPlan, ShortSequencesGetPassesOfWholeSequencePeriods) {
    for (int bits : {16, 24, 32})
        for (int channels : {1, 2})
            for (int order = MinBufferOrder; order <= MaxBufferOrder; ++order)
                for (int mls = MinMLSOrder; mls < order; ++mls)
                    for (int step = 1; step <= 8; ++step) {
                        const int frameBytes = channels * bits / 8;
                        const int bytes = (1 << order) * frameBytes;
                        const auto plan = ComputeInputBufferPlan(bytes, channels, bits, step, 0, 0, mls);
                        const auto shortest =
                            ComputeInputBufferPlan(4096 * frameBytes, channels, bits, step, 0, 0, MinBufferOrder);
                        const long long period = ((1LL << mls) - 1) * frameBytes;
                        SCOPED_TRACE(::testing::Message() << bits << " bits, " << channels << " ch, order " << order
                                                          << ", sequence " << mls << ", step " << step);
                        ASSERT_EQ(plan.count, 8);
                        // The recording holds 2^(order - mls) repeats of the sequence. For order
                        // 12, sequence 11 and step 1, a pass is 3 * 2 * 2047 = 12282 frames.
                        EXPECT_EQ(plan.passBytes(), (step + 2) * (1LL << (order - mls)) * period);
                        // The window must span the full recording, not just its whole periods: two
                        // periods of 2047 frames make 4094, two frames short of 4096.
                        EXPECT_GE(plan.dataBytes(), bytes);
                        // Buffers 1 and 2 come before the data window, so their length sets its
                        // phase. They are added before the division because a single buffer may
                        // end inside a frame.
                        const long long leadIn = (plan.size[1] + plan.size[2]) / frameBytes;
                        const long long shortestLeadIn = (shortest.size[1] + shortest.size[2]) / frameBytes;
                        // Only the left side is reduced by the short period, so the reference
                        // phase must itself fit within that period. A reference lead-in of 4096
                        // frames has phase 4096 % 4095 = 1, and a sequence of order 11 must then
                        // also give 1 modulo 2047.
                        EXPECT_EQ(leadIn % ((1LL << mls) - 1), shortestLeadIn % 4095);
                        for (int i = 1; i <= plan.count; ++i) {
                            EXPECT_GT(plan.size[i], 0) << "buffer " << i;
                            EXPECT_LT(plan.size[i], MaxInputBufferBytes) << "buffer " << i;
                        }
                    }
}

TEST(InputBufferPlan, TunedRowsKeepTheirSizes) {
    // 8 KB mono 16-bit MLS with one step: the last buffer is 4096 bytes.
    auto plan = ComputeInputBufferPlan(8192, 1, 16, 1, 0, 0);
    EXPECT_EQ(plan.count, 6);
    EXPECT_EQ(plan.last, 4);
    // Buffers are numbered from 1, so element 0 is a literal 0 on both sides and size[0] is not
    // checked.
    EXPECT_EQ((std::array<int, 7>{0, 4096, 4096, 4096, 4096, 4090, 4096}),
              (std::array<int, 7>{0, plan.size[1], plan.size[2], plan.size[3], plan.size[4], plan.size[5], plan.size[6]}));
    // 128 KB stereo 16-bit, sine family.
    plan = ComputeInputBufferPlan(131072, 2, 16, 2, 2, 0);
    EXPECT_EQ(plan.size[1], 65526);
    EXPECT_EQ(plan.size[2], 65542);
    EXPECT_EQ(plan.size[8], 131072 * 2 - 32780);
}

TEST(InputBufferPlan, MonoOneHundredTwentyEightKMlsDataCoversTheWholePeriod) {
    const auto plan = ComputeInputBufferPlan(131072, 1, 16, 2, 0, 0);
    EXPECT_EQ(plan.dataBytes(), 131070);
    // These 131068 bytes are 65534 frames, one short of the 65535-frame period, whereas the 8 KB
    // row's 4096 lead-in frames are one past its period of 4095. This row therefore keeps a phase
    // of its own.
    EXPECT_EQ(plan.size[1] + plan.size[2], 65530 + 65538) << "the data window starts where it always did";
    EXPECT_EQ(plan.passBytes(), 4 * 131070);
}

TEST(InputBufferPlan, AdjustmentSpreadsOverItsBuffers) {
    const auto base = ComputeInputBufferPlan(8192, 1, 16, 2, 0, 0);
    const auto three = ComputeInputBufferPlan(8192, 1, 16, 2, 0, 3);
    // In this row a unit is one byte, not one sample: 3 units put one extra byte into each of
    // buffers 3, 4 and 5.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(three.size[i] - base.size[i], (i >= 3 && i <= 5) ? 1 : 0) << i;
    EXPECT_EQ(three.passBytes(), base.passBytes() + 3);

    // Values this row cannot spread leave the plan unadjusted; they are neither clamped nor
    // refused.
    for (int d : {7, -7, 100}) {
        const auto ignored = ComputeInputBufferPlan(8192, 1, 16, 2, 0, d);
        EXPECT_EQ(ignored.size, base.size) << d;
    }
    // A plan of another length moves by one sample per unit.
    const auto general = ComputeInputBufferPlan(3 * 16384, 1, 24, 2, 0, 0);
    const auto shortened = ComputeInputBufferPlan(3 * 16384, 1, 24, 2, 0, -2);
    // Here a unit is a whole 3-byte sample, so -2 shortens the pass by 6 bytes.
    EXPECT_EQ(shortened.passBytes(), general.passBytes() - 2 * 3);
}

TEST(InputBufferPlan, UnplannableFormatsGiveNoPlan) {
    EXPECT_EQ(ComputeInputBufferPlan(10000, 1, 16, 2, 0, 0).count, -1);   // not a power of two
    EXPECT_EQ(ComputeInputBufferPlan(4096, 1, 16, 2, 0, 0).count, -1);    // 2K frames
    EXPECT_EQ(ComputeInputBufferPlan(8192, 1, 8, 2, 0, 0).count, -1);     // 8-bit input
    // The bare computation refuses three channels; PlanInputBuffers instead clamps the channel
    // count before planning.
    EXPECT_EQ(ComputeInputBufferPlan(8192, 3, 16, 2, 0, 0).count, -1);
    EXPECT_EQ(ComputeInputBufferPlan(8192, 1, 16, 0, 0, 0).count, -1);    // step 0 empties a buffer
}

class PlanInputBuffersTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        test::IsolatedEnvironment::SetUp();
        MLSType = 2;  // the 4K MLS of a fresh installation
    }
    void TearDown() override {
        AudioHardwareAdjust_16_MLS_MONO.fill(0);
        AddedInputSamples = 0;
        // A test may install a handler that captures its own local counter by reference, so it
        // must be replaced before that local is used again. The replacement makes an unexpected
        // program end fail the run.
        SetProgramEndHandler([] { std::exit(EXIT_FAILURE); });
        test::IsolatedEnvironment::TearDown();
    }
};

TEST_F(PlanInputBuffersTest, StoresThePlanWithTheTableCellOfTheFormat) {
    // The cell index is the length order: 8192 bytes of mono 16-bit are 4096 = 2^12 frames. The 3
    // turns sizes 4096 and 4090 of buffers 3 and 5 into 4097 and 4091.
    AudioHardwareAdjust_16_MLS_MONO[12] = 3;
    AddedInputSamples = 0;
    int step = 2;
    PlanInputBuffers(8192, 1, 16, step);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(InputBufferCount, 6);
    EXPECT_EQ(FirstDataBuffer, 3);
    EXPECT_EQ(LastDataBuffer, 4);
    EXPECT_EQ(InputBufferSize[3], 4097);
    EXPECT_EQ(InputBufferSize[5], 4091);
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
}

TEST_F(PlanInputBuffersTest, NoPlanAndTooLargeBuffersAreReported) {
    int ended = 0;
    // This handler returns, so PlanInputBuffers comes back after an Abort and the globals can
    // still be inspected.
    SetProgramEndHandler([&] { ++ended; });
    int step = 2;
    // The answers are used up in order, one per message, so the first call below gets Ignore and
    // the second Abort.
    testing_hooks::SetMessageAnswers({MsgResult::Ignore, MsgResult::Abort});
    PlanInputBuffers(10000, 1, 16, step);  // Ignore: no plan, the program goes on
    EXPECT_EQ(InputBufferCount, -1);
    EXPECT_EQ(ended, 0);
    PlanInputBuffers(10000, 1, 16, step);  // Abort ends the program
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(testing_hooks::ShownMessages().size(), 2u);
    EXPECT_EQ(testing_hooks::ShownMessages()[0].text, "ERROR #41");
    EXPECT_EQ(testing_hooks::ShownMessages()[0].buttons, MsgButtons::AbortIgnore);

    testing_hooks::ClearShownMessages();
    ended = 0;
    step = 40;  // 256K stereo 32-bit: the shared buffers grow past 8 MB
    PlanInputBuffers(1 << 21, 2, 32, step);
    ASSERT_EQ(testing_hooks::ShownMessages().size(), 1u);
    EXPECT_EQ(testing_hooks::ShownMessages()[0].text, "ERROR: Too Large Buffer");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(InputBufferCount, -1) << "nothing is allocated from a refused plan";
}

// Settings files are outside input: a step or a channel count far outside
// the settings window's range plans as the nearest allowed value.
TEST_F(PlanInputBuffersTest, HugeStepsAndChannelCountsAreUsedClamped) {
    MLSType = 21;  // a sine: the plan follows the recording's length alone
    int step = 32769;
    // Unclamped, 32769 * 131070 = 4295032830 would wrap in 32 bits to 65534, a small and plausible
    // size that no size limit would catch.
    PlanInputBuffers(131072, 1, 16, step);  // 128K mono 16-bit: the step multiplies 131070 bytes
    EXPECT_EQ(step, 32769) << "the stored step stays";
    ASSERT_EQ(InputBufferCount, 8);
    const auto clamped = ComputeInputBufferPlan(131072, 1, 16, MaxStepBlocks, 0, 0);
    EXPECT_EQ(InputBufferSize, clamped.size);
    EXPECT_EQ(clamped.passBytes(), (MaxStepBlocks + 2) * 131070);

    struct Case { int channels; int planned; };
    for (const Case c : {Case{std::numeric_limits<int>::max(), 2}, Case{std::numeric_limits<int>::min(), 1}}) {
        step = 2;
        // 16384 bytes can be planned for both clamped counts, as 4096 stereo or 8192 mono frames,
        // so a wrong clamp shows up as different sizes.
        PlanInputBuffers(16384, c.channels, 16, step);
        EXPECT_EQ(InputBufferSize, ComputeInputBufferPlan(16384, c.planned, 16, 2, 0, 0).size) << c.channels;
    }
    // Clamping is silent: no message box appears for out-of-range settings.
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
}

}  // namespace
}  // namespace velquor
