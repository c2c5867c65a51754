#pragma once
// The room-acoustics curve plot, drawn on a canvas from values the window
// computed at its refresh points: the frame and grid, the title, the time and
// level labels, the two cursors with their read-outs, one sample per pixel
// column of the curve and, on the Schroeder plot, the regression line with
// its T60 and r. Also the no-data screen and the Y autoscale.
//
// Colours are 0x00BBGGRR. Texts are fixed(p, d) with "." as separator.

#include <string>

#include "platform/Canvas.h"
#include "platform/Extended.h"
#include "plugins/roomacoustics/RoomBandParameters.h"

namespace velquor {

constexpr int PlotBoxWidth = 571, PlotBoxHeight = 301;

struct PlotRect {
    int Left = 40, Top = 20, Right = 551, Bottom = 253, Middle = 136;
};
// The plot area of a canvas; the table and graph views leave the lower part free.
PlotRect PlotRectOf(int width, int height, int viewMode);

// Sample indices at the left and right edges of the time window (within the data).
struct PlotWindow {
    int MinIdx = 0, MaxIdx = 0;
};
PlotWindow PlotWindowOf(int minTimeMs, int maxTimeMs, int sampleRate, int dataLength);

// Text in `colour` on a solid box of `brush`; a line of the current pen.
void BoxedText(Canvas& canvas, int x, int y, const std::string& text, std::uint32_t colour, std::uint32_t brush);
void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2);

// fixed(p, d): d decimals, the general form beyond p integer digits.
std::string Fixed(Extended value, int precision, int digits);

// The read-outs: a cursor at `ms` on level or value y ("Y=-inf" without
// energy), the Schroeder fit's T60 ("[-!!-]" without one), and whether an r
// is flagged as a poor fit.
std::string CursorText(Extended ms, Extended y);
std::string T60Text(Extended t60Ms);
bool PoorCorrelation(Extended r);

struct RoomPlotPicture {
    int Kind = 0;                      // CurveKind
    const Extended* Values = nullptr;  // the plotted array, elements 0..DataLength
    int DataLength = 0, SampleRate = 0;
    int MinTimeMs = 0, MaxTimeMs = 10;   // the spin values, for the labels
    int TopGraph = 0, RangeGraph = 100;  // dB kinds
    Extended LinearFullScale = 1;        // linear kinds
    bool White = false, ShowRL = true;
    int ViewMode = 0;
    int Cursor1 = 0, Cursor2 = 0;
    FitLine Fit;  // the Schroeder plot's regression between the cursors
};

// The plot as far as it is the curve's (the table or graph is drawn after it).
void DrawRoomPlot(Canvas& canvas, const RoomPlotPicture& picture);
// " No Data " / " Press F5 " on black, whatever the background setting.
void DrawNoData(Canvas& canvas, int viewMode);

// The plot's mapping of samples and levels to the geometry the fit line uses.
PlotGeometry GeometryOf(const RoomPlotPicture& picture, const PlotRect& rect);

// The Y autoscale over the samples of the time window (from sample 1).
struct AutoScale {
    bool Linear = false;     // kinds 0 and 3: ScalePeak is the largest magnitude
    Extended ScalePeak = 0;  // dB kinds: the maximum
    int ScalePeakIndex = -1;
    int TopGraph = 0, RangeGraph = 0;  // dB kinds
};
AutoScale AutoScaleOf(int kind, const Extended* values, PlotWindow window);

}  // namespace velquor
