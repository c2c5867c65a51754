#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/scales/AxisMapping.h"
#include "tests/core/scales/ScalesFixture.h"

namespace velquor::test {
namespace {

using AxisMapping = ScalesTest;

TEST_F(AxisMapping, FreqToBinAtTheEndsAndOnHalfBins) {
    const Extended df = 48000.0L / 4096;
    EXPECT_EQ(BinWidth(), df);
    EXPECT_EQ(FreqToBin(0), 1);
    EXPECT_EQ(FreqToBin(24000), 4096 / 2 + 1);
    EXPECT_EQ(FreqToBin(2.5L * df), 3);  // halves go to even: round(2.5) = 2
    EXPECT_EQ(FreqToBin(3.5L * df), 5);
    PcmInSamplingFrequency = 0;  // a bad rate reads as the nearest allowed one
    EXPECT_EQ(FreqToBin(500), 2049);
}

// The FFT length is derived from OrdineFFT where it is used, so a changed
// order reaches the scales before the settings are applied again.
TEST_F(AxisMapping, BinWidthFollowsTheFFTOrderAtOnce) {
    const struct { int ordine, length; } cases[] = {{10, 1024}, {12, 4096}, {18, 1 << 18}, {25, 1 << 18}, {0, 2}};
    for (const auto& c : cases) {
        OrdineFFT = c.ordine;
        EXPECT_EQ(FFTLength(), c.length) << "OrdineFFT " << c.ordine;
        EXPECT_EQ(BinWidth(), 48000.0L / c.length) << "OrdineFFT " << c.ordine;
    }
}

TEST_F(AxisMapping, AxisPositionsAtTheirMargins) {
    const int w = 447;
    EXPECT_EQ(LinAxisPos(w, 50, 24000, 50), 40);
    EXPECT_EQ(LinAxisPos(w, 50, 24000, 24000), 40 + w);
    EXPECT_EQ(LogAxisPos(w, 50, 24000, 50), 40);
    EXPECT_EQ(LogAxisPos(w, 50, 24000, 24000), 40 + w);
    EXPECT_EQ(LogAxisPos(w, 0, 1000, 0), 40);  // 0 Hz has a position thanks to the 0.001
    GraphMarginLeft = 120;                      // an export scales the margin
    EXPECT_EQ(LinAxisPos(w, 0, 100, 50), 120 + 224);  // 223.5 rounds to even
    // A degenerate range gives the margin rather than an undefined conversion.
    EXPECT_EQ(LinAxisPos(w, 100, 100, 100), 120);
}

TEST_F(AxisMapping, AxisPosToFreqInvertsTheMargins) {
    Spectrum_ViewState vs;
    vs.MinFreq = 50;
    vs.MaxFreq = 24000;
    const int w = 447;
    for (std::uint8_t axis : {XAxisLinear, XAxisLogarithmic, XAxisOctaveBands}) {
        vs.XAxis = axis;
        EXPECT_EQ(AxisPosToFreq(vs, 40, w), 50) << int(axis);
        EXPECT_EQ(AxisPosToFreq(vs, 40 + w, w), 24000) << int(axis);
    }
    vs.XAxis = XAxisLogarithmic;
    vs.MinFreq = 10;
    vs.MaxFreq = 10000;
    EXPECT_EQ(AxisPosToFreq(vs, 40 + 100, 300), 100);  // one decade per 100 pixels
    vs.XAxis = XAxisLinear;
    EXPECT_EQ(AxisPosToFreq(vs, 40 + 150, 300), 5005);
    EXPECT_EQ(AxisPosToFreq(vs, 40 + 150, 0), 10);  // no plot width: the range start
}

}  // namespace
}  // namespace velquor::test

namespace velquor::test {
namespace {

// The walk over a plot's bins visits the first bin of each column, exactly as
// mapping every bin would, whether bins are sparse or thousands per column.
TEST(BinColumnsWalk, VisitsTheFirstBinOfEveryColumnLikeTheBinByBinMapping) {
    struct Case {
        bool log;
        int width;
        Extended min, max, df;
    };
    const Case cases[] = {
        {true, 1000, 50, 24000, 48000.0L / 262144},  // order 18: up to ~150 bins per column
        {false, 1000, 50, 24000, 48000.0L / 262144},
        {true, 400, 20, 20000, 48000.0L / 4096},      // a few bins per column, none at the left
        {false, 100, 100, 108, 1},                    // 12.5 columns per bin
        {true, 300, 10, 1000, 1},
    };
    for (const Case& c : cases) {
        const BinColumns columns(c.log, c.width, c.min, c.max, c.df);
        const int k0 = static_cast<int>(c.min / c.df) + 1, k1 = static_cast<int>(c.max / c.df) + 2;
        std::vector<std::pair<int, int>> expected, walked;
        for (int k = k0; k <= k1; ++k) {
            const int x = columns.Column(k);
            const Extended f = (k - 1) * c.df;
            ASSERT_EQ(x, c.log ? LogAxisPos(c.width, c.min, c.max, f) : LinAxisPos(c.width, c.min, c.max, f));
            if (expected.empty() || expected.back().second != x) expected.push_back({k, x});
        }
        columns.ForEach(k0, k1, [&](int k, int x) { walked.push_back({k, x}); });
        EXPECT_EQ(walked, expected) << c.log << " " << c.width << " " << static_cast<double>(c.df);
    }
}

}  // namespace
}  // namespace velquor::test
