#pragma once
// The parameter table and the bar graph of the room-acoustics window, drawn
// below the plot strip from the octave rows and the unfiltered row of the
// results. D50 is shown in per cent in the table and as a fraction in the
// graph; the graph's scale is the largest magnitude among the drawn bars.

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "plugins/roomacoustics/RoomAllBands.h"
#include "plugins/roomacoustics/window/RoomPlot.h"

namespace velquor {

struct ParamViewSettings {
    int RTcustFrom = -10, RTcustTo = -25;  // dB, for the labels
    int Ccustom = 80;                      // ms, for the labels
    bool SchrNoiseComp = true;             // marks the bands whose curve was compensated
    bool White = false;
    int ViewAcGraph = 0;             // the graph's parameter, 0..7
    int GrRange1 = 1, GrRange2 = 9;  // first and last band of the graph
};

// The table's eleven row labels, top to bottom, and the graph's parameter name.
std::vector<std::string> TableRowLabels(const ParamViewSettings& s);
std::string GraphParameterName(const ParamViewSettings& s);

void DrawParamTable(Canvas& canvas, const PlotRect& rect, const BandResults& results, const ParamViewSettings& s);
void DrawParamGraph(Canvas& canvas, const PlotRect& rect, const BandResults& results, const ParamViewSettings& s);

// The bar graph's scale: the largest magnitude of the chosen field over the
// drawn bands and the unfiltered row (a missing value counts as 1).
Extended GraphScale(const BandResults& results, const ParamViewSettings& s);

}  // namespace velquor
