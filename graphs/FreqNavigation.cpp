#include "graphs/FreqNavigation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

constexpr int LowestUserFreq = 10;
constexpr int MinimumSpanBins = 8;

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

int DefaultMaxFreq(int sampleRate) {
    switch (sampleRate) {
        case 11025: return 5000;
        case 22050: return 10000;
        case 44100: return 20000;
        case 48000: return 24000;
        default: return sampleRate / 2;
    }
}

int FrequencyStep(int sampleRate) { return std::max(1, sampleRate / 2000); }

KnobSlider FreqZoomSliderDefaults() { return {1, 1000, 1000, 0, 48, 0, 0, 1}; }
KnobSlider YZoomSliderDefaults() { return {10, 1990, 1000, 0, 48, 0, 0, 1}; }
KnobSlider YOffsetSliderDefaults() { return {1, 2000, 1000, 0, 0, 0, 0, 1}; }

Extended YZoomFactor(int position) {
    if (position < 1000) return position / 1000.0L;
    return 1000.0L / (2000 - std::min(position, 1999));
}

Extended YOffsetFactor(int position) { return (position - 1000) / 1000.0L; }

int SnapYOffset(int position) { return (position > 950 && position < 1050) ? 1000 : position; }

int KnobTopOf(const KnobSlider& s) {
    if (s.Max == s.Min) return 0;
    return static_cast<int>(Round(static_cast<Extended>(s.Position - s.Min) * (s.Travel - KnobHeight) / (s.Max - s.Min)));
}

int PositionAtKnobY(const KnobSlider& s, int y) {
    const int travel = s.Travel - KnobHeight;
    if (travel <= 0) return s.Position;
    y = Clamp(y, s.Top, s.Top + travel);
    const int p = static_cast<int>(Round(static_cast<Extended>(y - s.Top) / travel * (s.Max - s.Min))) + s.Min;
    return Clamp(p, s.Min, s.Max);
}

int PagedPosition(const KnobSlider& s, int y) {
    const Extended travel = s.Travel - KnobHeight;
    const int centre = s.Max == s.Min ? KnobHeight / 2
                                      : static_cast<int>(Round((s.Position - s.Min) * travel / (s.Max - s.Min) + 12));
    const int d = centre - y;
    int step = std::abs(d) < 36 ? s.Step : std::abs(d / 20) * ((s.Max - s.Min) / 100);
    if (d < 0) step = -step;
    if (s.Position - step < s.Min) step = 1;
    if (s.Position - step > s.Max) step = -1;
    return Clamp(s.Position - step, s.Min, s.Max);
}

ZoomStep FreqZoomStep(int sampleRate, int position, int trackPosition, int minFreq) {
    const int a = FrequencyStep(sampleRate);
    if (trackPosition >= position) position = trackPosition + 1;
    int maxFreq = a * position + DefaultMinFreq;
    if (maxFreq < minFreq) maxFreq = minFreq + 100;
    return {position, maxFreq};
}

PanResult PanTo(int sampleRate, int trackPosition, FreqRange range) {
    const int a = FrequencyStep(sampleRate);
    const int span = range.MaxFreq - range.MinFreq;
    PanResult out;
    if (a * trackPosition + DefaultMinFreq + span < sampleRate / 2) range.MinFreq = a * trackPosition + DefaultMinFreq;
    out.TrackPosition = static_cast<int>(Round(static_cast<Extended>(range.MinFreq - DefaultMinFreq) / a));
    const int zoom = Clamp(static_cast<int>(Round(static_cast<Extended>(range.MinFreq + span - DefaultMinFreq) / a)), 1,
                           1000);
    const ZoomStep step = FreqZoomStep(sampleRate, zoom, out.TrackPosition, range.MinFreq);
    out.ZoomPosition = step.Position;
    // The knob's own step would round the maximum to whole steps: the span is kept instead.
    out.Range = {range.MinFreq, LimitToNyquist(range.MinFreq + span, sampleRate)};
    return out;
}

PanResult ZoomOutFull(int sampleRate) {
    PanResult out;
    out.ZoomPosition = 1000;
    out.TrackPosition = 1;
    out.Range = {DefaultMinFreq, LimitToNyquist(1000 * FrequencyStep(sampleRate) + DefaultMinFreq, sampleRate)};
    return out;
}

int LimitToNyquist(int maxFreq, int sampleRate) { return std::min(maxFreq, sampleRate / 2); }

int WidenToMinimumSpan(int minFreq, int maxFreq, int sampleRate, int fftLength) {
    const Extended df = static_cast<Extended>(sampleRate) / std::max(fftLength, 1);
    // Typed ranges reach the int limits: the span and the widened end are taken beyond int.
    const Extended span = MinimumSpanBins * df;
    if (static_cast<Extended>(maxFreq) - minFreq < span) {
        // Eight bins below half a hertz (low rates, long FFTs) would round back to MinFreq: an empty range.
        const std::int64_t widened = std::max<std::int64_t>(Round(minFreq + span), std::int64_t{minFreq} + 1);
        return static_cast<int>(std::min<std::int64_t>(widened, std::numeric_limits<int>::max()));
    }
    return maxFreq;
}

FreqRange RepairUserRange(int minFreq, int maxFreq, int sampleRate, int fftLength) {
    return FitPlottedRange(std::max(minFreq, LowestUserFreq), maxFreq, sampleRate, fftLength);
}

FreqRange FitPlottedRange(int minFreq, int maxFreq, int sampleRate, int fftLength) {
    const int nyquist = sampleRate / 2;
    const Extended df = static_cast<Extended>(sampleRate) / std::max(fftLength, 1);
    FreqRange r{minFreq, std::min(maxFreq, nyquist)};
    r.MaxFreq = std::max(r.MaxFreq, WidenToMinimumSpan(r.MinFreq, r.MaxFreq, sampleRate, fftLength));
    if (r.MaxFreq > nyquist) {
        // Too close to the top: keep eight bins below half the rate.
        r.MaxFreq = nyquist;
        r.MinFreq = std::max(LowestUserFreq, static_cast<int>(std::floor(nyquist - MinimumSpanBins * df)));
    }
    return r;
}

std::optional<int> AutoscaleZoomPosition(int yMode, Extended wholeMax, Extended rangeMax, Extended rangeMin) {
    auto inSlider = [](Extended z) { return std::clamp(static_cast<int>(Round(z)), 10, 1990); };
    switch (yMode) {
        case YModeDb: return 1250;
        case YModeFromZero:
            if (wholeMax == 0 || rangeMax == 0) return std::nullopt;
            return inSlider(1000 / (wholeMax / rangeMax));
        case YModeSymmetric: {
            const Extended p = std::max(std::fabs(rangeMax), std::fabs(rangeMin));
            if (p == 0) return std::nullopt;
            const Extended g = (rangeMax - rangeMin) / 2 / p;
            return g >= 1 ? inSlider(1000 / g) : inSlider(2000 - Round(1000 / (g + 1)));
        }
        default: return std::nullopt;
    }
}

}  // namespace velquor
