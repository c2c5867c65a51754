#include "plugins/waterfall/SliceSpectrum.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/ComplexFFT.h"

namespace velquor::tessaly {

SliceSpectrum::SliceSpectrum()
    : buffer_((std::size_t{1} << MaxSliceOrder) + 1), weights_((std::size_t{1} << MaxSliceOrder) + 1) {}

bool SliceSpectrum::Compute(std::span<const Extended> bank, const SliceRange& range, int order,
                            WaterfallWeighting& weighting, const std::string& windowName) {
    if (!range.selectionExists || range.sliceStart <= range.selStart) return false;
    order = std::clamp(order, MinSliceOrder, MaxSliceOrder);
    const int n = 1 << order;
    // Elements 0..N only: the buffer ends there.
    std::fill(buffer_.begin(), buffer_.begin() + n + 1, ComplexValue{});
    const int len = range.selEnd - range.sliceStart;
    const int last = std::min(len, n);
    if (last >= 0) weighting.Weights(len, windowName, last, weights_.data());
    for (int t = 0; t <= last; ++t) {
        const long long index = static_cast<long long>(range.sliceStart) + t;
        if (index < 0 || index >= static_cast<long long>(bank.size())) continue;
        buffer_[t].Re = static_cast<double>(bank[index]) * weights_[t];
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

namespace {

// m^2 = 2 |bin|^2 / (N g)^2, in dB as one natural log of the power plus a
// constant, in double: the bins are doubles, and a level needs far less.
struct LevelScale {
    double scale, offsetDB;
    LevelScale(int N, Extended coherentGain)
        : scale(2.0 / (double(N) * double(N) * double(coherentGain * coherentGain))),
          offsetDB(10 * std::log10(scale)) {}
    double operator()(const ComplexValue& bin) const {
        constexpr double DBPerNeper = 4.342944819032518;  // 10 / ln 10
        const double power = bin.Re * bin.Re + bin.Im * bin.Im;
        if (power >= std::numeric_limits<double>::min() && std::isfinite(power)) return DBPerNeper * std::log(power) + offsetDB;
        // Tiny or huge bins: their squares leave the double range, not the extended one. A bin that
        // overflowed itself reads as the largest bin a double holds, so a level is always a number.
        const auto part = [](double v) { return std::isinf(v) ? Extended(std::numeric_limits<double>::max()) : Extended(v); };
        const Extended re = part(bin.Re), im = part(bin.Im);
        if (!(re * re + im * im > 0)) return 0;
        return static_cast<double>(10 * std::log10((re * re + im * im) * scale));
    }
};

}  // namespace

Extended BinLevelDB(const ComplexValue& bin, int N, Extended coherentGain) { return LevelScale(N, coherentGain)(bin); }

void SliceSpectrum::LevelsDB(int first, int last, Extended coherentGain, std::vector<double>& levels) const {
    const LevelScale level(points_, coherentGain);
    levels.resize(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    for (int k = first; k <= last; ++k) levels[static_cast<std::size_t>(k - first)] = level(Bin(k));
}

}  // namespace velquor::tessaly
