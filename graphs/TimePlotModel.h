#pragma once
// A time window's picture as computed at its refresh points: the view, the
// scale and a display list of everything to draw. Paint only walks the list
// (TimePlotRenderer.h), so a paint changes no state; the renderer serves
// the screen, the exported image and the printer alike.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <QPoint>

#include "graphs/TimeMapping.h"
#include "platform/Canvas.h"
#include "platform/math/Extended.h"

namespace velquor {

// One pen movement: a line to P (or a move when Line is false) in Colour.
struct PathStep {
    QPoint P;
    bool Line = true;
    std::uint32_t Colour = 0;
};

struct PlotRect {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    CanvasPen Pen;
    CanvasBrush Brush;
};
struct PlotPath {
    std::vector<PathStep> Steps;
    CanvasPen Pen;  // its colour is replaced per step
};
struct PlotText {
    int X = 0, Y = 0;
    std::string Text;
    CanvasFont Font;
    CanvasBrush Brush{0, BrushStyle::Clear};
    int Escapement = 0;  // tenths of a degree; 900 reads upward
};
struct PlotLogo {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
using PlotItem = std::variant<PlotRect, PlotPath, PlotText, PlotLogo>;

// The window's controls that the drawing reads.
struct TimeWindowControls {
    int Kind = 0;  // 0 Scope, 1 Impulse Response
    bool YAutoScale = true;
    bool IntervalMode = false;
    Extended FromMs = 0, ToMs = 20;
    int XZoom = 50;
    int YZoom = 32768;
    int SliderPosition = 0;
    int InfoMode = 0;
    bool GeneratorOverlay = false;
    bool FreeFieldOverlay = false;
    bool ShowLeft = true;
    bool ShowRight = true;
    std::string Caption;
};

// What a window keeps between refreshes.
struct TimeWindowScale {
    Extended PeakReference = 0;
    Extended ScaleReference = 0;
};

struct TimePlotModel {
    int Width = 0, Height = 0;  // the image
    int W = 0, H = 0, Top = 0, ZeroY = 0;
    TimeView View;
    TimeFormat Format;
    Extended YScale = 1;
    int XZoomMax = 1000;
    bool LocatePeakEnabled = false;
    Extended ValuesScaleMax = 1;  // for "Time Data Values"
    int SmallFontSize = 6;
    std::vector<PlotItem> Items;
};

// Computes the picture of a window of width x height pixels from the shared
// data, the selections and the settings; updates the window's scale references.
TimePlotModel BuildTimePlot(const TimeWindowControls& controls, TimeWindowScale& scale, int width, int height);

// The data range shown (samples 0..length - 1) of the current settings.
int TimeDataLengthNow();

}  // namespace velquor
