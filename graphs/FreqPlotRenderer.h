#pragma once
// Draws a frequency window's picture from its model onto any canvas (the
// window's off-screen image, an exported image). Drawing reads the model,
// the palette and the graph values and changes none of them.

#include <cstdint>

#include "core/scales/SpectrumViewState.h"
#include "graphs/FreqGraphPalette.h"
#include "graphs/FreqPlotModel.h"
#include "platform/Canvas.h"

namespace velquor {

constexpr const char* NoDataNotice = "No Data to Draw or no Data Selected (press F5 to refresh)";
constexpr std::uint32_t NoticeColour = 0xFF00FF;  // fuchsia

// The column of frequency f: LinAxisPos on the linear axis, LogAxisPos on the others.
int FreqAxisX(const Spectrum_ViewState& view, const FreqPlotGeometry& g, Extended f);
// The row of a value, clamped into T..B; a missing value stands H div 2
// above the reference row.
int FreqValueRow(const FreqPlotModel& model, Extended value);

// Background, grid, frequency labels, frame and axis titles.
void DrawFreqGrid(Canvas& canvas, const FreqPlotModel& model, const FreqGraphColours& colours);
// Y labels, title, curve or bars, overlays, quality-control zones and verdict,
// or the notice when there is nothing to draw.
void DrawFreqData(Canvas& canvas, const FreqPlotModel& model, const FreqGraphColours& colours);

inline void RenderFreqPlot(Canvas& canvas, const FreqPlotModel& model, const FreqGraphColours& colours) {
    DrawFreqGrid(canvas, model, colours);
    DrawFreqData(canvas, model, colours);
}

}  // namespace velquor
