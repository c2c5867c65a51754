#include "core/dsp/PolyFit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

namespace velquor {
namespace {

// Least-squares fitted values by modified Gram-Schmidt QR in u = x/1000, a
// well-conditioned route that does not share the normal equations' trouble.
std::vector<long double> ReferenceFit(const int* x, const int* y, int count, int degree) {
    const int m = degree + 1;
    std::vector<std::vector<long double>> q(count, std::vector<long double>(m));
    for (int i = 0; i < count; ++i) {
        long double p = 1;
        for (int j = 0; j < m; ++j, p *= x[i + 1] / 1000.0L) q[i][j] = p;
    }
    std::vector<std::vector<long double>> r(m, std::vector<long double>(m, 0));
    for (int j = 0; j < m; ++j) {
        for (int k = 0; k < j; ++k) {
            long double dot = 0;
            for (int i = 0; i < count; ++i) dot += q[i][k] * q[i][j];
            r[k][j] = dot;
            for (int i = 0; i < count; ++i) q[i][j] -= dot * q[i][k];
        }
        long double norm = 0;
        for (int i = 0; i < count; ++i) norm += q[i][j] * q[i][j];
        r[j][j] = std::sqrt(norm);
        for (int i = 0; i < count; ++i) q[i][j] /= r[j][j];
    }
    std::vector<long double> c(m);
    for (int j = m - 1; j >= 0; --j) {
        long double s = 0;
        for (int i = 0; i < count; ++i) s += q[i][j] * y[i + 1];
        for (int k = j + 1; k < m; ++k) s -= r[j][k] * c[k];
        c[j] = s / r[j][j];
    }
    std::vector<long double> fit(count);
    for (int i = 0; i < count; ++i) {
        long double p = 0;
        for (int j = degree; j >= 0; --j) p = p * (x[i + 1] / 1000.0L) + c[j];
        fit[i] = p;
    }
    return fit;
}

TEST(PolyFit, RecoversAnExactPolynomial) {
    int x[16] = {}, y[16] = {};
    for (int i = 1; i <= 15; ++i) {
        x[i] = i;
        y[i] = 5 - 3 * i + 2 * i * i;
    }
    double c[3] = {};
    ASSERT_FALSE(PolyFit(x, y, 15, 2, c));
    EXPECT_NEAR(c[0], 5.0, 1e-9);
    EXPECT_NEAR(c[1], -3.0, 1e-9);
    EXPECT_NEAR(c[2], 2.0, 1e-10);
}

// Frequencies in Hz make the normal equations nearly singular from degree 6
// up; in extended precision the fit still agrees with the QR reference
// (double arithmetic is off by about 1e-8 dB at degree 6 and 1e-6 at 8).
TEST(PolyFit, HighDegreesWithFrequenciesInHertz) {
    int x[16] = {}, y[16] = {};
    for (int i = 1; i <= 15; ++i) {
        x[i] = 1000 * i + (i * 37) % 100;
        y[i] = static_cast<int>(std::lround(10 * std::sin(i * 0.7) + i * 0.3));
    }
    for (int degree : {2, 4, 6, 8}) {
        double c[9] = {};
        ASSERT_FALSE(PolyFit(x, y, 15, degree, c)) << degree;
        const auto reference = ReferenceFit(x, y, 15, degree);
        for (int i = 1; i <= 15; ++i) {
            long double p = 0;
            for (int j = degree; j >= 0; --j) p = p * x[i] + c[j];
            EXPECT_NEAR(static_cast<double>(p), static_cast<double>(reference[i - 1]), 1e-9)
                << "degree " << degree << " point " << i;
        }
    }
}

// A polynomial of degree d needs d + 1 distinct abscissae: with fewer the
// normal equations are singular, and in exact arithmetic the elimination
// meets a zero pivot. Rounding leaves a tiny pivot instead, whose quotient is
// noise of thousands of dB; the fit must fail, not hand that noise on.
TEST(PolyFit, TooFewDistinctPointsForTheDegreeFail) {
    const int freqs[16] = {0, 50, 100, 200, 400, 800, 1000, 2000, 4000, 6000, 8000, 10000, 12500, 15000, 20000, 22000};
    const int gains[16] = {0, 0, 0, 0, 1, 2, 3, 3, 2, 1, 0, -1, -2, -3, -4, -5};
    int doubled[16];
    std::copy(freqs, freqs + 16, doubled);
    doubled[7] = doubled[6];  // two points at 1000 Hz: 14 distinct frequencies
    struct Case {
        const int* x;
        int degree;
        bool fails;
    };
    for (const Case& c : {Case{freqs, 14, false}, Case{freqs, 15, true}, Case{freqs, 16, true}, Case{freqs, 39, true},
                          Case{doubled, 13, false}, Case{doubled, 14, true}}) {
        double coefs[40];
        std::fill(std::begin(coefs), std::end(coefs), 7.0);
        EXPECT_EQ(PolyFit(std::span<const int>(c.x, 16), gains, 15, c.degree, coefs), c.fails) << "degree " << c.degree;
        if (!c.fails) continue;
        for (double v : coefs) ASSERT_EQ(v, 7.0) << "degree " << c.degree;
    }
}

TEST(PolyFit, FailuresLeaveTheCoefficients) {
    const int zeros[16] = {};
    int gains[16] = {};
    for (int i = 1; i <= 15; ++i) gains[i] = i;
    double c[5] = {7, 7, 7, 7, 7};
    EXPECT_TRUE(PolyFit(zeros, gains, 15, 4, c));  // all points at 0 Hz: a zero pivot
    EXPECT_TRUE(PolyFit(gains, gains, 15, -1, c));
    EXPECT_TRUE(PolyFit(gains, gains, 15, MaxPolyFitDegree + 1, c));
    EXPECT_TRUE(PolyFit(gains, gains, 15, 5, c));   // Coefs holds only 5 values
    EXPECT_TRUE(PolyFit(gains, gains, 16, 2, c));   // points 1..16 need 17 elements
    for (double v : c) EXPECT_EQ(v, 7.0);
}

}  // namespace
}  // namespace velquor
