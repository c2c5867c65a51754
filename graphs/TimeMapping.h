#pragma once
// How a time window maps plot pixels to sample indices. Zoom Z and start S
// count fiftieths of a sample: Z = 50 shows one sample per pixel column.
// A view is either the slider view (zoom slider and scroll slider) or an
// interval in milliseconds.

#include <cstdint>

#include "platform/math/Extended.h"

namespace velquor {

// The input format the time windows read (PCM_IN settings, clamped).
struct TimeFormat {
    int BytesInBuffer = 8192;
    int Channels = 1;
    int Bits = 16;
    int SampleRate = 48000;

    int BytesPerSample() const { return Bits / 8 > 0 ? Bits / 8 : 1; }
    // Samples per channel.
    int DataLength() const;
};

// The current PCM_IN settings, clamped to what the data arrays hold (8 to
// 32 bits, one or two channels, 2^12 to 2^18 samples per channel).
TimeFormat CurrentTimeFormat();

struct TimeView {
    int MarginLeft = 40;
    int PlotWidth = 0;
    std::int64_t Z = 50;  // fiftieths of a sample per pixel column, at least 1
    std::int64_t S = 0;   // first sample, in fiftieths
    std::int64_t E = 0;   // last sample, in fiftieths

    int PixelToSample(int x) const;
    int SampleToPixel(int sample) const;
    int SamplesToPixels(int count) const;
    int ViewFirst() const;
    int ViewLast() const;
};

// The scroll slider's start in fiftieths, made even.
std::int64_t SliderStart(int position, const TimeFormat& format);
// The scroll slider's maximum for the input width (its end is the data end); 0 for other widths.
int ScrollSliderMax(int bits);
TimeView SliderView(int xZoom, int position, const TimeFormat& format, int marginLeft, int plotWidth);
TimeView IntervalView(Extended fromMs, Extended toMs, int sampleRate, int marginLeft, int plotWidth);
// The zoom at which all data fit into the plot less 25 pixels (plot taken as at least 26 wide).
int XZoomMaxOf(const TimeFormat& format, int plotWidth);

// An interval from the dialog made usable: From and To within the data's
// last sample time, To above From by at least one sample period.
void LimitViewInterval(Extended& fromMs, Extended& toMs, const TimeFormat& format);

// The grid's tick step in samples (Q x M) for a plot width at a print scale.
int TimeTickStep(const TimeView& view, int printScale);

}  // namespace velquor
