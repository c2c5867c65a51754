#pragma once
// Geometry of the graph windows' plot area, shared by both kinds of graph
// window and by the axis mappings. Base values are set at start-up; an image
// export multiplies them by its print scale and restores them afterwards.
// GUI thread only.

namespace velquor {

constexpr int BaseGraphMarginLeft = 40;
constexpr int BaseGraphMarginRight = 20;
constexpr int BaseGraphMarginTop = 20;
constexpr int BaseGraphMarginBottom = 24;

constexpr int BaseGraphYTitleFontSize = 7;
constexpr int BaseGraphXTitleFontSize = 6;
constexpr int BaseGraphYLabelFontSize = 6;
constexpr int BaseGraphXLabelFontSize = 6;
constexpr int BaseGraphTitleFontSize = 12;

// Pixels between the window edge and the plot area.
extern int GraphMarginLeft, GraphMarginRight, GraphMarginTop, GraphMarginBottom;
// Font sizes (points) of the axis titles, axis labels and graph title.
extern int GraphYTitleFontSize, GraphXTitleFontSize, GraphYLabelFontSize, GraphXLabelFontSize, GraphTitleFontSize;
// 1 on screen; 2 or 3 while a wide image is exported.
extern int GraphPrintScale;

// Margins and font sizes back to their base values times scale.
void SetGraphPrintScale(int scale);

}  // namespace velquor
