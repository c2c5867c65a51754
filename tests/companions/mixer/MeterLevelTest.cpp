// The peak-meter arithmetic.

#include <gtest/gtest.h>

#include "companions/mixer/MeterLevel.h"

namespace velquor::mixer {
namespace {

TEST(MeterLevel, ThousandthsOfADbRoundedHalvesToEven) {
    struct Case { long long value; int level; };
    const Case cases[] = {
        {0, 0}, {1, 6021},           // 20000 log10 2 = 6020.6
        {-5000, 80000},              // the magnitude counts
        {16384, 90309}, {32768, 96330},  // full scale: 96329.6 rounds up, above the saturation mark
    };
    for (const Case& c : cases) EXPECT_EQ(MeterLevel(c.value), c.level) << c.value;
    EXPECT_GE(MeterLevel(32768), MeterSaturation);
    EXPECT_LT(MeterLevel(32767), 96330);
}

TEST(MeterLevel, HeldPeakFallsByHalfItsDistanceFrom96331) {
    struct Case { int held, level, shown; };
    const Case cases[] = {
        {90000, 80000, 86835},  // 90000 - 6331 div 2
        {90000, 95000, 95000},  // a higher level is taken at once
        {90000, 89000, 89000},  // never below the new level
        {96331, 0, 96331},      // at the pivot it stays
        {0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DecayPeak(c.held, c.level), c.shown) << c.held << " " << c.level;
}

TEST(MeterLevel, LabelIsRelativeToFullScale) {
    EXPECT_EQ(MeterLabel(0), "(dB) -96.329");
    EXPECT_EQ(MeterLabel(86835), "(dB) -9.494");
    EXPECT_EQ(MeterLabel(96329), "(dB) 0");
}

}  // namespace
}  // namespace velquor::mixer
