#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/scales/AxisMapping.h"
#include "core/scales/PixelReduction.h"
#include "tests/core/scales/ScalesFixture.h"

namespace velquor::test {
namespace {

// 1 Hz bins: element k holds (k - 1) Hz. The plot runs from column 40 to 140.
class PixelReduction : public ScalesTest {
protected:
    void SetUp() override {
        ScalesTest::SetUp();
        PcmInSamplingFrequency = 4096;
        view.MinFreq = 0;
        view.MaxFreq = 50;  // half a hertz per column
        view.XAxis = XAxisLinear;
        view.YAxis = YAxisRealPart;
        view.YScale = YScaleModuleLin;
        view.YMode = YModeSymmetric;
        view.DrawingMode = DrawingModeBar;
    }
    // The real part that shows as value v.
    static double RealPartFor(Extended v) { return static_cast<double>(v * 4096 / std::sqrt(2.0L)); }

    // Columns written with a value (neither 0 nor the untouched sentinel).
    std::set<int> NonZeroColumns() const {
        std::set<int> columns;
        for (int x = 0; x < static_cast<int>(pixels.size()); ++x)
            if (pixels[x] != 0 && pixels[x] != Sentinel) columns.insert(x);
        return columns;
    }
    void Reduce(int kind = 2, int bank = 0) { ReduceToPixels(kind, view, bank, pixels, binsPerPixel, L, R); }

