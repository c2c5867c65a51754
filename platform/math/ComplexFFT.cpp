#include "platform/math/ComplexFFT.h"

#include <array>
#include <cmath>
#include <cstring>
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

constexpr unsigned ReverseBits(unsigned value, int bits) {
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
// By blocks: the index splits into top bits a, middle bits b and bottom bits c
// (kBlockBits each for a and c); element (a, b, c) trades places with
// (rev c, rev b, rev a). The blocks of b and rev b are read whole, then each
// written where the other was: a square of rows of consecutive elements both
// ways, so every cache line read or written is used whole.
constexpr int kBlockBits = 3;

// Orders below two block sides, element by element.
template <bool Scaled>
void BitReverseSmall(ComplexValue* d, int order, double factor) {
    const unsigned n = 1U << order;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned j = ReverseBits(i, order);
        if (j < i) continue;
        if constexpr (Scaled) {
            Scale(d[i], factor);
            if (j != i) Scale(d[j], factor);
        }
        if (j != i) std::swap(d[i], d[j]);
    }
}

// One complex value in a register.
typedef double ValuePair __attribute__((vector_size(16)));

constexpr unsigned kBlockSide = 1U << kBlockBits;
constexpr std::array<unsigned, kBlockSide> kReversedInBlock = [] {
    std::array<unsigned, kBlockSide> r{};
    for (unsigned i = 0; i < kBlockSide; ++i) r[i] = ReverseBits(i, kBlockBits);
    return r;
}();

using Block = ValuePair[kBlockSide][kBlockSide];

inline void LoadBlock(Block& block, const ComplexValue* from, std::size_t rowStride) {
#pragma GCC unroll 8
    for (unsigned a = 0; a < kBlockSide; ++a) std::memcpy(&block[a][0], from + a * rowStride, sizeof block[a]);
}

// Element (a, c) of the block to row rev c, column rev a.
template <bool Scaled>
inline void StoreBlockReversed(const Block& block, ComplexValue* to, std::size_t rowStride, double factor) {
#pragma GCC unroll 8
    for (unsigned c = 0; c < kBlockSide; ++c) {
        ComplexValue* out = to + kReversedInBlock[c] * rowStride;
#pragma GCC unroll 8
        for (unsigned a = 0; a < kBlockSide; ++a) {
            ValuePair v = block[a][c];
            if constexpr (Scaled) v *= factor;
            std::memcpy(static_cast<void*>(out + kReversedInBlock[a]), &v, sizeof v);
        }
    }
}

template <bool Scaled>
void BitReverse(ComplexValue* d, int order, double factor) {
    if (order < 2 * kBlockBits) return BitReverseSmall<Scaled>(d, order, factor);
    const int middleBits = order - 2 * kBlockBits;
    const std::size_t rowStride = std::size_t{1} << (order - kBlockBits);
    for (unsigned b = 0; b < (1U << middleBits); ++b) {
        const unsigned br = ReverseBits(b, middleBits);
        if (br < b) continue;
        Block x, y;
        ComplexValue* const from = d + b * kBlockSide;
        ComplexValue* const to = d + br * kBlockSide;
        LoadBlock(x, from, rowStride);
        if (br != b) {
            LoadBlock(y, to, rowStride);
            StoreBlockReversed<Scaled>(y, from, rowStride, factor);
        }
        StoreBlockReversed<Scaled>(x, to, rowStride, factor);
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
