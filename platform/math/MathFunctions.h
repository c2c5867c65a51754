#pragma once
// The program's own logarithm, power and phase functions. Their results are
// the program's, not the C library's (10-digit factors, a floor for bases
// <= 0, a nudged zero real part), and the plug-ins must match them.

#include "platform/math/Extended.h"

namespace velquor {

// Base 2 and 10 logarithms with the program's 10-digit factors; x must be positive.
Extended Log2(Extended x);
Extended Log10(Extended x);
// base^exponent over the whole extended range; 1e-120 when base <= 0.
Extended PowerOf(Extended base, Extended exponent);
// Four-quadrant phase in [-pi, pi]; a real part of exactly 0 counts as 1e-20.
Extended PhaseAngle(Extended re, Extended im);

}  // namespace velquor
