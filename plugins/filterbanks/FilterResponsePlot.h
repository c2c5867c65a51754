#pragma once
// The filter-banks window's small response plot: a 206 x 85 picture with a
// level grid of 5 dB steps from 0 to -50 dB and a logarithmic frequency axis
// from 50 Hz to about 24 kHz, and the designed filter's response over it.

#include <QImage>

#include "plugins/common/IIRFilter.h"

namespace velquor::brennic {

constexpr int PlotWidth = 206, PlotHeight = 85;
constexpr int PlotLastPoint = 3280;  // of the 3328 intervals: about 0.493 of the sample rate

// Pixel of a level (dB, clamped to -50..0) and of a frequency (Hz) in the plot.
int LevelToPlotY(Extended level);
int FrequencyToPlotX(Extended f);

// The background picture: black ground, grey grid, labels.
QImage FilterPlotBackground();
// The background with the response of `filter` (designed, its ResponseDB filled) in lime.
QImage FilterPlot(const IIRFilter& filter, int sampleRate);

}  // namespace velquor::brennic
