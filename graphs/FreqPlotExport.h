#pragma once
// A frequency window's picture rendered straight into an image of a chosen
// size (the "Save as Bitmap" and "Print" path), at the print scale of that
// width, without resizing any widget.

#include <QImage>

#include "graphs/FreqPlotModel.h"

namespace velquor {

// 1 below 800 pixels, 2 from 800 to 1499, 3 from 1500.
int GraphPrintScaleFor(int width);

// Renders the window's view into an image of at most 4000 x 1000 pixels:
// margins and fonts are scaled for the time of the rendering and restored
// afterwards. The window's own model and view are not touched.
QImage RenderFreqPlotImage(int kind, const Spectrum_ViewState& view, const FreqPlotControls& controls,
                           const FreqExtremes& extremes, int width, int height);

}  // namespace velquor
