/*
 * Checks the value table of a frequency window against bins and bands planted in the shared data.
 * The tests call ComputeFreqValues with window kind 2, a view, a display range and a scroll
 * position, then read the caption, rows, labels and swatch from the returned table. The range goes
 * in by reference and can come back changed, so bottom and top count as results too.
 */
#include "graphs/FreqValuesTable.h"

#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "core/scales/AxisMapping.h"

namespace velquor {
namespace {

class FreqValuesTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        view.XAxis = XAxisLogarithmic;
        view.YAxis = YAxisMagnitude;
        view.YScale = YScaleModuleLin;
        view.YMode = YModeFromZero;
        view.MinFreq = 50;
        view.MaxFreq = 20000;
    }
    Spectrum_ViewState view;
};

// Rows[i] shows bin 8 * position + i + 1, so bin 26 is Rows[1] at position 3. The greatest
// position, 254, ends at 2032 + 16 = bin 2048, half the transform length.
TEST_F(FreqValuesTest, EightBinsPerScrollStepAndUndefinedZeros) {
    DataBank[0][FreqToBin(BinWidth() * (8 * 3 + 2))] = {1024, 0};  // 0.5 (N/4) at row 2 of position 3
    Extended bottom = 0, top = 1;
    const FreqValuesTable t = ComputeFreqValues(2, view, bottom, top, 3);
    EXPECT_EQ(t.Caption, "Frequency Values (Magnitude Module (Linear))");
    EXPECT_EQ(t.ScrollMax, 4096 / 16 - 2);
    EXPECT_EQ(t.Rows[1].Value, "0.5000000000");
    EXPECT_EQ(t.Rows[1].Frequency, "304.688");  // 26 bins of 11.71875 Hz
    EXPECT_EQ(t.Rows[0].Value, "undefined");
    EXPECT_EQ(t.TopLabel, "1");
    EXPECT_EQ(t.MiddleLabel, "0.5");
    // The swatch of 0.5 on 0..1 is the colour of the fraction 0.5.
    EXPECT_EQ(std::vector<int>({t.Rows[1].R, t.Rows[1].G, t.Rows[1].B}), std::vector<int>({146, 255, 0}));
}

// The range 0..0 has no width to place a value in, so -0.1..1 is written back to the caller's
// variables.
TEST_F(FreqValuesTest, DegenerateRangeIsResetAndKept) {
    Extended bottom = 0, top = 0;
    const FreqValuesTable t = ComputeFreqValues(2, view, bottom, top, 0);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(static_cast<double>(bottom), -0.1);
    EXPECT_EQ(t.Rows[15].Value, "undefined");
}

TEST_F(FreqValuesTest, ThirdOctaveRowsEndAtBand43) {
    view.XAxis = XAxisOctaveBands;
    view.Octave = OctaveThird;
    // Each band holds its own number, so a row's value tells which band it shows: 11 + position +
    // row. Position 17 puts band 43 in Rows[15].
    for (int k = 11; k <= 43; ++k) ThirdOctaveBandValues[0][k] = k;
    Extended bottom = 0, top = 50;
    const FreqValuesTable first = ComputeFreqValues(2, view, bottom, top, 0);
    EXPECT_EQ(first.ScrollMax, 17);
    EXPECT_EQ(first.Rows[0].Value, "11.0000000000");
    EXPECT_EQ(first.Rows[0].Frequency, "12.500");
    const FreqValuesTable last = ComputeFreqValues(2, view, bottom, top, 17);
    EXPECT_EQ(last.Rows[15].Value, "43.0000000000");
    EXPECT_EQ(last.Rows[15].Frequency, "20000.000");
    const FreqValuesTable beyond = ComputeFreqValues(2, view, bottom, top, 40);  // a position of a longer range
    // The reported position is limited to 17, yet row 0 is blank, as band 11 + 40 = 51 lies past
    // 43.
    EXPECT_EQ(beyond.Position, 17);
    EXPECT_EQ(beyond.Rows[0].Value, "undefined");
    EXPECT_EQ(beyond.Rows[0].Frequency, "0.000");
}

TEST_F(FreqValuesTest, SymmetricLabels) {
    view.YMode = YModeSymmetric;
    Extended bottom = -5, top = 5;
    const FreqValuesTable t = ComputeFreqValues(2, view, bottom, top, 0);
    EXPECT_EQ(t.TopLabel, "+/-5");
    EXPECT_EQ(t.MiddleLabel, "+/-2.5");
    EXPECT_EQ(t.BottomLabel, "+/-0");
}

}  // namespace
}  // namespace velquor