    static constexpr int L = 40, R = 140;
    Spectrum_ViewState view;
    static constexpr Extended Sentinel = 7.0L;
    std::vector<Extended> pixels = std::vector<Extended>(400, Sentinel);
    Extended binsPerPixel = -1;
};

TEST_F(PixelReduction, BarFillsEveryColumnDrawOnlyColumnsOfABin) {
    DataBank[0][11].Re = RealPartFor(0.25L);  // 10 Hz
    Reduce();
    // Columns overlap by one bin; the 10 Hz bin falls into four of them.
    EXPECT_EQ(NonZeroColumns(), (std::set<int>{59, 60, 61, 62}));
    EXPECT_NEAR(static_cast<double>(pixels[60]), 0.25, 1e-15);
    EXPECT_EQ(binsPerPixel, 2);
    for (int x = 0; x <= R + 2; ++x) ASSERT_NE(pixels[x], 7.0L) << x;  // the whole output range is written
    EXPECT_EQ(pixels[R + 3], 7.0L);

    view.DrawingMode = DrawingModeDraw;
    Reduce();
    // Bins land on every second column (x = 40 + 2k); the others carry no value.
    EXPECT_EQ(NonZeroColumns(), (std::set<int>{60, 62}));
}

TEST_F(PixelReduction, DrawKeepsTheColumnOfEachBinFrequencyFromTheFirstBinOfTheRange) {
    // Element k holds (k - 1) Hz: zoomed to 100..108 Hz, a bin spans 12.5 columns.
    view.DrawingMode = DrawingModeDraw;
    view.MinFreq = 100;
    view.MaxFreq = 108;
    for (int k = 95; k <= 115; ++k) DataBank[0][k].Re = RealPartFor(0.01L * k);
    Reduce();
    std::set<int> binColumns;
    for (int f = 100; f <= 108; ++f) binColumns.insert(LinAxisPos(R - L, 100, 108, f));
    EXPECT_EQ(NonZeroColumns(), binColumns);
    EXPECT_NEAR(static_cast<double>(pixels[L]), 1.01, 1e-12);  // 100 Hz, element 101, at the left edge
    EXPECT_NEAR(static_cast<double>(pixels[R]), 1.09, 1e-12);  // 108 Hz at the right edge
}

TEST_F(PixelReduction, ColumnTakesLargestMagnitudeWithSignOrLargestDecibels) {
    DataBank[0][21].Re = RealPartFor(-3e-3L);  // column 81 covers elements 21 and 22
    DataBank[0][22].Re = RealPartFor(2e-3L);
    Reduce();
    EXPECT_NEAR(static_cast<double>(pixels[81]), -3e-3, 1e-15);

    // dB: -40 dB and -30 dB; the larger value wins although it is the smaller magnitude.
    DataBank[0][21] = {0.01 * 4096 / 2, 0};
    DataBank[0][22] = {0.01 * std::sqrt(10.0) * 4096 / 2, 0};
    view.YAxis = YAxisMagnitude;
    view.YScale = YScalePowerDb;
    view.YMode = YModeDb;
    Reduce();
    EXPECT_NEAR(static_cast<double>(pixels[81]), -30.0, 1e-7);  // the program's 10-digit log factor
}

TEST_F(PixelReduction, LogarithmicAxisPlacesABinAtItsColumn) {
    view.XAxis = XAxisLogarithmic;
    view.MinFreq = 10;
    view.MaxFreq = 1000;
    view.DrawingMode = DrawingModeDraw;
    DataBank[0][101].Re = RealPartFor(0.5L);
    Reduce();
    // Two decades over 100 columns: 100 Hz lies 50 columns right of 10 Hz.
    EXPECT_NEAR(static_cast<double>(pixels[90]), 0.5, 1e-15);
    for (int x : NonZeroColumns()) EXPECT_TRUE(x >= 89 && x <= 92) << x;
    EXPECT_EQ(pixels[0], 7.0L);  // the log axis writes columns 1..W+L only
    EXPECT_EQ(pixels[R + 1], 7.0L);
}

TEST_F(PixelReduction, NeverWritesPastTheTargetAndZeroesLeftOfThePlot) {
    DataBank[0][11].Re = RealPartFor(0.25L);
    Reduce();  // warm-up with the full-size target
    std::vector<Extended> backing(200, 7.0L);
    std::span<Extended> target(backing.data(), 100);
    ReduceToPixels(2, view, 0, target, binsPerPixel, L, R);
    for (int x = 0; x < L; ++x) EXPECT_EQ(backing[x], 0) << x;
    EXPECT_NEAR(static_cast<double>(backing[60]), 0.25, 1e-15);
    for (int x = 100; x < 200; ++x) ASSERT_EQ(backing[x], 7.0L) << x;
}

TEST_F(PixelReduction, InvalidInputsChangeNothing) {
    Reduce(2, 5);
    Reduce(2, -1);
    ReduceToPixels(2, view, 0, pixels, binsPerPixel, 100, 100);
    view.XAxis = XAxisLogarithmic;  // log axis from 0 Hz
    Reduce();
    for (Extended v : pixels) ASSERT_EQ(v, Sentinel);
    EXPECT_EQ(binsPerPixel, -1);
}

TEST_F(PixelReduction, RefreshesBandValuesOfTheWindowsOwnBank) {
    PcmInSamplingFrequency = 48000;
    view.XAxis = XAxisOctaveBands;
    view.MinFreq = 20;
    view.MaxFreq = 20000;
    view.YAxis = YAxisMagnitude;
    view.YMode = YModeFromZero;
    for (int k = 1; k <= 4096; ++k) DataBank[1][k] = {2048, 0};

    Reduce(4, 4);  // an overlay in bank 4, still empty: the bands stay
    EXPECT_EQ(ThirdOctaveBandValues[1][30], 0);
    Reduce(40, 1);  // plug-in windows get their bands from the plug-in
    EXPECT_EQ(ThirdOctaveBandValues[1][30], 0);

    DataBank[4][100] = {1, 0};
    Reduce(4, 4);
    EXPECT_GT(ThirdOctaveBandValues[1][30], 0);
    EXPECT_GT(OctaveBandValues[1][10], 0);
    EXPECT_EQ(ThirdOctaveBandValues[4][30], 0);
}

}  // namespace
}  // namespace velquor::test
