#pragma once
// Combines two complex bins into a third by an operation code: the plug-ins'
// own table. Codes up to 32768 mean what the host's ComplexOp codes mean;
// from 65536 up the tables differ (here 65536 divides A by a gain in dB,
// 131072 mixes A and B with the weights in C, and 262144..2097152 are added).
//
// Every part that is exactly 0 (of either sign) is replaced by 1e-3200 before
// anything else, so the whole computation needs extended precision (in
// double the guard would itself be 0). Phases are four-quadrant, -pi..pi.
// A, B and C may be the same bin: all inputs, C included, are read before C is
// written. A divisor bin whose parts are both 0 has magnitude 0 (the squares of
// the guard underflow): codes 1, 2, 16 and 16384 then give parts that are not
// finite (infinite, or NaN where a part's factor is 0), as IEEE division does
// and as the host's table does; callers that divide by data check the divisor.
// An unknown code leaves C unchanged.

namespace velquor {

// One spectrum bin as the data banks store it: two 64-bit floats, real then imaginary.
struct ComplexBin {
    double Re;
    double Im;
};

enum ComplexMathCode : int {
    MathDivide = 1,                // A / B
    MathDivideHalf = 2,            // A / B / 2
    MathRotateByB = 4,             // A rotated by the phase of B
    MathRealRatio = 8,             // (A.re / B.re, 0)
    MathPowerRatio = 16,           // (|A|^2 / |B|^2, 0)
    MathMultiply = 32,             // A B
    MathMultiplyQuarter = 64,      // A B / 4
    MathRealProduct = 128,         // (A.re B.re, 0)
    MathPowerProduct = 256,        // (|A|^2 |B|^2, 0)
    MathPower = 512,               // (|A|^2, 0)
    MathOneMinus = 1024,           // (1 - A.re, A.im)
    MathLogPolar = 2048,           // (ln |A| or -1e12, sqrt(phase A + pi))
    MathMean = 4096,               // (A + B) / 2
    MathScaleByRealB = 8192,       // A B.re
    MathReciprocal = 16384,        // 1 / A
    MathGainDb = 32768,            // A 10^(B.re / 20)
    MathAttenuateDb = 65536,       // A / 10^(B.re / 20)
    MathMix = 131072,              // (C.re A.re + C.im B.re, C.re A.im + C.im B.im)
    MathMagnitude = 262144,        // (|A|, 0)
    MathLogReal = 524288,          // (ln A.re, 0)
    MathExpReal = 1048576,         // (exp A.re, 0)
    MathComplexExp = 2097152,      // exp(A)
};

void ComplexMath(const ComplexBin& A, const ComplexBin& B, ComplexBin& C, int Code);

}  // namespace velquor
