/*
 * Tables of inputs and expected results pin down the vertical axis arithmetic of the frequency
 * graphs. ComputeYLimits turns a data range, zoom, offset and optional user range into Top, Bottom
 * and Span; ValueToPixel and OriginRow then place values from a bottom, a span and a row offset.
 */
#include "graphs/FreqYScale.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

struct LimitCase {
    const char* name;
    YLimitInput in;
    double top, bottom;
};

// With zoom 2 and offset 0.5, the dB range 0..40 moves up by half its span to start at 20, and its
// span doubles to 80, ending at 100. A dB top that is not above the bottom keeps its value and
// puts the bottom 5 lower.
TEST(FreqYScale, LimitsPerMode) {
    const LimitCase cases[] = {
        {"round dB", {YModeDb, 41.7L, -3.2L, 1, 0, true}, 40, -5},
        {"dB unrounded", {YModeDb, 41.7L, -3.2L, 1, 0, false}, 41.7, -3.2},
        {"dB zoomed and offset", {YModeDb, 40, 0, 2, 0.5L, false}, 40 + 40 * 1.5, 20},
        {"user dB range whatever the sliders", {YModeDb, 41.7L, -3.2L, 3, 0.7L, true, true, 12, -88}, 12, -88},
        {"dB top not above bottom", {YModeDb, -20, -20, 1, 0, false}, -20, -25},
        {"user range reversed", {YModeDb, 1, 0, 1, 0, false, true, -10, 10}, -10, -15},
        {"linear from zero", {YModeFromZero, 2, -1, 1, 0}, 2, 0},
        {"linear offset", {YModeFromZero, 2, 0, 1, 0.5L}, 3, 1},
        {"linear all negative", {YModeFromZero, -1, -3, 1, 0}, -1, 0},
        {"symmetric", {YModeSymmetric, 3, -1, 1, 0}, 4, 0},
    };
    for (const LimitCase& c : cases) {
        const YLimits l = ComputeYLimits(c.in);
        EXPECT_NEAR(static_cast<double>(l.Top), c.top, 1e-12) << c.name;
        EXPECT_NEAR(static_cast<double>(l.Bottom), c.bottom, 1e-12) << c.name;
        // Span is signed by mode: bottom minus top in dB, top minus bottom otherwise.
        const double span = c.in.YMode == YModeDb ? c.bottom - c.top : c.top - c.bottom;
        EXPECT_NEAR(static_cast<double>(l.Span), span == 0 ? 0.001 : span, 1e-12) << c.name;
    }
}

// In dB the last argument is the negative span: bottom -10 and span -50 mean a top of 40, so 30
// lies 40/50 of 100 pixels up. The origin is the lower edge in dB (20 + 200) and the middle row
// when symmetric (20 + 200 / 2).
TEST(FreqYScale, ZeroSpanBecomesSmallAndRowsMeasureFromTheReference) {
    const YLimits flat = ComputeYLimits({YModeFromZero, 0, 0, 1, 0});
    EXPECT_NEAR(static_cast<double>(flat.Span), 0.001, 1e-15);
    // Every mode: the distance of a value above the reference is H (v - bottom) / (top - bottom).
    EXPECT_NEAR(static_cast<double>(ValueToPixel(YModeDb, 100, 30, -10, -50)), 80, 1e-12);
    EXPECT_NEAR(static_cast<double>(ValueToPixel(YModeFromZero, 100, 1, 0, 4)), 25, 1e-12);
    EXPECT_EQ(OriginRow(YModeDb, 20, 200), 220);
    EXPECT_EQ(OriginRow(YModeSymmetric, 20, 200), 120);
}

}  // namespace
}  // namespace velquor
