/*
 * Checks the way back from an edited spectrum to the measurement in time. Impulse() puts a known
 * spectrum into a bank, InverseTransformSelection(kind) transforms it, and the tests read the
 * shared result arrays. Kind 4 takes bank 1 to the impulse responses, kind 2 takes bank 0 to
 * ScopeData and the raw RecBuffer, and kind 12 transforms nothing. The selections set in SetUp
 * must exist beforehand, since their clearing is part of what is checked.
 */
#include "graphs/InverseTransform.h"

#include <cstring>

#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/RecordedSamples.h"
#include "core/engine/WaveIO.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {
namespace {

class InverseTransformTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        OrdineFFT = 4;  // N 16
        MLSLength = 32;
        PcmInChannels = 2;
        PcmInBits = 16;
        IrSelectionA = {3, 9, true, 1, 0};
        ScopeSelection = {1, 2, true, 0, 0};
    }
    // Bank `bank` := the spectrum of an impulse of height h at time sample 3.
    static void Impulse(int bank, double h) {
        // The bank is emptied first so that the impulse is its only content. Elements count from
        // 1, which puts time sample 3 in element 4.
        DataBank[bank].fill({});
        DataBank[bank][4] = {h, 0};
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(ComplexFFT(DataBank[bank].data(), 4));
    }
    // Index i counts 16-bit samples, so it starts at byte 2 * i; memcpy reads it without alignment
    // or aliasing trouble.
    static std::int16_t RawSample(int i) {
        std::int16_t v;
        std::memcpy(&v, &RecBuffer[static_cast<std::size_t>(i) * 2], 2);
        return v;
    }
};

TEST_F(InverseTransformTest, SelectionAGivesEqualChannelsAndClearsTheSelections) {
    Impulse(1, 0.75);
    ImpulseResponse1[30] = 9;  // past N: cleared
    ASSERT_TRUE(InverseTransformSelection(4));
    EXPECT_FALSE(IrSelectionA.Exists);
    EXPECT_EQ(IrSelectionA.Start, -1);
    EXPECT_FALSE(ScopeSelection.Exists);
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[4]), 0.75, 1e-12);
    // Both channels receive the same data over the whole MLSLength of 32, not just the 16
    // transformed samples.
    for (int i = 0; i <= 32; ++i) EXPECT_EQ(ImpulseResponse1[i], ImpulseResponse2[i]) << i;
    EXPECT_EQ(ImpulseResponse1[30], 0);
    EXPECT_NEAR(static_cast<double>(IrPeak1), 0.75, 1e-12);
    EXPECT_EQ(IrNormPeak2, IrPeak2);
}

TEST_F(InverseTransformTest, ScopeWriteBackSaturatesAndCountsABadMultiplierAsOne) {
    Impulse(0, 2.0);  // twice full scale
    // A multiplier of 0 cannot be divided by and counts as 1, so the left sample becomes 2 *
    // 32768. ScopeData keeps the unlimited 2.0; only the integer samples saturate.
    AmpliCalibration.ConstantMoltLeftScope = 0;
    AmpliCalibration.ConstantMoltRightScope = 4;
    ASSERT_TRUE(InverseTransformSelection(2));
    EXPECT_NEAR(static_cast<double>(ScopeData[8]), 2.0, 1e-12);  // frame 4, both channels
    EXPECT_NEAR(static_cast<double>(ScopeData[9]), 2.0, 1e-12);
    EXPECT_EQ(RawSample(8), 32767);   // 65536 saturates
    EXPECT_EQ(RawSample(9), 16384);   // 2 / 4 of full scale
    EXPECT_NEAR(static_cast<double>(ScopePeakLeft), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(ScopePeakRight), 2.0, 1e-12);
}

// The write-back must read back through the recorder's own sample layout.
TEST_F(InverseTransformTest, WideScopeWriteBackUsesTheRecordersLayout) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        PcmInChannels = 1;
        PcmInBits = bits;
        // A nonzero fill exposes bytes the write-back misses: the samples around the impulse must
        // read exactly 0.
        RecBuffer.fill(0xAA);
        AmpliCalibration.ConstantMoltLeftScope = 1;
        Impulse(0, -0.75);
        ASSERT_TRUE(InverseTransformSelection(2));
        const RecordedSamples recorded(std::span<const std::uint8_t>(RecBuffer.data(), RecBuffer.size()), 1, bits);
        for (int i = 1; i <= 8; ++i) {
            // toUnits gives 16-bit units at either width, so -0.75 is -24576 for 24 and 32 bits
            // alike.
            const double expected = i == 4 ? -0.75 * 32768 : 0;  // time sample 3
            EXPECT_EQ(static_cast<double>(recorded.toUnits(recorded.raw(i))), expected) << i;
        }
    }
}

TEST_F(InverseTransformTest, PluginWindowOnlyClearsTheSelections) {
    Impulse(1, 0.5);
    ImpulseResponse1[4] = 0.125;
    // False does not mean nothing changed: the selection is gone, though the impulse response
    // stays.
    EXPECT_FALSE(InverseTransformSelection(12));
    EXPECT_FALSE(IrSelectionA.Exists);
    EXPECT_EQ(ImpulseResponse1[4], 0.125);
}

// After a refresh without its selection the window's bank is empty; the measurement stays.
TEST_F(InverseTransformTest, EmptySpectrumLeavesTheMeasurementAndSelections) {
    for (int kind : {2, 4, 6}) {
        SCOPED_TRACE(kind);
        DataBank[0].fill({});
        DataBank[1].fill({});
        DataBank[2].fill({});
        ImpulseResponse1[4] = 0.125;
        ImpulseResponse2[5] = -0.25;
        ScopeData[8] = 0.5;
        // An all-zero bank is refused before anything is written; unlike kind 12, the selection
        // survives.
        EXPECT_FALSE(InverseTransformSelection(kind));
        EXPECT_EQ(ImpulseResponse1[4], 0.125);
        EXPECT_EQ(ImpulseResponse2[5], -0.25);
        EXPECT_EQ(ScopeData[8], 0.5);
        EXPECT_TRUE(IrSelectionA.Exists);
    }
}

}  // namespace
}  // namespace velquor
