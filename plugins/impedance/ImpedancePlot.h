#pragma once
// Draws the impedance window's plot on a canvas: the no-data display, the
// time view of both channels (mode 0), the channels' power (1), |Z| and
// phase with the stored T-S curves (2) and the Nyquist plot (3). It only
// draws: the analysis, the autoscale and the time-range write-back happen
// before, in the window.

#include "platform/Canvas.h"
#include "plugins/impedance/ThieleSmall.h"

namespace velquor::ombrix {

constexpr int PlotWidth = 540, PlotHeight = 285;

struct PlotLayout {
    int Left = 40, Top = 20, Right = 510, Bottom = 265;
    int Quarter = 0, Middle = 0, ThreeQuarter = 0;
};
// The frame of a plot mode on a paint box of width x height.
PlotLayout LayoutFor(int mode, int width = PlotWidth, int height = PlotHeight);

// What the controls and scales say at the time of drawing.
struct PlotView {
    int Mode = 0;
    bool White = false, Log = true, PlotPhase = true;
    Extended MinF = 20, MaxF = 20000;
    int MinTimeMs = 0, MaxTimeMs = 10;
    int Top = 0, Range = 100;
    int OffsetImp = 0, RangeImp = 48;
    int ConfMode = 0;
    bool Uncalibrated = true;
    bool Loaded = false;
    int SampleRate = 48000;
    int FftSize = 4096;
    Extended TimeYScale = 1, NyquistScale = 0.001L;
    Extended ConstantMoltSpec = 1;
    std::string WindowName = "Right-B-H";
};

// Samples of the time view, each at most the data length.
struct SampleSpan {
    int Lo = 0, Hi = 0;
};
SampleSpan TimeSpan(const PlotView& view, int dataLength);

// Samples 1..450 of both channels (plus 1 for a loaded curve) and a data length.
bool PlotHasData(const PlotView& view, const ImpedanceAnalysis& analysis);

void PaintImpedancePlot(Canvas& canvas, const PlotView& view, const ImpedanceAnalysis& analysis,
                        const ThieleSmallState& ts);

// The probe check of the time view: "Peak L/R = 0.01 OK (<1)" and the like.
std::string ProbeCheckText(Extended peakLeft, Extended peakRight, int confMode);

}  // namespace velquor::ombrix
