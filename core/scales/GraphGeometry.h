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

// Pixels between the window edge and the plot area.
extern int GraphMarginLeft, GraphMarginRight, GraphMarginTop, GraphMarginBottom;

}  // namespace velquor
