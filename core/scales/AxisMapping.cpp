#include "core/scales/AxisMapping.h"

#include <algorithm>
#include <cmath>

#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Round for pixel and bin arithmetic: a degenerate range (Max = Min) gives a
// non-finite quotient, which must not reach the integer conversion.
int RoundToInt(Extended x) {
    if (!std::isfinite(x)) return 0;
    constexpr Extended limit = 1e9L;
    return static_cast<int>(Round(std::clamp(x, -limit, limit)));
}

}  // namespace

Extended BinWidth() {
    return static_cast<Extended>(InputSampleRate()) / FFTLength();
}

int FreqToBin(Extended freq) { return RoundToInt(freq / BinWidth()) + 1; }

int LinAxisPos(int width, Extended min, Extended max, Extended value) {
    return RoundToInt((value - min) / (max - min) * width) + GraphMarginLeft;
}

int LogAxisPos(int width, Extended min, Extended max, Extended value) {
    const Extended low = std::log10(min + 0.001L);
    const Extended high = std::log10(max + 0.001L);
    return RoundToInt((std::log10(value + 0.001L) - low) / (high - low) * width) + GraphMarginLeft;
}

BinColumns::BinColumns(bool logarithmic, int width, Extended min, Extended max, Extended df)
    : log_(logarithmic), width_(width), min_(min), max_(max), df_(df),
      low_(std::log10(min + 0.001L)), high_(std::log10(max + 0.001L)) {}

int BinColumns::Column(int k) const {
    const Extended f = (k - 1) * df_;
    if (!log_) return LinAxisPos(width_, min_, max_, f);
    return RoundToInt((std::log10(f + 0.001L) - low_) / (high_ - low_) * width_) + GraphMarginLeft;
}

int BinColumns::FirstBinGuess(int x) const {
    // Where rounding turns to column x: half a column left of it.
    // A guess needs no extended precision: the walk corrects it.
    const double share = (x - GraphMarginLeft - 0.5) / width_;
    const double low = static_cast<double>(low_), high = static_cast<double>(high_);
    const double f = log_ ? std::pow(10.0, low + share * (high - low)) - 0.001
                          : static_cast<double>(min_) + share * static_cast<double>(max_ - min_);
    if (!(f > 0) || !(df_ > 0)) return 1;
    const double k = std::ceil(f / static_cast<double>(df_)) + 1;
    return k < 1e9 ? static_cast<int>(k) : 1000000000;
}

int AxisPosToFreq(const Spectrum_ViewState& viewState, int x, int width) {
    if (width < 1) return viewState.MinFreq;
    const int offset = x - GraphMarginLeft;
    switch (viewState.XAxis) {
        case XAxisLinear:
            return RoundToInt(viewState.MinFreq +
                              static_cast<Extended>(viewState.MaxFreq - viewState.MinFreq) / width * offset);
        case XAxisLogarithmic:
        case XAxisOctaveBands: {
            if (viewState.MinFreq <= 0 || viewState.MaxFreq <= 0) return viewState.MinFreq;
            const Extended low = std::log10(static_cast<Extended>(viewState.MinFreq));
            const Extended high = std::log10(static_cast<Extended>(viewState.MaxFreq));
            return RoundToInt(std::pow(10.0L, low + (high - low) / width * offset));
        }
        default: return viewState.MinFreq;
    }
}

}  // namespace velquor
