#pragma once
// Internals of ComplexFFT: the butterfly passes, built once per instruction set.
//
// The passes are radix-4 decimation in frequency (with one radix-2 pass at
// span 2 for odd orders), so their output is in bit-reversed order; the
// caller permutes it. Data is 0-based here: d[n] is the caller's element n + 1.

#include "platform/math/ComplexFFT.h"

namespace velquor::fft {

// Twiddles of the radix-4 pass at span L = 2^s (s >= 3): w1[j], w2[j], w3[j]
// = e^(-2 pi i m j / L) for m = 1, 2, 3 and j = 0..L/4 - 1.
struct SpanTwiddles {
    const ComplexValue* w1 = nullptr;
    const ComplexValue* w2 = nullptr;
    const ComplexValue* w3 = nullptr;
};

struct TwiddleSet {
    SpanTwiddles span[MaxFftOrder + 1];  // indexed by s
};

namespace avx2 {
void Butterflies(ComplexValue* d, int order, const TwiddleSet& tw, bool inverse);
}
namespace generic {
void Butterflies(ComplexValue* d, int order, const TwiddleSet& tw, bool inverse);
}

namespace testing_hooks {
// Runs every later transform on the portable passes (true) or on the best
// passes this processor supports (false), so tests can check both.
void UseGenericButterflies(bool generic);
}  // namespace testing_hooks

}  // namespace velquor::fft
