#include "plugins/waterfall/SliceSpectrum.h"

#include <algorithm>
#include <cmath>

#include "platform/math/ComplexFFT.h"

namespace velquor::tessaly {

SliceSpectrum::SliceSpectrum() : buffer_((std::size_t{1} << MaxSliceOrder) + 1) {}

bool SliceSpectrum::Compute(std::span<const Extended> bank, const SliceRange& range, int order,
                            WaterfallWeighting& weighting, const std::string& windowName) {
    if (!range.selectionExists || range.sliceStart <= range.selStart) return false;
    order = std::clamp(order, MinSliceOrder, MaxSliceOrder);
    const int n = 1 << order;
    // Elements 0..N only: the buffer ends there.
    std::fill(buffer_.begin(), buffer_.begin() + n + 1, ComplexValue{});
    const int len = range.selEnd - range.sliceStart;
    const int last = std::min(len, n);
    for (int t = 0; t <= last; ++t) {
        const long long index = static_cast<long long>(range.sliceStart) + t;
        if (index < 0 || index >= static_cast<long long>(bank.size())) continue;
        buffer_[t].Re = static_cast<double>(bank[index] * weighting.WindowWeight(t, len, windowName));
    }
    ComplexFFT(buffer_.data(), order);
    points_ = n;
    return true;
}

Extended CoherentGain(const std::string& hostWindowName) {
    if (hostWindowName == "Full-B-H") return 0.35875L;
    if (hostWindowName == "Full-Hanning" || hostWindowName == "Full-Bartlett") return 0.5L;
    if (hostWindowName == "Full-Hamming") return 0.54L;
    if (hostWindowName == "Full-Blackman") return 0.42L;
    return 1;
}

Extended BinLevelDB(const ComplexValue& bin, int N, Extended coherentGain) {
    const Extended power = static_cast<Extended>(bin.Re) * bin.Re + static_cast<Extended>(bin.Im) * bin.Im;
    const Extended m = std::sqrt(2 * power) / N / coherentGain;
    const Extended m2 = m * m;
    return m2 > 0 ? 10 * std::log10(m2) : 0;
}

}  // namespace velquor::tessaly
