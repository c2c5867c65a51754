#pragma once
// Bin-by-bin complex arithmetic on data-bank elements, chosen by a code.
//
// C := op(A, B) for the codes below (C is also an input for OpMix). A, B and C
// may be the same element. Zero parts of either sign count as +0. Phases are
// PhaseAngle's (a zero real part counts as 1e-20). Results that the table
// defines in polar form (magnitude and angle) are computed from the parts,
// which gives the same value and is exact where a detour through the angle is
// not. A zero divisor gives IEEE infinities or NaN: callers that divide by
// data check their divisors. An unknown code leaves C unchanged.

#include "core/shared/SharedTypes.h"

namespace velquor {

enum ComplexOpCode : int {
    OpDivide = 1,              // A / B
    OpDivideHalf = 2,          // A / (2B)
    OpRotateByB = 4,           // A rotated by the phase of B (B = 0: unrotated)
    OpRealRatio = 8,           // (A.re / B.re, 0)
    OpPowerRatio = 16,         // (|A|^2 / |B|^2, 0)
    OpMultiply = 32,           // A B
    OpMultiplyQuarter = 64,    // A B / 4
    OpRealProduct = 128,       // (A.re B.re, 0)
    OpPowerProduct = 256,      // (|A|^2 |B|^2, 0)
    OpPower = 512,             // (|A|^2, 0)
    OpOneMinus = 1024,         // (1 - A.re, A.im)
    OpLogPolar = 2048,         // (ln |A|, sqrt(phase A + pi)); ln 0 is -1E12
    OpMean = 4096,             // (A + B) / 2
    OpScaleByRealB = 0x2000,   // A B.re
    OpReciprocal = 0x4000,     // 1 / A
    OpGainDb = 0x8000,         // A 10^(B.re / 20)
    OpSetReal = 0x10000,       // (B.re, 0)
    OpAttenuateDb = 0x20000,   // A / 10^(B.re / 20)
    OpMix = 0x40000,           // A C.re + B C.im
};

void ComplexOp(const ComplexValue& A, const ComplexValue& B, ComplexValue& C, int Code);

// The factor of a gain of db decibels, 10^(db/20), as OpGainDb applies it.
Extended GainFactorDb(Extended db);

// v := v x factor, part by part in extended precision (OpGainDb with a known factor).
void ScaleComplex(ComplexValue& v, Extended factor);

}  // namespace velquor
