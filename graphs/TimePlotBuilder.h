#pragma once
// The steps of BuildTimePlot, shared by its source files: a context that
// appends display items in drawing order.

#include <string>

#include "graphs/TimeGraphPalette.h"
#include "graphs/TimePlotModel.h"

namespace velquor {

struct TimePlotContext {
    const TimeWindowControls& Controls;
    TimePlotModel& Model;
    const TimeGraphColours& Colours;
    int ML = 0, MR = 0, MT = 0, MB = 0;

    CanvasFont Font(const char* name, int size, std::uint32_t colour, bool italic = false) const;
    // Text on the background colour (an opaque cell) or transparent.
    void Text(int x, int y, const std::string& text, const CanvasFont& font, bool opaque = true);
    void Line(int x1, int y1, int x2, int y2, std::uint32_t colour, PenStyle style = PenStyle::Solid,
              PenMode mode = PenMode::Copy);
    // y of a value at the current scale, limited to the plot.
    int ValueY(Extended value, Extended yScale) const;
    // A trace through column values, the first drawn at column firstColumn.
    void Trace(PlotPath& path, const std::vector<Extended>& values, int firstColumn, Extended yScale,
               std::uint32_t colour) const;
};

void BuildTimeGrid(TimePlotContext& ctx);
void BuildInfoBox(TimePlotContext& ctx, int x, int y, int width, const std::string (&lines)[6], int mode);
// The selection of the given record in the window's kind.
void BuildSelection(TimePlotContext& ctx, const struct TimeSelection& selection, int which);

}  // namespace velquor
