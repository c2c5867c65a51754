#include "core/dsp/ComplexOp.h"

#include <cmath>
#include <complex>

#include <gtest/gtest.h>

namespace velquor {
namespace {

using Cx = std::complex<long double>;
constexpr long double kPi = 3.141592653589793238462643383279502884L;

Cx ToCx(const ComplexValue& v) { return {v.Re, v.Im}; }

ComplexValue Apply(ComplexValue a, ComplexValue b, ComplexValue c, int code) {
    ComplexOp(a, b, c, code);
    return c;
}

struct OpCase {
    int code;
    const char* name;
    Cx (*expected)(Cx a, Cx b, Cx c);
};

TEST(ComplexOp, EveryCodeOfTheTable) {
    const ComplexValue a{3.0, -4.0}, b{-2.0, 1.5}, c{0.25, 0.75};
    const OpCase cases[] = {
        {OpDivide, "A/B", [](Cx a, Cx b, Cx) { return a / b; }},
        {OpDivideHalf, "A/(2B)", [](Cx a, Cx b, Cx) { return a / (2.0L * b); }},
        {OpRotateByB, "rotate", [](Cx a, Cx b, Cx) { return a * b / std::abs(b); }},
        {OpRealRatio, "re ratio", [](Cx a, Cx b, Cx) { return Cx(a.real() / b.real(), 0); }},
        {OpPowerRatio, "power ratio", [](Cx a, Cx b, Cx) { return Cx(std::norm(a) / std::norm(b), 0); }},
        {OpMultiply, "A B", [](Cx a, Cx b, Cx) { return a * b; }},
        {OpMultiplyQuarter, "A B/4", [](Cx a, Cx b, Cx) { return a * b / 4.0L; }},
        {OpRealProduct, "re product", [](Cx a, Cx b, Cx) { return Cx(a.real() * b.real(), 0); }},
        {OpPowerProduct, "power product", [](Cx a, Cx b, Cx) { return Cx(std::norm(a) * std::norm(b), 0); }},
        {OpPower, "power", [](Cx a, Cx, Cx) { return Cx(std::norm(a), 0); }},
        {OpOneMinus, "1 - re", [](Cx a, Cx, Cx) { return Cx(1 - a.real(), a.imag()); }},
        {OpLogPolar, "log polar",
         [](Cx a, Cx, Cx) { return Cx(std::log(std::abs(a)), std::sqrt(std::arg(a) + kPi)); }},
        {OpMean, "mean", [](Cx a, Cx b, Cx) { return (a + b) / 2.0L; }},
        {OpScaleByRealB, "A B.re", [](Cx a, Cx b, Cx) { return a * b.real(); }},
        {OpReciprocal, "1/A", [](Cx a, Cx, Cx) { return 1.0L / a; }},
        {OpGainDb, "gain dB", [](Cx a, Cx b, Cx) { return a * std::pow(10.0L, b.real() / 20); }},
        {OpSetReal, "set re", [](Cx, Cx b, Cx) { return Cx(b.real(), 0); }},
        {OpAttenuateDb, "attenuate dB", [](Cx a, Cx b, Cx) { return a / std::pow(10.0L, b.real() / 20); }},
        {OpMix, "mix", [](Cx a, Cx b, Cx c) { return a * c.real() + b * c.imag(); }},
    };
    for (const OpCase& op : cases) {
        const Cx want = op.expected(ToCx(a), ToCx(b), ToCx(c));
        const Cx got = ToCx(Apply(a, b, c, op.code));
        EXPECT_LT(std::abs(got - want), 1e-14L * std::max(1.0L, std::abs(want))) << op.name;
    }
}

TEST(ComplexOp, GainKeepsThePhase) {
    const ComplexValue r = Apply({1.0, 2.0}, {20.0, 0.0}, {}, OpGainDb);
    EXPECT_NEAR(r.Re, 10.0, 1e-14);
    EXPECT_NEAR(r.Im, 20.0, 1e-14);
    const ComplexValue zero = Apply({0.0, 0.0}, {20.0, 0.0}, {}, OpGainDb);
    EXPECT_EQ(zero.Re, 0.0);
    EXPECT_EQ(zero.Im, 0.0);
}

TEST(ComplexOp, MixIsTheRunningMeanStep) {
    // new/(n+1) + old n/(n+1) with n = 3; C carries the two weights in and the result out.
    const ComplexValue fresh{8.0, -4.0}, average{4.0, 4.0};
    ComplexValue out{1.0 / 4.0, 3.0 / 4.0};
    ComplexOp(fresh, average, out, OpMix);
    EXPECT_NEAR(out.Re, 5.0, 1e-15);
    EXPECT_NEAR(out.Im, 2.0, 1e-15);
}

TEST(ComplexOp, ZeroPartsOfEitherSignAndZeroMagnitude) {
    const ComplexValue log0 = Apply({-0.0, -0.0}, {}, {}, OpLogPolar);
    EXPECT_EQ(log0.Re, -1e12);
    EXPECT_NEAR(log0.Im, std::sqrt(M_PI), 1e-15);  // phase of 0 is 0

    const ComplexValue unrotated = Apply({3.0, -4.0}, {0.0, 0.0}, {}, OpRotateByB);
    EXPECT_EQ(unrotated.Re, 3.0);
    EXPECT_EQ(unrotated.Im, -4.0);

    const ComplexValue product = Apply({-0.0, 2.0}, {3.0, -0.0}, {}, OpMultiply);
    EXPECT_EQ(product.Re, 0.0);
    EXPECT_FALSE(std::signbit(product.Re));
    EXPECT_EQ(product.Im, 6.0);
}

TEST(ComplexOp, OperandsMayBeTheSameElement) {
    ComplexValue x{3.0, 4.0};
    ComplexOp(x, x, x, OpDivide);
    EXPECT_NEAR(x.Re, 1.0, 1e-15);
    EXPECT_NEAR(x.Im, 0.0, 1e-15);
    ComplexValue y{1.0, 1.0};
    ComplexOp(y, y, y, OpMultiply);  // (1 + i)^2 = 2i
    EXPECT_NEAR(y.Re, 0.0, 1e-15);
    EXPECT_NEAR(y.Im, 2.0, 1e-15);
}

TEST(ComplexOp, UnknownCodeLeavesCUnchanged) {
    for (int code : {0, 3, 0x80000, -1}) {
        const ComplexValue r = Apply({1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}, code);
        EXPECT_EQ(r.Re, 5.0) << code;
        EXPECT_EQ(r.Im, 6.0) << code;
    }
}

}  // namespace
}  // namespace velquor
