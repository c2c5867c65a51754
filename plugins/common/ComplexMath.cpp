/*
 * Combines two complex bins by an operation code and stores the result in a third. Zero parts are
 * first replaced by a tiny guard and the bins put into polar form, all in extended precision; the
 * chosen case then sets a real and an imaginary part, which are narrowed to double at the end.
 */
#include "plugins/common/ComplexMath.h"

#include <cmath>
#include <limits>

#include "platform/Extended.h"

namespace velquor {

namespace {

// Stops the build where Extended is no wider than double, since the guard would then round to 0.
static_assert(std::numeric_limits<Extended>::min_exponent10 < -3200, "the zero guard needs the x87 extended range");

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
constexpr Extended ZeroGuard = 1e-3200L;

// Negative zero compares equal to 0 too, so it also becomes the positive guard.
Extended Guarded(double part) { return part == 0 ? ZeroGuard : Extended(part); }

// Polar form of a guarded bin. No part is 0, so atan2 is the program's phase
// function here (which only differs for a real part of exactly 0). The
// magnitude is the plain root of the squares: both guards square to 0.
struct Polar {
    Extended re, im, magnitude, phase;
    Polar(Extended r, Extended i) : re(r), im(i), magnitude(std::sqrt(r * r + i * i)), phase(std::atan2(i, r)) {}
};

// 10^(db / 20).
Extended DbFactor(Extended db) { return std::exp(db / 20 * std::log(Extended(10))); }

}  // namespace

// Everything is read into locals before C is written, so C may be the same bin as A or B. Cases
// that set only re leave an imaginary part of 0.
void ComplexMath(const ComplexBin& A, const ComplexBin& B, ComplexBin& C, int Code) {
    const Polar a(Guarded(A.Re), Guarded(A.Im));
    const Polar b(Guarded(B.Re), Guarded(B.Im));
    const Extended cRe = Guarded(C.Re), cIm = Guarded(C.Im);

    Extended re = 0, im = 0;
    switch (Code) {
        case MathDivide:
        case MathDivideHalf: {
            const Extended m = a.magnitude / b.magnitude * (Code == MathDivideHalf ? 0.5L : 1.0L);
            re = m * std::cos(a.phase - b.phase);
            im = m * std::sin(a.phase - b.phase);
            break;
        }
        // Adds B's phase to A's by the angle sum formulas; B's magnitude plays no part. A = 2 and
        // B = 3i give 2i.
        case MathRotateByB: {
            const Extended ca = std::cos(a.phase), sa = std::sin(a.phase);
            const Extended cb = std::cos(b.phase), sb = std::sin(b.phase);
            re = a.magnitude * ca * cb - a.magnitude * sa * sb;
            im = a.magnitude * ca * sb + a.magnitude * sa * cb;
            break;
        }
        case MathRealRatio: re = a.re / b.re; break;
        case MathPowerRatio: re = a.magnitude * a.magnitude / (b.magnitude * b.magnitude); break;
        case MathMultiply:
        case MathMultiplyQuarter: {
            const Extended m = a.magnitude * b.magnitude * (Code == MathMultiplyQuarter ? 0.25L : 1.0L);
            re = m * std::cos(a.phase + b.phase);
            im = m * std::sin(a.phase + b.phase);
            break;
        }
        case MathRealProduct: re = a.re * b.re; break;
        case MathPowerProduct: re = a.magnitude * a.magnitude * b.magnitude * b.magnitude; break;
        case MathPower: re = a.magnitude * a.magnitude; break;
        case MathOneMinus:
            re = 1 - a.re;
            im = a.im;
            break;
        case MathLogPolar:
            // A bin of two zeros has magnitude 0, which gets a finite floor in place of log(0).
            re = a.magnitude > 0 ? std::log(a.magnitude) : -1e12L;
            // The phase is at least -Pi, so the shift keeps the root's argument from going
            // negative.
            im = std::sqrt(a.phase + Pi);
            break;
        case MathMean:
            re = (a.re + b.re) / 2;
            im = (a.im + b.im) / 2;
            break;
        case MathScaleByRealB:
            re = a.magnitude * b.re * std::cos(a.phase);
            im = a.magnitude * b.re * std::sin(a.phase);
            break;
        case MathReciprocal:
            re = std::cos(-a.phase) / a.magnitude;
            im = std::sin(-a.phase) / a.magnitude;
            break;
        case MathGainDb:
        case MathAttenuateDb: {
            // B's real part is in decibels: 20 multiplies A by 10 as a gain and divides it by 10
            // as an attenuation.
            const Extended g = Code == MathGainDb ? DbFactor(b.re) : 1 / DbFactor(b.re);
            re = g * a.magnitude * std::cos(a.phase);
            im = g * a.magnitude * std::sin(a.phase);
            break;
        }
        // The old C supplies the weights, real part for A and imaginary part for B. A = (1, 2), B
        // = (3, 4) and C = (0.5, 0.25) give (1.25, 2).
        case MathMix:
            re = cRe * a.re + cIm * b.re;
            im = cRe * a.im + cIm * b.im;
            break;
        case MathMagnitude: re = a.magnitude; break;
        // For a real part of 0 the guard gives about -7368.3 instead of minus infinity.
        case MathLogReal: re = std::log(a.re); break;
        case MathExpReal: re = std::exp(a.re); break;
        case MathComplexExp:
            re = std::exp(a.re) * std::cos(a.im);
            im = std::exp(a.re) * std::sin(a.im);
            break;
        // Returns past the store, so an unknown code leaves C as it was.
        default: return;
    }
    C.Re = static_cast<double>(re);
    C.Im = static_cast<double>(im);
}

}  // namespace velquor
