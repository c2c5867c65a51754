#include "graphs/FreqPlotExport.h"

#include <algorithm>

#include "core/scales/GraphGeometry.h"
#include "graphs/FreqGraphPalette.h"
#include "graphs/FreqPlotRenderer.h"

namespace velquor {

int GraphPrintScaleFor(int width) {
    if (width < 800) return 1;
    if (width < 1500) return 2;
    return 3;
}

QImage RenderFreqPlotImage(int kind, const Spectrum_ViewState& view, const FreqPlotControls& controls,
                           const FreqExtremes& extremes, int width, int height) {
    width = std::clamp(width, 1, 4000);
    height = std::clamp(height, 1, 1000);
    const int previousScale = GraphPrintScale;
    SetGraphPrintScale(GraphPrintScaleFor(width));
    Spectrum_ViewState v = view;
    FreqPlotControls c = controls;
    FreqExtremes e = extremes;
    FreqPlotModel model;
    RefreshFreqPlot(kind, v, c, e, FreqPlotGeometryOf(width, height), model);
    QImage image(width, height, QImage::Format_RGB32);
    {
        Canvas canvas(image);
        RenderFreqPlot(canvas, model, FreqGraphPalette);
    }
    SetGraphPrintScale(previousScale);
    return image;
}

}  // namespace velquor
