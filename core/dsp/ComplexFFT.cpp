#include "core/dsp/ComplexFFT.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "core/dsp/FftKernels.h"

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
// By blocks: the index splits into top bits a, middle bits b and bottom bits c
// (kBlockBits each for a and c); element (a, b, c) trades places with
// (rev c, rev b, rev a). The blocks of b and rev b are read whole, then each
// written where the other was: a square of rows of consecutive elements both
// ways, so every cache line read or written is used whole.
constexpr int kBlockBits = 3;

// Up to this order the pairs (i, rev i), i <= rev i, are listed once per
// order (at most 16 KB): one read of the list per pair beats working out the
// blocks while the whole array sits in the cache.
constexpr int kPairListMaxOrder = 12;

struct IndexPair {
    std::uint32_t i, j;
};

class PairStore {
public:
    const std::vector<IndexPair>& ForOrder(int order) {
        std::call_once(once_[order], [this, order] {
            const unsigned n = 1U << order;
            for (unsigned i = 0; i < n; ++i) {
                const unsigned j = ReverseBits(i, order);
                if (i <= j) pairs_[order].push_back({i, j});
            }
        });
        return pairs_[order];
    }

private:
    std::once_flag once_[kPairListMaxOrder + 1];
    std::vector<IndexPair> pairs_[kPairListMaxOrder + 1];
};

PairStore& Pairs() {
    static PairStore store;
    return store;
}

template <bool Scaled>
void BitReverseByPairs(ComplexValue* d, int order, double factor) {
    for (const IndexPair& p : Pairs().ForOrder(order)) {
        ComplexValue a = d[p.i], b = d[p.j];
        if constexpr (Scaled) {
            Scale(a, factor);
            Scale(b, factor);
        }
        d[p.i] = b;
        d[p.j] = a;
    }
}

template <bool Scaled>
void BitReverse(ComplexValue* d, int order, double factor) {
    if (order <= kPairListMaxOrder) return BitReverseByPairs<Scaled>(d, order, factor);
    constexpr unsigned side = 1U << kBlockBits;
    const int middleBits = order - 2 * kBlockBits;
    const std::size_t rowStride = std::size_t{1} << (order - kBlockBits);
    // Row a of a block, and the row rev a it goes to, as offsets.
    std::size_t row[side], reversedRow[side];
    unsigned rev[side];
    for (unsigned i = 0; i < side; ++i) {
        rev[i] = ReverseBits(i, kBlockBits);
        row[i] = i * rowStride;
        reversedRow[i] = rev[i] * rowStride;
    }
    for (unsigned b = 0; b < (1U << middleBits); ++b) {
        const unsigned br = ReverseBits(b, middleBits);
        if (br < b) continue;
        ComplexValue x[side][side], y[side][side];
        ComplexValue* const from = d + b * side;
        ComplexValue* const to = d + br * side;
        for (unsigned a = 0; a < side; ++a) std::memcpy(x[a], from + row[a], sizeof x[a]);
        if (br != b) {
            for (unsigned a = 0; a < side; ++a) std::memcpy(y[a], to + row[a], sizeof y[a]);
        }
        for (unsigned c = 0; c < side; ++c) {
            ComplexValue* out = to + reversedRow[c];
            for (unsigned a = 0; a < side; ++a) {
                out[rev[a]] = x[a][c];
                if constexpr (Scaled) Scale(out[rev[a]], factor);
            }
        }
        if (br != b) {
            for (unsigned c = 0; c < side; ++c) {
                ComplexValue* out = from + reversedRow[c];
                for (unsigned a = 0; a < side; ++a) {
                    out[rev[a]] = y[a][c];
                    if constexpr (Scaled) Scale(out[rev[a]], factor);
                }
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
