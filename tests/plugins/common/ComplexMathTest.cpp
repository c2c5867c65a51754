#include "plugins/common/ComplexMath.h"

#include <cmath>
#include <complex>

#include <gtest/gtest.h>

namespace velquor {
namespace {

using Cx = std::complex<long double>;

ComplexBin Apply(ComplexBin a, ComplexBin b, ComplexBin c, int code) {
    ComplexMath(a, b, c, code);
    return c;
}

struct Example {
    int code;
    ComplexBin a, b, c, expected;
    double tolerance;
};

TEST(ComplexMath, ExamplesOfTheTable) {
    const Example examples[] = {
        {MathDivide, {2, 0}, {1, 0}, {0, 0}, {2, 0}, 1e-300},
        {MathMean, {1, 3}, {3, 5}, {0, 0}, {2, 4}, 0},
        {MathScaleByRealB, {1, 1}, {2, 7}, {0, 0}, {2, 2}, 1e-15},
        {MathOneMinus, {0.25, 0}, {0, 0}, {0, 0}, {0.75, 0}, 0},
        {MathMix, {1, 2}, {3, -4}, {0.5, 0.5}, {2, -1}, 0},
        {MathRotateByB, {1, 0}, {0, 1}, {0, 0}, {0, 1}, 1e-18},
        {MathLogReal, {0, 5}, {0, 0}, {0, 0}, {-7368.3, 0}, 0.05},
    };
    for (const Example& e : examples) {
        const ComplexBin c = Apply(e.a, e.b, e.c, e.code);
        EXPECT_NEAR(c.Re, e.expected.Re, e.tolerance) << "code " << e.code;
        EXPECT_NEAR(c.Im, e.expected.Im, e.tolerance) << "code " << e.code;
    }
    // 1 - A keeps the imaginary part's guard out of the stored result.
    EXPECT_EQ(Apply({0.25, 0}, {0, 0}, {0, 0}, MathOneMinus).Im, 0.0);
    // ln of a zero real part is ln 1e-3200, which only extended precision holds.
    EXPECT_NEAR(Apply({0, 0}, {0, 0}, {0, 0}, MathLogReal).Re, -3200 * std::log(10.0L), 1e-9);
}

// Codes with a closed complex form, against std::complex<long double> on a
// spread of bins (all four quadrants, mixed magnitudes).
TEST(ComplexMath, AgreesWithStdComplex) {
    struct Case {
        int code;
        Cx (*expected)(Cx a, Cx b);
    };
    const Case cases[] = {
        {MathDivide, [](Cx a, Cx b) { return a / b; }},
        {MathDivideHalf, [](Cx a, Cx b) { return a / b / 2.0L; }},
        {MathMultiply, [](Cx a, Cx b) { return a * b; }},
        {MathMultiplyQuarter, [](Cx a, Cx b) { return a * b / 4.0L; }},
        {MathReciprocal, [](Cx a, Cx) { return 1.0L / a; }},
        {MathComplexExp, [](Cx a, Cx) { return std::exp(a); }},
        {MathRotateByB, [](Cx a, Cx b) { return a * b / std::abs(b); }},
        {MathGainDb, [](Cx a, Cx b) { return a * std::pow(10.0L, b.real() / 20); }},
        {MathAttenuateDb, [](Cx a, Cx b) { return a / std::pow(10.0L, b.real() / 20); }},
        {MathMagnitude, [](Cx a, Cx) { return Cx(std::abs(a), 0); }},
        {MathPowerRatio, [](Cx a, Cx b) { return Cx(std::norm(a) / std::norm(b), 0); }},
        {MathPowerProduct, [](Cx a, Cx b) { return Cx(std::norm(a) * std::norm(b), 0); }},
        {MathExpReal, [](Cx a, Cx) { return Cx(std::exp(a.real()), 0); }},
    };
    const ComplexBin bins[] = {{3, -4}, {-2, 1.5}, {-0.125, -7}, {1e-3, 2e3}, {5.5, 0.25}, {-1, 1e-9}};
    for (const Case& k : cases) {
        for (const ComplexBin& a : bins) {
            for (const ComplexBin& b : bins) {
                const ComplexBin c = Apply(a, b, {0, 0}, k.code);
                const Cx want = k.expected({a.Re, a.Im}, {b.Re, b.Im});
                const long double tolerance = 1e-15L * std::abs(want);
                EXPECT_NEAR(c.Re, want.real(), tolerance) << "code " << k.code << " a " << a.Re << "," << a.Im;
                EXPECT_NEAR(c.Im, want.imag(), tolerance) << "code " << k.code << " b " << b.Re << "," << b.Im;
            }
        }
    }
}

// From 65536 up the plug-ins' table is its own (the host's 65536 sets (B.re, 0)
// and 131072 attenuates): here 65536 attenuates by B.re dB and 131072 mixes.
TEST(ComplexMath, UpperCodesDifferFromTheHostTable) {
    const ComplexBin a{2, -6}, b{20, 3};
    const ComplexBin attenuated = Apply(a, b, {0, 0}, 65536);
    EXPECT_NEAR(attenuated.Re, 0.2, 1e-16);
    EXPECT_NEAR(attenuated.Im, -0.6, 1e-16);
    const ComplexBin mixed = Apply(a, b, {0.25, 2}, 131072);
    EXPECT_DOUBLE_EQ(mixed.Re, 0.25 * 2 + 2 * 20);
    EXPECT_DOUBLE_EQ(mixed.Im, 0.25 * -6 + 2 * 3);
    const ComplexBin magnitude = Apply({-3, 4}, b, {9, 9}, 262144);
    EXPECT_DOUBLE_EQ(magnitude.Re, 5);
    EXPECT_EQ(magnitude.Im, 0);
}

TEST(ComplexMath, LogPolarAndZeroBins) {
    const ComplexBin log = Apply({0, -2}, {0, 0}, {0, 0}, MathLogPolar);
    EXPECT_NEAR(log.Re, std::log(2.0), 1e-15);
    EXPECT_NEAR(log.Im, std::sqrt(M_PI / 2), 1e-15);
    // A zero bin has magnitude 0 once guarded: ln takes its -1e12 branch, and
    // a division by it is not finite (the host's table does the same).
    EXPECT_EQ(Apply({0, 0}, {0, 0}, {0, 0}, MathLogPolar).Re, -1e12);
    EXPECT_TRUE(std::isinf(Apply({1, 1}, {0, -0.0}, {0, 0}, MathDivide).Re));
    EXPECT_FALSE(std::isfinite(Apply({0, 0}, {1, 1}, {0, 0}, MathReciprocal).Re));
    // The ratio of real parts never divides by 0: 0 / 0 is 1e-3200 / 1e-3200.
    EXPECT_EQ(Apply({0, 7}, {0, 3}, {0, 0}, MathRealRatio).Re, 1);
    EXPECT_TRUE(std::isinf(Apply({1, 0}, {0, 0}, {0, 0}, MathRealRatio).Re));  // 1 / 1e-3200 overflows a double
}

// A, B and C may be one bin: every input is read before C is written.
TEST(ComplexMath, InputsMayAliasTheResult) {
    ComplexBin x{3, -4};
    ComplexMath(x, x, x, MathMultiply);  // (3 - 4i)^2
    EXPECT_DOUBLE_EQ(x.Re, -7);
    EXPECT_DOUBLE_EQ(x.Im, -24);

    ComplexBin a{1, 2}, c{0.5, 0.5};
    ComplexMath(a, c, c, MathMix);  // C is weights and second operand at once
    EXPECT_DOUBLE_EQ(c.Re, 0.5 * 1 + 0.5 * 0.5);
    EXPECT_DOUBLE_EQ(c.Im, 0.5 * 2 + 0.5 * 0.5);

    ComplexBin r{0, 2};
    ComplexMath(r, {1, 1}, r, MathRotateByB);  // both parts from A before the rotation
    EXPECT_NEAR(r.Re, -std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(r.Im, std::sqrt(2.0), 1e-15);
}

TEST(ComplexMath, UnknownCodeLeavesTheResult) {
    EXPECT_EQ(Apply({1, 2}, {3, 4}, {5, 6}, 3).Re, 5);
    EXPECT_EQ(Apply({1, 2}, {3, 4}, {5, 6}, 1 << 22).Im, 6);
}

}  // namespace
}  // namespace velquor
