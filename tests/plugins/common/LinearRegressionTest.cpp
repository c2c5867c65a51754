/*
 * Checks a straight-line least-squares fit through one helper, which pads each data set and
 * gathers the six by-reference results in a struct. The tests go from exact data, through
 * scattered data compared with sums computed here, to a case small enough to work by hand and to
 * inputs that determine no line.
 */
#include "plugins/common/LinearRegression.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace velquor {
namespace {

struct Fit {
    Extended intercept, slope, sigmaIntercept, sigmaSlope, chiSquare, quality;
};

// Element 0 of both arrays is a NaN: a fit that read it would show it.
Fit FitLine(std::vector<Extended> x, std::vector<Extended> y) {
    x.insert(x.begin(), std::numeric_limits<Extended>::quiet_NaN());
    y.insert(y.begin(), std::numeric_limits<Extended>::quiet_NaN());
    // The padding is not a point: {1, 3} becomes {NaN, 1, 3} with n = 2, and an empty list gives n
    // = 0 while data() still points at one element.
    const int n = int(x.size()) - 1;
    Fit f{};
    LinearRegression(x.data(), y.data(), n, f.intercept, f.slope, f.sigmaIntercept, f.sigmaSlope, f.chiSquare,
                     f.quality);
    return f;
}

TEST(LinearRegression, PointsOnALine) {
    const Fit f = FitLine({1, 2, 3, 4}, {2, 4, 6, 8});
    EXPECT_NEAR(f.slope, 2, 1e-18);
    EXPECT_NEAR(f.intercept, 0, 1e-17);
    EXPECT_NEAR(f.chiSquare, 0, 1e-30);
    EXPECT_NEAR(f.sigmaSlope, 0, 1e-15);
    EXPECT_NEAR(f.sigmaIntercept, 0, 1e-15);
    EXPECT_EQ(f.quality, 1);
}

// A decay in dB against ms with scatter: slope and intercept against the
// closed forms, sigmas scaled by s = sqrt(ChiSquare / (N - 2)), and ChiSquare
// the residual sum that gives the caller r^2 = 1 - ChiSquare / SStot.
TEST(LinearRegression, NoisyDecayAgainstClosedForms) {
    std::vector<Extended> x, y;
    for (int i = 0; i < 50; ++i) {
        x.push_back(10.0L * i);
        // The scatter is repeatable: (i * 7) % 5 - 2 runs -2, 0, 2, -1, 1, so the offsets are
        // -0.6, 0, 0.6, -0.3, 0.3 dB and sum to zero over each five points.
        y.push_back(-5 - 0.06L * 10 * i + ((i * 7) % 5 - 2) * 0.3L);
    }
    const Fit f = FitLine(x, y);
    const int n = int(x.size());
    Extended mx = 0, my = 0;
    for (int i = 0; i < n; ++i) mx += x[i] / n, my += y[i] / n;
    Extended sxx = 0, sxy = 0, syy = 0, chi = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    const Extended slope = sxy / sxx, intercept = my - slope * mx;
    for (int i = 0; i < n; ++i) chi += std::pow(y[i] - intercept - slope * x[i], 2);
    const Extended s = std::sqrt(chi / (n - 2));
    EXPECT_NEAR(f.slope, slope, 1e-15);
    EXPECT_NEAR(f.intercept, intercept, 1e-12);
    EXPECT_NEAR(f.chiSquare, chi, 1e-12);
    EXPECT_NEAR(f.sigmaSlope, s / std::sqrt(sxx), 1e-15);
    EXPECT_NEAR(f.sigmaIntercept, s * std::sqrt(1.0L / n + mx * mx / sxx), 1e-12);
    const Extended pearson = sxy / std::sqrt(sxx * syy);
    EXPECT_NEAR(1 - f.chiSquare / syy, pearson * pearson, 1e-12);
}

TEST(LinearRegression, ThreePointsUseSOfOneDegreeOfFreedom) {
    // By hand: the means are 1 and 1/3, sxy = 1/3 - 1/3 = 0, and the residuals -1/3, 2/3, -1/3
    // square to 2/3. N - 2 is 1, so s is sqrt(2/3), and sxx = 2 gives the last divisor.
    const Fit f = FitLine({0, 1, 2}, {0, 1, 0});
    EXPECT_NEAR(f.slope, 0, 1e-18);
    EXPECT_NEAR(f.intercept, 1.0L / 3, 1e-18);
    EXPECT_NEAR(f.chiSquare, 2.0L / 3, 1e-18);
    EXPECT_NEAR(f.sigmaSlope, std::sqrt(2.0L / 3) / std::sqrt(2.0L), 1e-18);
}

// No line is determined: finite results, nothing divided by zero.
TEST(LinearRegression, DegenerateInputsStayFinite) {
    // Slope (9 - 5) / (3 - 1) = 2 and intercept 5 - 2 = 3. N - 2 is 0 here, so the sigmas are
    // expected as 0 and not as 0 / 0.
    const Fit two = FitLine({1, 3}, {5, 9});
    EXPECT_NEAR(two.slope, 2, 1e-18);
    EXPECT_NEAR(two.intercept, 3, 1e-17);
    EXPECT_EQ(two.sigmaSlope, 0);
    EXPECT_EQ(two.sigmaIntercept, 0);

    // Equal x values make sxx zero. The fit falls back to a level line through the mean 12 / 4 =
    // 3, with residual sum 4 + 1 + 0 + 9 = 14.
    const Fit vertical = FitLine({4, 4, 4, 4}, {1, 2, 3, 6});
    EXPECT_EQ(vertical.slope, 0);
    EXPECT_EQ(vertical.intercept, 3);
    EXPECT_EQ(vertical.chiSquare, 14);
    EXPECT_EQ(vertical.sigmaSlope, 0);

    const Fit one = FitLine({7}, {2});
    EXPECT_EQ(one.intercept, 2);
    EXPECT_EQ(one.chiSquare, 0);

    const Fit none = FitLine({}, {});
    EXPECT_EQ(none.intercept, 0);
    EXPECT_EQ(none.slope, 0);
    EXPECT_EQ(none.quality, 1);
}

}  // namespace
}  // namespace velquor
