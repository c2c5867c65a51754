#include "core/dsp/PinkFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/shared/SharedTypes.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {

namespace {

// Magnitude gain of the pink filter at f Hz: sqrt(20 / f) inside the slope.
Extended PinkGain(Extended f) {
    const Extended limited = std::clamp<Extended>(f, PinkLowestHz, PinkHighestHz);
    return std::sqrt(static_cast<Extended>(PinkLowestHz) / limited);
}

// The pink weighting of bins 0..n-1 (element k + 1 holds bin k), minimum
// phase: its magnitude is the pink gain and its phase the one a causal filter
// of that magnitude has, from the folded real cepstrum of the log gain. A
// zero-phase weighting would ring before every impulse, and a response read
// from its peak on would lose that part (several dB at high frequencies).
std::vector<ComplexValue> MinimumPhaseWeighting(int order, int sampleRate, bool inverse) {
    const long n = 1L << order;
    std::vector<ComplexValue> w(static_cast<std::size_t>(n) + 1);
    for (long k = 0; k < n; ++k) {
        const long bin = k <= n / 2 ? k : n - k;
        const Extended logGain = std::log(PinkGain(static_cast<Extended>(bin) * sampleRate / n));
        w[static_cast<std::size_t>(k) + 1] = {static_cast<double>(inverse ? -logGain : logGain), 0.0};
    }
    InverseComplexFFT(w.data(), order);
    // Fold the even cepstrum onto its causal half: the real part of the log
    // spectrum stays, its imaginary part becomes the matching phase.
    w[1].Im = 0.0;
    w[static_cast<std::size_t>(n / 2) + 1].Im = 0.0;
    for (long q = 1; q < n / 2; ++q) w[static_cast<std::size_t>(q) + 1] = {2 * w[static_cast<std::size_t>(q) + 1].Re, 0.0};
    for (long q = n / 2 + 1; q < n; ++q) w[static_cast<std::size_t>(q) + 1] = {};
    ComplexFFT(w.data(), order);
    for (long k = 1; k <= n; ++k) {
        const std::complex<Extended> logWeight(w[static_cast<std::size_t>(k)].Re, w[static_cast<std::size_t>(k)].Im);
        const std::complex<Extended> weight = std::exp(logWeight);
        w[static_cast<std::size_t>(k)] = {static_cast<double>(weight.real()), static_cast<double>(weight.imag())};
    }
    return w;
}

bool Filter(int bank, int length, int order, int sampleRate, bool inverse) {
    if (bank < 0 || bank >= DataBankCount || order < 1 || order > MaxFftOrder || sampleRate < 1) return false;
    const long n = 1L << order;
    if (length < 1 || length > n) return false;
    DataBankArray& d = DataBank[bank];
    for (long i = 1; i <= length; ++i) d[i].Im = 0.0;
    std::fill(d.begin() + length + 1, d.begin() + n + 1, ComplexValue{});

    const std::vector<ComplexValue> weight = MinimumPhaseWeighting(order, sampleRate, inverse);
    ComplexFFT(d, order);
    for (long k = 1; k <= n; ++k) {
        const ComplexValue x = d[k], g = weight[static_cast<std::size_t>(k)];
        d[k] = {x.Re * g.Re - x.Im * g.Im, x.Re * g.Im + x.Im * g.Re};
    }
    InverseComplexFFT(d, order);

    for (long i = 1; i <= length; ++i) d[i].Im = 0.0;
    std::fill(d.begin() + length + 1, d.begin() + n + 1, ComplexValue{});
    return true;
}

}  // namespace

bool PinkFilterBank(int Bank, int Length, int Order, int SampleRate) {
    return Filter(Bank, Length, Order, SampleRate, false);
}

bool InversePinkFilterBank(int Bank, int Length, int Order, int SampleRate) {
    return Filter(Bank, Length, Order, SampleRate, true);
}

}  // namespace velquor
