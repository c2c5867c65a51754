#include "graphs/FreqNavigation.h"

#include <gtest/gtest.h>

#include <climits>

#include "GraphsFixture.h"

namespace velquor {
namespace {

TEST(FreqNavigation, DefaultsAndStepPerRate) {
    struct Case {
        int rate, maxFreq, step;
    };
    for (const Case c : {Case{11025, 5000, 5}, {22050, 10000, 11}, {44100, 20000, 22}, {48000, 24000, 24},
                         {96000, 48000, 48}, {32000, 16000, 16}, {3000, 1500, 1}}) {
        EXPECT_EQ(DefaultMaxFreq(c.rate), c.maxFreq) << c.rate;
        EXPECT_EQ(FrequencyStep(c.rate), c.step) << c.rate;
    }
}

TEST(FreqNavigation, ZoomOutFullPerRate) {
    struct Case {
        int rate, maxFreq;
    };
    for (const Case c : {Case{44100, 22050}, {48000, 24000}, {11025, 5050}, {96000, 48000}}) {
        const PanResult r = ZoomOutFull(c.rate);
        EXPECT_EQ(r.Range.MinFreq, 50) << c.rate;
        EXPECT_EQ(r.Range.MaxFreq, c.maxFreq) << c.rate;
        EXPECT_EQ(r.ZoomPosition, 1000);
        EXPECT_EQ(r.TrackPosition, 1);
    }
}

TEST(FreqNavigation, PagingStepsByDistanceFromTheKnobCentre) {
    KnobSlider s = YZoomSliderDefaults();
    s.Travel = 224;  // knob travel 200 px; position 1000 puts the centre at 112
    const int centre = KnobTopOf(s) + 12;
    EXPECT_EQ(PagedPosition(s, centre - 100), 1000 - 95);  // 5 pages of 1980 div 100
    EXPECT_EQ(PagedPosition(s, centre - 30), 999);
    EXPECT_EQ(PagedPosition(s, centre + 100), 1095);
    EXPECT_EQ(PagedPosition(s, centre + 30), 1001);
    s.Position = s.Min + 3;  // a page would pass Min: one step instead
    EXPECT_EQ(PagedPosition(s, 0), s.Min + 2);
    s.Position = s.Max;
    EXPECT_EQ(PagedPosition(s, s.Travel), s.Max);  // never past Max
}

TEST(FreqNavigation, DraggingMapsPixelsToPositionsWithinThePanel) {
    KnobSlider s = FreqZoomSliderDefaults();
    s.Travel = 1023;  // 999 px of travel: one position per pixel
    EXPECT_EQ(PositionAtKnobY(s, s.Top), 1);
    EXPECT_EQ(PositionAtKnobY(s, s.Top + 499), 500);
    EXPECT_EQ(PositionAtKnobY(s, s.Top + 5000), 1000);
    EXPECT_EQ(PositionAtKnobY(s, -40), 1);
}

TEST(FreqNavigation, OffsetSnapsNearTheCentre) {
    EXPECT_EQ(SnapYOffset(1040), 1000);
    EXPECT_EQ(SnapYOffset(951), 1000);
    EXPECT_EQ(SnapYOffset(950), 950);
    EXPECT_EQ(SnapYOffset(1050), 1050);
    EXPECT_DOUBLE_EQ(static_cast<double>(YOffsetFactor(SnapYOffset(1040))), 0.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(YZoomFactor(500)), 0.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(YZoomFactor(1990)), 100.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(YZoomFactor(10)), 0.01);
}

TEST(FreqNavigation, ZoomKnobStaysAboveTheTrackBar) {
    const ZoomStep s = FreqZoomStep(44100, 40, 40, 930);
    EXPECT_EQ(s.Position, 41);
    EXPECT_EQ(s.MaxFreq, 41 * 22 + 50);
    EXPECT_EQ(FreqZoomStep(44100, 5, 1, 2000).MaxFreq, 2100);  // below MinFreq: MinFreq + 100
}

TEST(FreqNavigation, PanKeepsTheSpanAndStopsBeforeHalfTheRate) {
    const FreqRange start{50, 5050};  // span 5000 Hz at 44100 Hz
    const PanResult moved = PanTo(44100, 100, start);
    EXPECT_EQ(moved.Range.MinFreq, 2250);
    EXPECT_EQ(moved.Range.MaxFreq, 7250);
    EXPECT_EQ(moved.ZoomPosition, 327);
    EXPECT_EQ(moved.TrackPosition, 100);
    const PanResult refused = PanTo(44100, 780, moved.Range);  // 17210 + 5000 >= 22050
    EXPECT_EQ(refused.Range.MinFreq, 2250);
    EXPECT_EQ(refused.TrackPosition, 100);
    EXPECT_EQ(refused.Range.MaxFreq - refused.Range.MinFreq, 5000);
}

class UserRangeTest : public test::GraphsTest {};

TEST_F(UserRangeTest, RangesAreMadeDrawableWhereTheyAreSet) {
    struct Case {
        int min, max, wantMin, wantMax;
    };
    // 48 kHz, N 4096: 8 bins are 93.75 Hz.
    for (const Case c : {Case{1000, 1001, 1000, 1094}, {5, 30000, 10, 24000}, {2000, 1000, 2000, 2094},
                         {23990, 30000, 23906, 24000}, {100, 20000, 100, 20000},
                         // the whole range the dialog takes, either way round
                         {INT_MAX, INT_MIN, 23906, 24000}, {INT_MIN, INT_MIN, 10, 104},
                         {INT_MAX, INT_MAX, 23906, 24000}}) {
        const FreqRange r = RepairUserRange(c.min, c.max, 48000, 4096);
        EXPECT_EQ(r.MinFreq, c.wantMin) << c.min << ".." << c.max;
        EXPECT_EQ(r.MaxFreq, c.wantMax) << c.min << ".." << c.max;
        EXPECT_LT(r.MinFreq, r.MaxFreq);
    }
    EXPECT_EQ(WidenToMinimumSpan(1000, 1001, 48000, 4096), 1094);
    EXPECT_EQ(WidenToMinimumSpan(1000, 1094, 48000, 4096), 1094);
}

// Where eight bins are narrower than half a hertz (df below 1/16 Hz: 1000 Hz
// with 65536 points gives 0.12 Hz) the whole-hertz range still opens by one hertz.
TEST(FreqNavigation, LowRatesWidenAnEmptyRangeByAtLeastOneHertz) {
    struct Case {
        int rate, fft, min, max, wantMin, wantMax;
    };
    for (const Case c : {Case{1000, 65536, 100, 100, 100, 101}, {1000, 65536, 200, 100, 200, 201},
                         {4000, 65536, 400, 400, 400, 401}, {2000, 16384, 50, 50, 50, 51},
                         {1000, 65536, 500, 500, 499, 500}, {1000, 65536, 100, 150, 100, 150}}) {
        const FreqRange r = FitPlottedRange(c.min, c.max, c.rate, c.fft);
        EXPECT_EQ(r.MinFreq, c.wantMin) << c.min << ".." << c.max << " at " << c.rate;
        EXPECT_EQ(r.MaxFreq, c.wantMax) << c.min << ".." << c.max << " at " << c.rate;
    }
}

TEST(FreqNavigation, AutoscaleNowPositions) {
    EXPECT_EQ(AutoscaleZoomPosition(YModeDb, 40, 30, -20), 1250);
    EXPECT_EQ(AutoscaleZoomPosition(YModeFromZero, 2, 1, 0), 500);  // the range's maximum reaches the top
    EXPECT_EQ(AutoscaleZoomPosition(YModeSymmetric, 0, 4, -4), 1000);
    EXPECT_EQ(AutoscaleZoomPosition(YModeSymmetric, 0, 4, 0), 1333);  // g = 0.5: 2000 - round(1000 / 1.5)
    EXPECT_FALSE(AutoscaleZoomPosition(YModeFromZero, 2, 0, 0));      // undefined ratios keep the position
    EXPECT_FALSE(AutoscaleZoomPosition(YModeSymmetric, 0, 0, 0));
    EXPECT_FALSE(AutoscaleZoomPosition(7, 1, 1, 0));
}

}  // namespace
}  // namespace velquor
