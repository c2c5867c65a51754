#pragma once
// What a frequency window's drawing shows, computed at its refresh points
// (shown, data changed, view changed, settings applied). The renderer only
// reads this: a paint changes nothing and shows no message.

#include <optional>
#include <string>
#include <vector>

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"
#include "graphs/FreqYScale.h"
#include "graphs/QualityControl.h"

namespace velquor {

// The plot inside a panel: L, T the plot's top-left, W, H its size.
struct FreqPlotGeometry {
    int PanelWidth = 0;
    int PanelHeight = 0;
    int L = 0, T = 0, W = 0, H = 0;
    int AxisTitleY = 0;  // vertical reference of the rotated Y title
    int R() const { return L + W; }
    int B() const { return T + H; }
};
FreqPlotGeometry FreqPlotGeometryOf(int panelWidth, int panelHeight);

// The extremes of the displayed values and the bins (or bands) they lie at.
struct FreqExtremes {
    Extended Max = -1e1000L;
    Extended Min = 1e1000L;
    int MaxIndex = 0;
    int MinIndex = 0;
};
// Over 0..Fs/2 (wholeRange) or the plotted range; plug-in windows take their
// plug-in's Y scale; on the octave axis the non-zero band values count too
// (of a bank that holds energy: a silent bank has no bands).
FreqExtremes FindExtremes(int kind, const Spectrum_ViewState& view, int bank, bool wholeRange);

// The window's switches that the drawing depends on.
struct FreqPlotControls {
    bool Autoscale = true;
    bool RoundDb = true;
    bool UserScale = false;  // user dB range
    int YZoomPosition = 1000;
    int YOffsetPosition = 1000;
    bool OverlayWindowShowing = false;
    bool QualityControlOn = false;
};

struct OverlayCurve {
    int Slot = 1;
    int Offset = 0;
    std::uint32_t Color = 0;
    std::vector<Extended> PixelValues;
};

// The quality-control zones: the mask curves reduced to pixels and, per
// judged bin (from Bins.First), whether the data break through.
struct QcPicture {
    QcBinRange Bins;
    std::vector<Extended> UpperPixels, LowerPixels;
    std::vector<bool> UpperBreach, LowerBreach;
    QcVerdict Verdict;
};

struct FreqPlotModel {
    int Kind = 0;
    Spectrum_ViewState View;
    FreqPlotGeometry Geometry;
    bool NoData = true;
    bool BankValid = false;
    FreqExtremes Extremes;
    YLimits Limits;
    std::string Title;
    std::vector<Extended> PixelValues;
    Extended BinsPerPixel = 1;
    std::vector<OverlayCurve> Overlays;
    std::optional<QcPicture> Qc;
};

// A refresh point: fits the plotted range of view (FitPlottedRange), finds the
// extremes (kept in `extremes` for drawings with autoscale off), reduces the
// data, reads the overlays and the masks. A failing overlay slot is disabled
// and a failing mask switches controls.QualityControlOn off, each reported
// once here. A kind without a bank draws nothing and says so once.
void RefreshFreqPlot(int kind, Spectrum_ViewState& view, FreqPlotControls& controls, FreqExtremes& extremes,
                     const FreqPlotGeometry& geometry, FreqPlotModel& model);

// The title of a view: "Power (dB)", "Phase", ...
std::string FreqPlotTitle(int kind, const Spectrum_ViewState& view);

}  // namespace velquor
