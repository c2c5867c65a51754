#include "platform/math/MathFunctions.h"

#include <cmath>

namespace velquor {

Extended Log2(Extended x) { return std::log(x) * 1.442695041L; }
Extended Log10(Extended x) { return std::log(x) * 0.4342944818L; }

Extended PowerOf(Extended base, Extended exponent) {
    if (base <= 0) return 1e-120L;
    // Split into integer and fractional powers of two so that no intermediate overflows.
    const Extended c = exponent * std::log2(base);
    // Beyond the extended range (or not a number) the result is 0, inf or NaN;
    // the integer part must fit an int before it reaches ldexp.
    if (!(std::fabs(c) < 65536)) return std::exp2(c);
    const Extended whole = std::nearbyint(c);
    return std::ldexp(std::exp2(c - whole), static_cast<int>(whole));
}

Extended PhaseAngle(Extended re, Extended im) {
    constexpr Extended pi = 3.14159265358979323846264338327950288L;
    if (re == 0) re = 1e-20L;
    if (re > 0 && im >= 0) return std::atan(im / re);
    if (re < 0 && im >= 0) return pi - std::atan(-im / re);
    if (re < 0 && im < 0) return -pi - std::atan(-im / re);
    return std::atan(im / re);
}

}  // namespace velquor
