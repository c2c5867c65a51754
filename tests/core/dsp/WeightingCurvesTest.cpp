/*
 * Checks the A, B, C, U and AU weighting levels in dB against an independent calculation, against
 * rounded known values and against a table, then checks the lookup by type code and the mapping of
 * a frequency to a pixel. Reference builds its levels from the Raw functions through Db and Snap,
 * while Computed collects the output of WeightingCurves in the same Levels struct, so the tests
 * can compare field by field. Snapping turns tiny levels into exactly 0, which is why several
 * expectations use exact equality.
 */
#include "core/dsp/WeightingCurves.h"

#include <cmath>
#include <complex>

#include <gtest/gtest.h>

namespace velquor {
namespace {

using Cx = std::complex<long double>;

// The curves written from their poles, normalised by evaluating at 1 kHz
// (not by the constants of the implementation), before snapping.
long double RawA(long double f) {
    const long double f2 = f * f;
    return 12200.0L * 12200.0L * f2 * f2 /
           ((f2 + 20.6L * 20.6L) * (f2 + 12200.0L * 12200.0L) * std::sqrt(f2 + 107.7L * 107.7L) *
            std::sqrt(f2 + 737.9L * 737.9L));
}
// The absolute gain matters here, because Reference adds a fixed 0.17 dB to B instead of dividing
// by the value at 1 kHz. The factor 12200 squared cancels out of the other curves' ratios but not
// out of this one.
long double RawB(long double f) {
    const long double f2 = f * f;
    return 12200.0L * 12200.0L * f2 * f /
           ((f2 + 20.6L * 20.6L) * (f2 + 12200.0L * 12200.0L) * std::sqrt(f2 + 158.5L * 158.5L));
}
long double RawC(long double f) {
    const long double f2 = f * f;
    return 12200.0L * 12200.0L * f2 / ((f2 + 20.6L * 20.6L) * (f2 + 12200.0L * 12200.0L));
}
// Each product of two std::abs calls takes the distances from +f and -f to one complex pole, so
// the gain is the same for both signs of f.
long double RawU(long double f) {
    const long double f2 = f * f;
    const Cx p1(8800.0L, 7850.0L), p2(12150.0L, 2900.0L);
    return 12200.0L * 12200.0L / (f2 + 12200.0L * 12200.0L) / (std::abs(f - p1) * std::abs(-f - p1)) /
           (std::abs(f - p2) * std::abs(-f - p2));
}
long double Db(long double ratio) { return 20.0L * std::log10(ratio); }
long double Snap(long double v, long double band) { return std::fabs(v) < band ? 0.0L : v; }

struct Levels {
    long double a, b, c, u, au;
};

Levels Reference(long double f) {
    Levels l;
    l.a = Snap(Db(RawA(f) / RawA(1000)), 0.0001L);
    l.b = Snap(Db(RawB(f)) + 0.17L, 0.0001L);
    l.c = Snap(Db(RawC(f) / RawC(1000)), 0.0001L);
    l.u = Snap(Db(RawU(f) / RawU(1000)), 0.1L);
    // Adds the levels after they were snapped, so wherever U became 0, AU equals A.
    l.au = Snap(l.a + l.u, 0.0001L);
    return l;
}

Levels Computed(long double f) {
    Levels l;
    WeightingCurves(f, l.a, l.b, l.c, l.u, l.au);
    return l;
}

TEST(WeightingCurves, LevelsAsTheFormulasGive) {
    for (long double f : {20.0L, 63.0L, 100.0L, 1000.0L, 10500.0L, 20000.0L}) {
        const Levels got = Computed(f), want = Reference(f);
        // The program's Log10 uses a 10-digit factor: a few 1e-9 dB at these levels.
        EXPECT_NEAR(static_cast<double>(got.a), static_cast<double>(want.a), 1e-7) << f << " Hz";
        EXPECT_NEAR(static_cast<double>(got.b), static_cast<double>(want.b), 1e-7) << f << " Hz";
        EXPECT_NEAR(static_cast<double>(got.c), static_cast<double>(want.c), 1e-7) << f << " Hz";
        EXPECT_NEAR(static_cast<double>(got.u), static_cast<double>(want.u), 1e-7) << f << " Hz";
        EXPECT_NEAR(static_cast<double>(got.au), static_cast<double>(want.au), 1e-7) << f << " Hz";
    }
}

TEST(WeightingCurves, KnownLevels) {
    Levels at1k = Computed(1000);
    EXPECT_EQ(at1k.a, 0.0L);
    EXPECT_EQ(at1k.c, 0.0L);
    EXPECT_EQ(at1k.u, 0.0L);
    EXPECT_EQ(at1k.au, 0.0L);
    EXPECT_NEAR(static_cast<double>(at1k.b), 0.0004, 0.00005);  // outside its snapping band

    const Levels at100 = Computed(100);
    EXPECT_NEAR(static_cast<double>(at100.a), -19.1, 0.05);
    EXPECT_NEAR(static_cast<double>(at100.b), -5.6, 0.05);
    EXPECT_NEAR(static_cast<double>(at100.c), -0.3, 0.05);
    EXPECT_EQ(at100.u, 0.0L);

    const Levels at20k = Computed(20000);
    EXPECT_NEAR(static_cast<double>(at20k.a), -9.3, 0.05);
    EXPECT_NEAR(static_cast<double>(at20k.c), -11.3, 0.05);
    EXPECT_NEAR(static_cast<double>(at20k.u), -25.5, 0.05);
    EXPECT_NEAR(static_cast<double>(at20k.au), -34.8, 0.05);
    EXPECT_EQ(at20k.au, at20k.a + at20k.u);

    EXPECT_NEAR(static_cast<double>(Computed(10500).u), -0.2, 0.05);
    // Steps by 1 % through the range where U must stay snapped to exactly 0. At 10500 Hz it has
    // already left the band.
    for (long double f = 10; f <= 10200; f *= 1.01L) EXPECT_EQ(Computed(f).u, 0.0L) << f << " Hz";
}

// IEC 61672-1 nominal levels, at the exact base-10 frequencies 1000 x 10^(n/10).
TEST(WeightingCurves, AAndCFollowTheStandardTable) {
    struct Row {
        int n;  // band index relative to 1 kHz
        double a, c;
    };
    const Row table[] = {
        {-17, -50.5, -6.2}, {-16, -44.7, -4.4}, {-15, -39.4, -3.0}, {-14, -34.6, -2.0}, {-13, -30.2, -1.3},
        {-12, -26.2, -0.8}, {-11, -22.5, -0.5}, {-10, -19.1, -0.3}, {-9, -16.1, -0.2},  {-8, -13.4, -0.1},
        {-7, -10.9, 0.0},   {-6, -8.6, 0.0},    {-5, -6.6, 0.0},    {-4, -4.8, 0.0},    {-3, -3.2, 0.0},
        {-2, -1.9, 0.0},    {-1, -0.8, 0.0},    {0, 0.0, 0.0},      {1, 0.6, 0.0},      {2, 1.0, -0.1},
        {3, 1.2, -0.2},     {4, 1.3, -0.3},     {5, 1.2, -0.5},     {6, 1.0, -0.8},     {7, 0.5, -1.3},
        {8, -0.1, -2.0},    {9, -1.1, -3.0},    {10, -2.5, -4.4},   {11, -4.3, -6.2},   {12, -6.6, -8.5},
    };
    for (const Row& row : table) {
        // Dividing by 10.0L keeps the fraction: n = -17 gives 1000 x 10^-1.7 = 19.95 Hz, where
        // integer division would give 100 Hz.
        const long double f = 1000.0L * std::pow(10.0L, row.n / 10.0L);
        const Levels l = Computed(f);
        // The table is rounded to 0.1 dB, so up to 0.05 dB of this tolerance is used up by
        // rounding.
        EXPECT_NEAR(static_cast<double>(l.a), row.a, 0.2) << static_cast<double>(f) << " Hz";
        EXPECT_NEAR(static_cast<double>(l.c), row.c, 0.2) << static_cast<double>(f) << " Hz";
    }
}

TEST(WeightingCurves, LevelByTypeCode) {
    const Levels l = Computed(250);
    EXPECT_EQ(WeightingLevel(WeightFlat, 250), 0.0L);
    EXPECT_EQ(WeightingLevel(WeightA, 250), l.a);
    EXPECT_EQ(WeightingLevel(WeightB, 250), l.b);
    EXPECT_EQ(WeightingLevel(WeightC, 250), l.c);
    EXPECT_EQ(WeightingLevel(WeightU, 250), l.u);
    EXPECT_EQ(WeightingLevel(WeightAU, 250), l.au);
    // Codes 6 and -1 must give 0 dB, as WeightFlat does.
    EXPECT_EQ(WeightingLevel(6, 250), 0.0L);
    EXPECT_EQ(WeightingLevel(-1, 250), 0.0L);
}

TEST(WeightFreqToX, LogarithmicAxis) {
    // The ends of the range map to 0 and to the full width, so the result can equal the width. In
    // between it is rounded, not truncated: 178.9 gives 179.
    EXPECT_EQ(WeightFreqToX(356, 20, 48000, 48000), 356);
    EXPECT_EQ(WeightFreqToX(356, 20, 48000, 20), 0);
    EXPECT_EQ(WeightFreqToX(356, 20, 48000, 1000), 179);  // (3 - 1.30105) / (4.68124 - 1.30105) x 356 = 178.9
    EXPECT_EQ(WeightFreqToX(356, 20, 48000, 64), 53);     // 0.5051 / 3.3802 x 356 = 53.2
    EXPECT_EQ(WeightFreqToX(100, 0, 1000, 1), 50);        // Min 0 works through the 0.001: (0 + 3) / (3 + 3) x 100
}

}  // namespace
}  // namespace velquor
