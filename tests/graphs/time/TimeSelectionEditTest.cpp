#include "graphs/TimeMapping.h"
#include "graphs/TimeSelectionEdit.h"
#include "tests/graphs/time/TimeFixture.h"

namespace velquor::test {
namespace {

class TimeSelectionEditTest : public TimeTest {
protected:
    TimeDataRange data{0, 8192};
};

TEST_F(TimeSelectionEditTest, SelectAllAgainstSelectAllData) {
    SelectAll(ScopeSelection, data, 4096, 0);
    EXPECT_EQ(ScopeSelection.Start, 0);
    EXPECT_EQ(ScopeSelection.End, 4095);
    SelectAll(IrSelectionA, data, 4096, 2);
    EXPECT_EQ(IrSelectionA.End, 4097);
    // Shorter data than the FFT: End = length, pulled back to the last sample.
    SelectAll(ScopeSelection, {0, 2048}, 4096, 0);
    EXPECT_EQ(ScopeSelection.End, 2047);
}

TEST_F(TimeSelectionEditTest, BFromAFollowsAAndIsClampedAtTheDataEnd) {
    EXPECT_FALSE(SelectionBFromA(data));
    IrSelectionA = {100, 199, true};
    ASSERT_TRUE(SelectionBFromA(data));
    EXPECT_EQ(IrSelectionB.Start, 200);
    EXPECT_EQ(IrSelectionB.End, 299);
    IrSelectionA = {8000, 8150, true};
    SelectionBFromA(data);
    EXPECT_EQ(IrSelectionB.Start, 8151);
    EXPECT_EQ(IrSelectionB.End, 8191);
}

TEST_F(TimeSelectionEditTest, MoveKeepsTheLengthAsFarAsTheDataStartAllows) {
    ScopeSelection = {1000, 1100, true};
    ArmSelection(ScopeSelection, 2);
    ASSERT_TRUE(SelectionMouseMove(500, data, 4096));
    EXPECT_EQ(ScopeSelection.Start, 500);
    EXPECT_EQ(ScopeSelection.End, 600);
    SelectionMouseMove(-40, data, 4096);  // the start hits the limit, the end follows from it
    EXPECT_EQ(ScopeSelection.Start, 0);
    EXPECT_EQ(ScopeSelection.End, 100);
    SelectionMouseMove(9000, data, 4096);
    EXPECT_EQ(ScopeSelection.End, 8191);
    EXPECT_EQ(ScopeSelection.Start, 8091);
}

// A press makes a selection only on a sample of the data, 0..8191: the column right of the last
// sample (8192) made one of samples 8192..8193, wholly past the data, once the button came up.
TEST_F(TimeSelectionEditTest, MouseDownOnlyOnTheDataSamples) {
    struct Case {
        int s;
        bool taken;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{8191, true}, Case{8192, false}}) {
        IrSelectionA = {};
        ArmSelection(IrSelectionA, 1);
        EXPECT_EQ(SelectionMouseDown(c.s, data), c.taken) << c.s;
        SelectionMouseUp(data, [](int) { return false; });
        EXPECT_EQ(IrSelectionA.Exists, c.taken) << c.s;
        if (c.taken) {
            EXPECT_EQ(IrSelectionA.Start, c.s);
        }
    }
}

TEST_F(TimeSelectionEditTest, MouseUpAsksOnlyForExistingShortSelections) {
    int asked = 0;
    const auto ask = [&](int) { return ++asked, false; };
    IrSelectionA.DragMode = 1;  // armed but never created
    SelectionMouseUp(data, ask);
    EXPECT_EQ(asked, 0);
    // Yes enlarges to 100 points past Start, within the data.
    IrSelectionA = {8150, 8155, true, 0, 1};
    SelectionMouseUp(data, [](int points) { return points == 6; });
    EXPECT_EQ(IrSelectionA.End, 8191);
    EXPECT_EQ(IrSelectionA.DragMode, 0);
}

TEST_F(TimeSelectionEditTest, ResizeLimitsByTable) {
    // A and B are limited only beyond FFTLength, the Scope selection's end already beyond FFTLength - 1.
    struct Case {
        TimeSelection* selection;
        int to, end;
    };
    for (const Case c : {Case{&IrSelectionA, 5096, 5096}, Case{&IrSelectionA, 5097, 5095},
                         Case{&ScopeSelection, 5095, 5095}, Case{&ScopeSelection, 5096, 5095}}) {
        *c.selection = {1000, 1000, true};
        ArmSelection(*c.selection, 1);
        SelectionMouseMove(c.to, data, 4096);
        EXPECT_EQ(c.selection->End, c.end) << c.to;
    }
}

TEST_F(TimeSelectionEditTest, MouseUpSwapsReversedBoundsAndWidensEqualOnes) {
    IrSelectionA = {300, 100, true};
    IrSelectionB = {50, 50, true};
    SelectionMouseUp(data, nullptr);
    EXPECT_EQ(IrSelectionA.Start, 100);
    EXPECT_EQ(IrSelectionA.End, 300);
    EXPECT_EQ(IrSelectionB.End, 51);
}

TEST_F(TimeSelectionEditTest, LocatePeakEndsWithThePeakNearTheMiddle) {
    // 16-bit mono, 262144 samples, a 400-pixel plot at one sample per column.
    const TimeFormat f{262144 * 2, 1, 16, 48000};
    const auto view = [&](int position) {
        const TimeView v = SliderView(50, position, f, 40, 400);
        return SampleSpan{v.PixelToSample(40), v.PixelToSample(440)};
    };
    struct Case {
        int peak, start;
    };
    for (const Case c : {Case{200000, 0}, Case{5000, 900}, Case{131072, 500}, Case{262100, 0}}) {
        const int end = LocatePeakPosition(c.peak, c.start, 1000, 262144, view);
        const SampleSpan s = view(end);
        EXPECT_GE(c.peak, s.First) << c.peak;
        EXPECT_LE(c.peak, s.Last) << c.peak;
        // Near the data end the view cannot centre the peak.
        if (c.peak < 262144 - 200) {
            EXPECT_LE(std::abs(c.peak - (s.First + s.Last) / 2), 300) << c.peak;
        }
    }
    // All-zero data (peak index 0) and a peak past the data leave the slider alone.
    EXPECT_EQ(LocatePeakPosition(0, 321, 1000, 262144, view), 321);
    EXPECT_EQ(LocatePeakPosition(262144 + 5, 321, 1000, 262144, view), 321);
    // 24-bit input: the slider ends at 444 and the loop stops there.
    const TimeFormat f24{262144 * 3, 1, 24, 48000};
    const auto view24 = [&](int position) {
        const TimeView v = SliderView(50, position, f24, 40, 400);
        return SampleSpan{v.PixelToSample(40), v.PixelToSample(440)};
    };
    EXPECT_EQ(LocatePeakPosition(262143, 0, 444, 262144, view24), 444);
}

}  // namespace
}  // namespace velquor::test
