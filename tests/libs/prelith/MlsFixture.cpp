/*
 * Builds maximum length sequences with the library, makes recordings from known taps, and works
 * out independently what deconvolution must return. One expectation follows directly from the
 * taps, the other from a slow route over explicit register states and a plain transform, which
 * also suits random input. The constructor has to run first, since the rest relies on its order,
 * length and sequence. Recordings start at element 2 of the sample array, while results put lag j
 * at element j + 1.
 */
#include "MlsFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace velquor::test {
namespace {

// In-place radix-2 transform; the size must be a power of two. Neither direction is scaled, so a
// caller going there and back divides by the size.
void Fft(std::vector<std::complex<double>>& a, bool inverse)
{
    const std::size_t n = a.size();
    // j counts in bit-reversed order: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when
    // i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1 : -1);
        for (std::size_t k = 0; k < len / 2; ++k) {
            const std::complex<double> w = std::polar(1.0, angle * static_cast<double>(k));
            for (std::size_t i = 0; i < n; i += len) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

PreparedMls::PreparedMls(int type)
{
    std::int32_t index = 0, start = 0, limit = PRELITH_ARRAY_CAPACITY;
    std::int32_t orders[20] = {}, params[20] = {};
    ag(type, &index, orders, params);
    // The index from ag counts from 1.
    order = orders[index - 1];
    length = 1 << order;
    period = length - 1;
    aa(&index, orders, &start, params, sequence.data(), workArea.data(), &limit);
    ab(sequence.data(), length);
}

int PreparedMls::Polarity(long long t) const
{
    // The second modulo brings negative times into range: with period 1023, t = -1 becomes 1022,
    // read from element 1023 because the sequence starts at element 1.
    const long long i = ((t % period) + period) % period;
    return sequence[static_cast<std::size_t>(i) + 1] == -1 ? 1 : -1;
}

std::vector<long long> PreparedMls::Record(const std::vector<Tap>& taps, long long offset) const
{
    std::vector<long long> x(static_cast<std::size_t>(period), offset);
    for (const Tap& tap : taps) {
        // Delays wrap round the period, as in a response to a sequence that repeats without end.
        for (int t = 0; t < period; ++t) x[static_cast<std::size_t>(t)] += tap.gain * Polarity(t - tap.delay);
    }
    return x;
}

// Values are not limited to 32 bits here; the comparison has to clamp them.
std::vector<long long> PreparedMls::ExpectedOutput(const std::vector<Tap>& taps, long long offset) const
{
    // A constant offset is a response that is the same at every lag.
    std::vector<long long> out(static_cast<std::size_t>(length) + 1, 0);
    for (int j = 0; j < period; ++j) out[static_cast<std::size_t>(j) + 1] = static_cast<long long>(length) * offset;
    // A row has length / 2 ones and the transform doubles their sum, so a tap gives length * gain
    // at its own lag. At other lags the signs cancel to 0.
    for (const Tap& tap : taps) out[static_cast<std::size_t>(tap.delay) + 1] += static_cast<long long>(length) * tap.gain;
    return out;
}

std::vector<std::int32_t> PreparedMls::Input(const std::vector<long long>& recording) const
{
    std::vector<std::int32_t> samples(static_cast<std::size_t>(length) + 2, 0);
    // The last sample lands at element length, leaving one spare zero behind it. Values must
    // already fit 32 bits.
    for (int t = 0; t < period; ++t) samples[static_cast<std::size_t>(t) + 2] = static_cast<std::int32_t>(recording[t]);
    return samples;
}

void PreparedMls::Deconvolve(std::vector<std::int32_t>& samples)
{
    ac(samples.data(), workArea.data(), length);
    ad(samples.data(), length, order);
    ae(samples.data(), workArea.data(), length);
}

std::int32_t Clamped(std::int64_t x)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Each output is twice the sum of the inputs whose index shares an odd number of bits with u. For
// x = {1, 2}, h = {3, -1} and d = {0, 4}. The 64-bit sums are clamped only at the end.
std::vector<std::int32_t> PlainTransform(const std::vector<std::int32_t>& x)
{
    std::vector<std::int64_t> h(x.begin(), x.end());
    for (std::size_t len = 1; len < h.size(); len <<= 1) {
        for (std::size_t i = 0; i < h.size(); i += 2 * len) {
            for (std::size_t k = i; k < i + len; ++k) {
                const std::int64_t a = h[k], b = h[k + len];
                h[k] = a + b;
                h[k + len] = a - b;
            }
        }
    }
    std::vector<std::int32_t> d(h.size());
    for (std::size_t u = 0; u < h.size(); ++u) d[u] = Clamped(h[0] - h[u]);
    return d;
}

std::vector<std::int32_t> ReferenceDeconvolution(const PreparedMls& mls, const std::vector<std::int32_t>& input)
{
    const int n = mls.order, period = mls.period;
    auto bit = [&](long long t) { return mls.Polarity(t) == 1 ? 1u : 0u; };  // sequence entry -1
    std::vector<std::uint32_t> state(static_cast<std::size_t>(period));
    // State 0 never occurs in a maximum length sequence, so its entry stays -1 and y[0] stays 0.
    std::vector<int> timeOfState(static_cast<std::size_t>(mls.length), -1);
    for (int t = 0; t < period; ++t) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= bit(t + i) << i;
        state[static_cast<std::size_t>(t)] = v;
        timeOfState[v] = t;
    }
    std::vector<std::int32_t> y(static_cast<std::size_t>(mls.length), 0);
    for (int t = 0; t < period; ++t) y[state[static_cast<std::size_t>(t)]] = input[static_cast<std::size_t>(t) + 2];
    const std::vector<std::int32_t> d = PlainTransform(y);

    std::vector<std::int32_t> out(input.size(), 0);
    // Elements past the results keep their input values, so whole arrays can be compared.
    std::copy(input.begin() + mls.length + 1, input.end(), out.begin() + mls.length + 1);
    for (std::uint32_t u = 1; u < static_cast<std::uint32_t>(mls.length); ++u) {
        // Row u read along t is the sequence delayed by j: its first n bits are the state at time -j.
        std::uint32_t s = 0;
        for (int t = 0; t < n; ++t) s |= static_cast<std::uint32_t>(std::popcount(u & state[static_cast<std::size_t>(t)]) & 1) << t;
        // State s occurs at time -lag, which the table holds as period - lag: with period 1023,
        // time 1020 means lag 3. The modulo maps time 0 to lag 0.
        const int lag = (period - timeOfState[s]) % period;
        out[static_cast<std::size_t>(lag) + 1] = d[u];
    }
    return out;
}

// Padding to at least twice the length keeps the linear lags from overlapping; they are folded
// into circular ones afterwards.
std::vector<long long> CircularAutocorrelation(const std::vector<int>& values)
{
    const std::size_t n = values.size();
    std::size_t size = 1;
    while (size < 2 * n) size <<= 1;
    std::vector<std::complex<double>> a(size);
    for (std::size_t i = 0; i < n; ++i) a[i] = values[i];
    Fft(a, false);
    for (auto& z : a) z = std::norm(z);
    Fft(a, true);
    // Linear lags k and k - n, the latter mirrored, make the circular lag k.
    std::vector<long long> r(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Lag 0 has no mirrored partner and must be counted once.
        const double linear = a[k].real() + (k > 0 ? a[n - k].real() : 0.0);
        // The inputs are integers, so rounding removes the floating-point error.
        r[k] = std::llround(linear / static_cast<double>(size));
    }
    return r;
}

}  // namespace velquor::test
