#pragma once
// A cascade of second-order sections, the numerically safe way to run a
// recursive filter whose poles crowd near the unit circle.
//
// Section k is H_k(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); a
// first-order section has b2 = a2 = 0. The cascade is the product of its
// sections. All arithmetic is extended precision; nothing is allocated.

#include <array>
#include <complex>

#include "platform/Extended.h"

namespace velquor {

struct SecondOrderSection {
    Extended b0 = 1, b1 = 0, b2 = 0;
    Extended a1 = 0, a2 = 0;

    // H_k at the point z of the complex plane.
    std::complex<Extended> At(std::complex<Extended> z) const;
};

class SectionCascade {
public:
    static constexpr int MaxSections = 512;

    void Clear() { count_ = 0; }
    // Appends a section; returns false (and adds nothing) when the cascade is full.
    bool Add(const SecondOrderSection& section);
    int Count() const { return count_; }
    const SecondOrderSection& Section(int k) const { return sections_[k]; }

    // Scales the numerators so that the cascade is gain * (the product of the
    // sections as they were). Each section is first brought to unit magnitude
    // at zRef where that is finite and not zero, so that no intermediate signal
    // grows or shrinks much more than the whole filter does.
    void SetGain(Extended gain, std::complex<Extended> zRef);

    // output[first..last] := the cascade's response, starting from rest at
    // `first`, to input[first..last]; input before `first` counts as zero and no
    // other element is touched. input and output may be the same array.
    void Filter(const Extended* input, Extended* output, int first, int last) const;

private:
    std::array<SecondOrderSection, MaxSections> sections_{};
    int count_ = 0;
};

}  // namespace velquor
