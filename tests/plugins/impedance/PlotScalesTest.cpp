// The plot's frequency mapping, grid, autoscales and reactance read-out.

#include <gtest/gtest.h>

#include "plugins/impedance/PlotScales.h"

namespace velquor::test {
namespace {

using namespace ombrix;

// On the log axis 1000 Hz lies log10(50) / 3 of the way along 470 pixels, or 266; on the linear
// axis 980 / 19980 of the way, or 23.
TEST(PlotScalesTest, FrequencyToPixelAndBack) {
    EXPECT_EQ(FreqToX(true, 470, 20, 20000, 1000), 266);
    EXPECT_EQ(FreqToX(false, 470, 20, 20000, 1000), 23);
    EXPECT_EQ(FreqToX(true, 470, 20, 20000, 20), 0);
    EXPECT_EQ(FreqToX(false, 470, 20, 20000, 20000), 470);
    EXPECT_EQ(FreqToX(true, 470, 20, 20000, 20000), 470);
    EXPECT_EQ(FreqToX(true, 470, 1000, 1258.925, 1258.925), 465);  // a tenth of a decade
    // Pixels are whole, so the way back gives 997 Hz, not 1000.
    EXPECT_EQ(XToFreq(true, 40 + 266, 40, 470, 20, 20000), 997);
    // Ten pixels left of the plot's origin at 40 extrapolates below the axis start instead of
    // clamping to 20 Hz.
    EXPECT_EQ(XToFreq(true, 30, 40, 470, 20, 20000), 17);
    EXPECT_EQ(FreqToX(false, 470, 50, 50, 1000), 0);  // a zero-width axis maps nowhere
}

TEST(PlotScalesTest, LogGridLinesBetweenTwentyHertzAndTwentyKilohertz) {
    std::vector<int> inside;
    for (const GridFrequency& g : FrequencyGrid(true)) {
        // The strict bounds drop lines that fall on the plot's edges.
        const int x = FreqToX(true, 470, 20, 20000, g.Hz);
        if (x > 0 && x < 470) inside.push_back(x);
    }
    ASSERT_EQ(inside.size(), 14u);  // 50 .. 500 Hz and 1 .. 10 kHz
    EXPECT_EQ(std::vector<int>(inside.begin(), inside.begin() + 5), (std::vector<int>{62, 109, 157, 219, 266}));
    EXPECT_EQ(inside.back(), 423);
    EXPECT_EQ(FrequencyGrid(false).front().Hz, 1000);
    EXPECT_EQ(FrequencyGrid(false).size(), 20u);
}

TEST(PlotScalesTest, Autoscales) {
    const PowerScale p = AutoScalePower({-80, -35.5, -20, -61});
    EXPECT_EQ(p.Top, -18);
    // The bottom is -18 - 69 = -87, which leaves 7 below the lowest value.
    EXPECT_EQ(p.Range, 69);
    EXPECT_EQ(AutoScalePower({}).Top, -200);  // no bin: the spins' limits
    EXPECT_EQ(AutoScalePower({}).Range, 5);

    Curve z(CurveElements, ComplexValue{6, 0});
    z[300] = {35.3, 0};
    z[3000] = {500, 0};  // outside the range
    EXPECT_EQ(AutoScaleImpedanceRange(z, {10, 2000}), 37);
    z[400] = {-3, 42};
    EXPECT_EQ(AutoScaleNyquist(z, {10, 2000}), 21);
    const BinRange r = ViewBins(48000, 4096, 0, 100000);
    // A lower limit of 0 Hz still starts at bin 1, leaving out DC.
    EXPECT_EQ(r.Lo, 1);
    EXPECT_EQ(r.Hi, 2048);  // never beyond the computed half spectrum
}

TEST(PlotScalesTest, ReactanceReadOut) {
    // The sign of the reactance picks the part: 6 / (2 pi 100) H, or 1 / (2 pi 100 * 6) F when
    // negative, both shown in thousandths.
    EXPECT_EQ(ReactanceText({8, 6}, 100), "L (mH): 9.54930");
    EXPECT_EQ(ReactanceText({8, -6}, 100), "C (mF): 0.26526");
    EXPECT_EQ(ReactanceText({8, 0}, 100), "");
}

}  // namespace
}  // namespace velquor::test
