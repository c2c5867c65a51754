#pragma once
// A signal type prepared through the library's exports, and the recording
// that a circular path would make of its stimulus.

#include <cstdint>
#include <vector>

#include "libs/prelith/Prelith.h"

namespace velquor::test {

struct Tap {
    int delay;
    long long gain;
};

class PreparedMls {
public:
    explicit PreparedMls(int type);

    int order = 0;
    int length = 0;  // N = 2^order
    int period = 0;  // N - 1
    std::vector<std::int32_t> sequence = std::vector<std::int32_t>(PRELITH_ARRAY_CAPACITY, 0);
    std::vector<std::int32_t> workArea = std::vector<std::int32_t>(PRELITH_WORK_AREA_ELEMENTS, 0);

    // Polarity of stimulus sample t (any t), as the program plays it: +1 where the entry is -1.
    int Polarity(long long t) const;
    // Recording of a circular path with these taps and a constant offset:
    // x[t] = offset + sum gain * p[t - delay], t = 0..period-1.
    std::vector<long long> Record(const std::vector<Tap>& taps, long long offset = 0) const;
    // What ae leaves for that recording: element 1 + j = N * (h[j] + offset), elements 0 and N zero.
    std::vector<long long> ExpectedOutput(const std::vector<Tap>& taps, long long offset = 0) const;
    // The input array of ac: elements 0 and 1 zero, element 2 + t = x[t]; one spare element.
    std::vector<std::int32_t> Input(const std::vector<long long>& recording) const;
    // ac, ad, ae in place.
    void Deconvolve(std::vector<std::int32_t>& samples);
};

// x clamped to the int32 range.
std::int32_t Clamped(std::int64_t x);

// H[0] - H[u], saturated, by the textbook in-place Hadamard transform in 64 bits.
std::vector<std::int32_t> PlainTransform(const std::vector<std::int32_t>& x);

// ac, ad and ae done the simple way, from the sequence alone: recorded sample t
// goes to the register state v_t (the order bits of the sequence from t on),
// the plain transform runs, and transform row u goes to the lag j for which
// parity(u & v_t) = bit t - j of the sequence. Same input and output as Deconvolve.
std::vector<std::int32_t> ReferenceDeconvolution(const PreparedMls& mls, const std::vector<std::int32_t>& input);

// Circular autocorrelation of values[0..n-1] at every lag, rounded (via a power-of-two FFT).
std::vector<long long> CircularAutocorrelation(const std::vector<int>& values);

}  // namespace velquor::test
