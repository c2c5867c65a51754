/*
 * Converts between samples, pixels and milliseconds for the time graphs. SliderView and
 * IntervalView build a view whose start S and end E count fiftieths of a sample, with Z such units
 * per pixel, so zooms finer than one sample per pixel stay whole numbers. The pixel and sample
 * conversions and the tick step work on that view, while CurrentTimeFormat supplies the sample
 * layout from the settings.
 */
#include "graphs/TimeMapping.h"

#include <algorithm>
#include <array>

#include "core/shared/SettingsStore.h"
#include "platform/NumberFormat.h"

namespace velquor {

int TimeFormat::DataLength() const {
    return static_cast<int>(Round(static_cast<Extended>(BytesInBuffer) / (Channels * BytesPerSample())));
}

TimeFormat CurrentTimeFormat() {
    TimeFormat f;
    f.Channels = ClampedChannels(PcmInChannels);
    // A stored width outside 8..32 bits would size and index nothing sensible.
    f.Bits = std::clamp(PcmInBits, 8, 32);
    f.BytesInBuffer = ClampedBytesInBuffer(PcmInBytesInBuffer, f.Channels, f.Bits);
    f.SampleRate = InputSampleRate();
    return f;
}

int TimeView::PixelToSample(int x) const {
    return static_cast<int>(Round(static_cast<Extended>((x - MarginLeft) * Z + S) / 50));
}

// Undoes PixelToSample up to rounding: with Z 100 and S 500, sample 50 gives (2500 - 500) / 100 =
// 20 pixels after the margin. Z must not be 0.
int TimeView::SampleToPixel(int sample) const {
    return static_cast<int>(Round(static_cast<Extended>(50 * static_cast<std::int64_t>(sample) - S) / Z)) + MarginLeft;
}

int TimeView::SamplesToPixels(int count) const {
    return static_cast<int>(Round(static_cast<Extended>(50 * static_cast<std::int64_t>(count)) / Z));
}

int TimeView::ViewFirst() const { return static_cast<int>(Round(static_cast<Extended>(S) / 50)); }
int TimeView::ViewLast() const { return static_cast<int>(Round(static_cast<Extended>(E) / 50)); }

std::int64_t SliderStart(int position, const TimeFormat& format) {
    const std::int64_t bytes = static_cast<std::int64_t>(format.BytesInBuffer) * format.BytesPerSample() / 2;
    // With 65536 bytes of mono data at 2 bytes per sample, position 1000 gives 25 * 65536 =
    // 1638400 fiftieths, or sample 32768, which is the data end.
    std::int64_t s = Round(8.0L * position / (320.0L * format.Channels) * bytes);
    if (s % 2 != 0) ++s;
    return s;
}

int ScrollSliderMax(int bits) {
    switch (bits) {
        case 16: return 1000;
        case 24: return 444;
        case 32: return 250;
        default: return 0;
    }
}

TimeView SliderView(int xZoom, int position, const TimeFormat& format, int marginLeft, int plotWidth) {
    TimeView v;
    v.MarginLeft = marginLeft;
    v.PlotWidth = plotWidth;
    v.Z = std::max(1, xZoom);
    v.S = SliderStart(position, format);
    v.E = plotWidth * v.Z + v.S;
    return v;
}

TimeView IntervalView(Extended fromMs, Extended toMs, int sampleRate, int marginLeft, int plotWidth) {
    TimeView v;
    v.MarginLeft = marginLeft;
    v.PlotWidth = plotWidth;
    const Extended period = 1000.0L / sampleRate;
    v.S = Round(fromMs * 50 / period);
    v.E = Round(toMs * 50 / period);
    // 0..20 ms at 48000 Hz is 48000 fiftieths, so 500 pixels give Z 96. Where the division leaves
    // a remainder, Z is rounded and the right plot edge misses E slightly.
    v.Z = std::max<std::int64_t>(1, Round(static_cast<Extended>(v.E - v.S) / std::max(1, plotWidth)));
    return v;
}

// The zoom at which the whole buffer takes up w - 25 pixels: 10000 samples at width 1025 give 500.
// The minimum of 26 keeps the divisor positive.
int XZoomMaxOf(const TimeFormat& format, int plotWidth) {
    const int w = std::max(26, plotWidth);
    return static_cast<int>(Round(static_cast<Extended>(format.BytesInBuffer) * 50 /
                                  (static_cast<Extended>(format.BytesPerSample()) * (w - 25) * format.Channels)));
}

void LimitViewInterval(Extended& fromMs, Extended& toMs, const TimeFormat& format) {
    const Extended period = 1000.0L / format.SampleRate;
    const Extended lastMs = (format.DataLength() - 1) * period;
    fromMs = std::clamp<Extended>(fromMs, 0, lastMs);
    toMs = std::min(toMs, lastMs);
    // A From at the last sample leaves no room, so To may end one sample period past it.
    if (toMs <= fromMs) toMs = fromMs + period;
}

int TimeTickStep(const TimeView& view, int printScale) {
    static constexpr std::array<int, 11> bounds{1, 2, 3, 4, 8, 14, 26, 36, 46, 76, 146};
    static constexpr std::array<std::array<int, 11>, 3> multipliers{{
        {512, 256, 64, 32, 16, 8, 6, 4, 2, 1, 1},
        {1280, 640, 160, 80, 40, 20, 15, 4, 2, 1, 1},
        {2560, 1280, 320, 160, 160, 80, 60, 8, 4, 2, 1},
    }};
    const int row = std::clamp(printScale, 1, 3) - 1;
    const int columns = row == 2 ? 11 : 9;
    const int q = view.PlotWidth / 4;
    // Plot width 800, margin 40 and Z 500 give q 200 and u 24. The first bound above that is 26,
    // so at print scale 1 the step is 200 * 6 = 1200 samples, or 120 pixels. When no bound exceeds
    // u, m stays 1.
    const int u = view.SamplesToPixels(view.MarginLeft + q);
    int m = 1;
    for (int i = 0; i < columns; ++i)
        if (bounds[static_cast<std::size_t>(i)] > u) {
            m = multipliers[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)];
            break;
        }
    // BuildTimeGrid divides by the step, and a plot under 4 pixels wide makes q 0.
    return std::max(1, q * m);
}

}  // namespace velquor
