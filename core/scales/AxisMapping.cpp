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
