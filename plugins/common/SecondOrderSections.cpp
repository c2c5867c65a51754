/*
 * Evaluates, scales and runs a chain of second-order sections. Add must fill the cascade before
 * SetGain, which measures sections with At and rescales their numerators. Filter then passes each
 * sample through the sections in the order they were added.
 */
#include "plugins/common/SecondOrderSections.h"

#include <cmath>

namespace velquor {

std::complex<Extended> SecondOrderSection::At(std::complex<Extended> z) const {
    const std::complex<Extended> x = Extended(1) / z;  // z^-1
    return (b0 + x * (b1 + x * b2)) / (Extended(1) + x * (a1 + x * a2));
}

bool SectionCascade::Add(const SecondOrderSection& section) {
    if (count_ >= MaxSections) return false;
    sections_[count_++] = section;
    return true;
}

void SectionCascade::SetGain(Extended gain, std::complex<Extended> zRef) {
    if (count_ == 0) return;
    // Collects the magnitudes divided out below, so the overall response changes by gain alone.
    // With gain 2 and magnitudes 4 and 0.5, the first section is finally multiplied by 4.
    Extended rest = gain;
    for (int k = 0; k < count_; ++k) {
        SecondOrderSection& s = sections_[k];
        const Extended m = std::abs(s.At(zRef));
        if (!(std::isfinite(m) && m > 0)) continue;
        s.b0 /= m;
        s.b1 /= m;
        s.b2 /= m;
        rest *= m;
    }
    SecondOrderSection& first = sections_[0];
    first.b0 *= rest;
    first.b1 *= rest;
    first.b2 *= rest;
}

void SectionCascade::Filter(const Extended* input, Extended* output, int first, int last) const {
    // Transposed direct form II: two state values per section.
    std::array<Extended, MaxSections> s1{}, s2{};
    for (int n = first; n <= last; ++n) {
        // Reading the input before output[n] is written is what permits filtering in place.
        Extended v = input[n];
        for (int k = 0; k < count_; ++k) {
            const SecondOrderSection& s = sections_[k];
            const Extended y = s.b0 * v + s1[k];
            // Uses s2 from the previous sample, so it must precede the s2 update.
            s1[k] = s.b1 * v - s.a1 * y + s2[k];
            s2[k] = s.b2 * v - s.a2 * y;
            v = y;
        }
        output[n] = v;
    }
}

}  // namespace velquor
