#include "core/dsp/PinkFilter.h"

#include <algorithm>
#include <cmath>

#include "core/dsp/ComplexOp.h"
#include "core/shared/SharedTypes.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {

namespace {

// Magnitude gain of the pink filter at f Hz: sqrt(20 / f) inside the slope.
Extended PinkGain(Extended f) {
    const Extended limited = std::clamp<Extended>(f, PinkLowestHz, PinkHighestHz);
    return std::sqrt(static_cast<Extended>(PinkLowestHz) / limited);
}

bool Filter(int bank, int length, int order, int sampleRate, bool inverse) {
    if (bank < 0 || bank >= DataBankCount || order < 1 || order > MaxFftOrder || sampleRate < 1) return false;
    const long n = 1L << order;
    if (length < 1 || length > n) return false;
    DataBankArray& d = DataBank[bank];
    for (long i = 1; i <= length; ++i) d[i].Im = 0.0;
    std::fill(d.begin() + length + 1, d.begin() + n + 1, ComplexValue{});

    ComplexFFT(d, order);
    for (long k = 0; k <= n / 2; ++k) {
        const Extended gain = PinkGain(static_cast<Extended>(k) * sampleRate / n);
        const Extended factor = inverse ? 1.0L / gain : gain;
        ScaleComplex(d[k + 1], factor);
        if (k > 0 && k < n / 2) ScaleComplex(d[n - k + 1], factor);  // the mirror bin, same real gain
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
