#include "core/dsp/ComplexOp.h"

#include <cmath>

namespace velquor {

namespace {

// Extended-precision working copy of one operand; adding +0 turns -0 into +0.
struct Operand {
    Extended re, im;
    explicit Operand(const ComplexValue& v) : re(v.Re + 0.0L), im(v.Im + 0.0L) {}
    Extended Norm() const { return re * re + im * im; }
};

void Store(ComplexValue& c, Extended re, Extended im) {
    c.Re = static_cast<double>(re);
    c.Im = static_cast<double>(im);
}

void StoreProduct(ComplexValue& c, const Operand& a, const Operand& b, Extended factor) {
    Store(c, (a.re * b.re - a.im * b.im) * factor, (a.re * b.im + a.im * b.re) * factor);
}

void StoreQuotient(ComplexValue& c, const Operand& a, const Operand& b, Extended factor) {
    const Extended d = b.Norm();
    Store(c, (a.re * b.re + a.im * b.im) / d * factor, (a.im * b.re - a.re * b.im) / d * factor);
}

}  // namespace

Extended GainFactorDb(Extended db) { return PowerOf(10.0L, db / 2.0L / 10.0L); }

void ScaleComplex(ComplexValue& v, Extended factor) {
    v.Re = static_cast<double>(v.Re * factor);
    v.Im = static_cast<double>(v.Im * factor);
}

void ComplexOp(const ComplexValue& A, const ComplexValue& B, ComplexValue& C, int Code) {
    const Operand a(A), b(B), c(C);
    switch (Code) {
        case OpDivide: StoreQuotient(C, a, b, 1.0L); break;
        case OpDivideHalf: StoreQuotient(C, a, b, 0.5L); break;
        case OpRotateByB: {
            const Extended m = std::sqrt(b.Norm());
            const Extended cosB = m > 0 ? b.re / m : 1.0L, sinB = m > 0 ? b.im / m : 0.0L;
            Store(C, a.re * cosB - a.im * sinB, a.re * sinB + a.im * cosB);
            break;
        }
        case OpRealRatio: Store(C, a.re / b.re, 0.0L); break;
        case OpPowerRatio: Store(C, a.Norm() / b.Norm(), 0.0L); break;
        case OpMultiply: StoreProduct(C, a, b, 1.0L); break;
        case OpMultiplyQuarter: StoreProduct(C, a, b, 0.25L); break;
        case OpRealProduct: Store(C, a.re * b.re, 0.0L); break;
        case OpPowerProduct: Store(C, a.Norm() * b.Norm(), 0.0L); break;
        case OpPower: Store(C, a.Norm(), 0.0L); break;
        case OpOneMinus: Store(C, 1.0L - a.re, a.im); break;
        case OpLogPolar: {
            constexpr Extended pi = 3.141592653589793238462643383279502884L;
            const Extended m = std::sqrt(a.Norm());
            Store(C, m > 0 ? std::log(m) : -1e12L, std::sqrt(PhaseAngle(a.re, a.im) + pi));
            break;
        }
        case OpMean: Store(C, (a.re + b.re) / 2.0L, (a.im + b.im) / 2.0L); break;
        case OpScaleByRealB: Store(C, a.re * b.re, a.im * b.re); break;
        case OpReciprocal: {
            const Extended d = a.Norm();
            Store(C, a.re / d, -a.im / d);
            break;
        }
        case OpGainDb: {
            const Extended g = GainFactorDb(b.re);
            Store(C, a.re * g, a.im * g);
            break;
        }
        case OpSetReal: Store(C, b.re, 0.0L); break;
        case OpAttenuateDb: {
            const Extended g = GainFactorDb(b.re);
            Store(C, a.re / g, a.im / g);
            break;
        }
        case OpMix: Store(C, a.re * c.re + b.re * c.im, a.im * c.re + b.im * c.im); break;
        default: break;
    }
}

}  // namespace velquor
