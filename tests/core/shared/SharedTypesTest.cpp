#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "core/shared/SharedTypes.h"

namespace velquor {
namespace {

TEST(SharedTypes, LargerMagnitudeKeepsSignAndLetsBWinTies) {
    EXPECT_EQ(LargerMagnitude(-3, 3), 3);
    EXPECT_EQ(LargerMagnitude(3, -3), -3);
    EXPECT_EQ(LargerMagnitude(-4, 3), -4);
    EXPECT_EQ(LargerMagnitude(0.5L, -0.25L), 0.5L);
}

TEST(SharedTypes, FindPeakScansFromElementOneAndKeepsFirstMaximum) {
    const Extended values[] = {99, 0, -5, 5, 2};  // element 0 is outside the scan
    int index = -7;
    Extended peak = -7;
    FindPeak(values, 4, index, peak);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(peak, 5);

    FindPeak(values, 0, index, peak);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(peak, 0);

    const Extended zeros[] = {1, 0, 0, 0};
    FindPeak(zeros, 3, index, peak);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(peak, 0);

    FindPeak(values, -3, index, peak);
    EXPECT_EQ(index, 0);
}

TEST(SharedTypes, PhaseAngleQuadrants) {
    const long double pi = std::numbers::pi_v<long double>;
    struct Case { Extended re, im, expected; };
    const Case cases[] = {
        {0, 1, pi / 2}, {0, -1, -pi / 2}, {-1, 0, pi}, {1, 0, 0}, {1, 1, pi / 4},
        {-1, 1, 3 * pi / 4}, {-1, -1, -3 * pi / 4}, {1, -1, -pi / 4}, {-1, -1e-30L, -pi},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(PhaseAngle(c.re, c.im)), static_cast<double>(c.expected), 1e-12)
            << c.re << " " << c.im;
    }
}

TEST(SharedTypes, PowerOfCoversExtendedRangeAndGuardsNonPositiveBase) {
    EXPECT_EQ(PowerOf(0, 2), 1e-120L);
    EXPECT_EQ(PowerOf(-2, 2), 1e-120L);
    EXPECT_NEAR(static_cast<double>(PowerOf(10, -6) / 1e-6L), 1.0, 1e-15);
    EXPECT_EQ(PowerOf(2, 18), 262144.0L);
    EXPECT_NEAR(static_cast<double>(PowerOf(10, 3.5L) / std::pow(10.0L, 3.5L)), 1.0, 1e-15);
    // Far beyond double's range, still finite in extended precision.
    const Extended big = PowerOf(10, 4000);
    EXPECT_TRUE(std::isfinite(big));
    EXPECT_NEAR(static_cast<double>(std::log10(big)), 4000.0, 1e-9);
    // Exponents past every representable power saturate instead of wrapping an int.
    EXPECT_EQ(PowerOf(2, 1e30L), std::numeric_limits<Extended>::infinity());
    EXPECT_EQ(PowerOf(10, -1e30L), 0.0L);
    EXPECT_TRUE(std::isnan(PowerOf(10, std::numeric_limits<Extended>::quiet_NaN())));
}

TEST(SharedTypes, LogarithmsUseTheProgramFactors) {
    EXPECT_NEAR(static_cast<double>(Log10(1000)), 3.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(Log2(65536)), 16.0, 1e-8);
    EXPECT_EQ(Log2(2), std::log(2.0L) * 1.442695041L);
}

TEST(SharedTypes, ArraysHaveTheirDocumentedRanges) {
    EXPECT_EQ(ImpulseResponse1.size(), 263201u);
    EXPECT_EQ(ScopeData.size(), 525312u);
    EXPECT_EQ(DataBank.size(), 5u);
    EXPECT_EQ(DataBank[0].size(), 262161u);
    EXPECT_EQ(FreeFieldIrData.size(), 263169u);
    EXPECT_EQ(ThirdOctaveBandCentres[10], 10);
    EXPECT_EQ(ThirdOctaveBandCentres[43], 20000);
    EXPECT_STREQ(ThirdOctaveBandLabels[30], "1K");
    EXPECT_STREQ(ThirdOctaveBandLabels[44], "25K");
    EXPECT_EQ(OctaveBandCentres[10], 1000);
    EXPECT_STREQ(OctaveBandLabels[16], "64K");
}

TEST(SharedTypes, TaskSwitchLockOnlyKeepsAFlag) {
    LockTaskSwitch();
    EXPECT_TRUE(TaskSwitchLocked());
    UnlockTaskSwitch();
    EXPECT_FALSE(TaskSwitchLocked());
}

}  // namespace
}  // namespace velquor
