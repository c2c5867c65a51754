#include "platform/math/ComplexFFT.h"

#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/math/FftKernels.h"

namespace velquor {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

using Butterflies = void (*)(ComplexValue*, int, const fft::TwiddleSet&, bool);

Butterflies SelectButterflies() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return fft::avx2::Butterflies;
    return fft::generic::Butterflies;
}

Butterflies& ActiveButterflies() {
    static Butterflies active = SelectButterflies();
    return active;
}

// The twiddles of one span depend only on the span, so every order shares
// them. Each span is filled once, on first use, under its own once-flag.
class TwiddleStore {
public:
    const fft::TwiddleSet& ForOrder(int order) {
        for (int s = order; s >= 3; s -= 2) std::call_once(once_[s], [this, s] { Fill(s); });
        return set_;
    }

private:
    void Fill(int s) {
        const long span = 1L << s;
        const long quarter = span / 4;
        auto& tables = storage_[s];
        for (int m = 0; m < 3; ++m) {
            tables[m].resize(static_cast<std::size_t>(quarter));
            for (long j = 0; j < quarter; ++j) {
                // Extended precision, so that each twiddle is the double nearest to the exact value.
                const long double angle = -2.0L * kPi * static_cast<long double>((m + 1) * j) / span;
                tables[m][j] = {static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle))};
            }
        }
        set_.span[s] = {tables[0].data(), tables[1].data(), tables[2].data()};
    }

    std::once_flag once_[MaxFftOrder + 1];
    std::vector<ComplexValue> storage_[MaxFftOrder + 1][3];
    fft::TwiddleSet set_;
};

TwiddleStore& Twiddles() {
    static TwiddleStore store;
    return store;
}

unsigned ReverseBits(unsigned value, int bits) {
    unsigned result = 0;
    for (int b = 0; b < bits; ++b, value >>= 1) result = (result << 1) | (value & 1U);
    return result;
}

inline void Scale(ComplexValue& v, double factor) {
    v.Re *= factor;
    v.Im *= factor;
}

// Bit-reversal permutation of d[0..2^order), each element multiplied by
// factor on the way (1/N for the inverse transform, exact for a power of two).
//
// Large orders go tile by tile: the index is split into top bits a, middle
// bits b and bottom bits c of kTileBits each for a and c; element (a, b, c)
// trades places with (rev c, rev b, rev a), so two tiles of 16 x 16 elements
// are exchanged at a time while both stay in the first-level cache.
constexpr int kTileBits = 4;

template <bool Scaled>
void BitReverse(ComplexValue* d, int order, double factor) {
    const unsigned n = 1U << order;
    if (order < 2 * kTileBits) {
        for (unsigned i = 0; i < n; ++i) {
            const unsigned j = ReverseBits(i, order);
            if (j < i) continue;
            if constexpr (Scaled) {
                Scale(d[i], factor);
                if (j != i) Scale(d[j], factor);
            }
            if (j != i) std::swap(d[i], d[j]);
        }
        return;
    }
    constexpr unsigned tile = 1U << kTileBits;
    unsigned rev[tile];
    for (unsigned i = 0; i < tile; ++i) rev[i] = ReverseBits(i, kTileBits);
    const int middleBits = order - 2 * kTileBits;
    const unsigned rowStride = 1U << (order - kTileBits);
    for (unsigned b = 0; b < (1U << middleBits); ++b) {
        const unsigned br = ReverseBits(b, middleBits);
        if (br < b) continue;
        for (unsigned a = 0; a < tile; ++a) {
            for (unsigned c = 0; c < tile; ++c) {
                const unsigned i = a * rowStride + b * tile + c;
                const unsigned j = rev[c] * rowStride + br * tile + rev[a];
                if (b == br && j < i) continue;  // met already from the other side
                if constexpr (Scaled) {
                    Scale(d[i], factor);
                    if (j != i) Scale(d[j], factor);
                }
                if (j != i) std::swap(d[i], d[j]);
            }
        }
    }
}

bool Transform(ComplexValue* data, int order, bool inverse) {
    if (order < 0 || order > MaxFftOrder || data == nullptr) return false;
    if (order == 0) return true;  // one point: its own transform
    ComplexValue* d = data + 1;
    ActiveButterflies()(d, order, Twiddles().ForOrder(order), inverse);
    if (inverse)
        BitReverse<true>(d, order, 1.0 / static_cast<double>(1L << order));
    else
        BitReverse<false>(d, order, 1.0);
    return true;
}

}  // namespace

namespace fft::testing_hooks {
void UseGenericButterflies(bool generic) {
    ActiveButterflies() = generic ? fft::generic::Butterflies : SelectButterflies();
}
}  // namespace fft::testing_hooks

bool ComplexFFT(ComplexValue* data, int order) { return Transform(data, order, false); }

bool InverseComplexFFT(ComplexValue* data, int order) { return Transform(data, order, true); }

}  // namespace velquor
