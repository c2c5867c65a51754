#pragma once
// Draws a time window's display list (TimePlotModel) on a canvas: the
// screen's off-screen image, an exported image or a printer page image.

#include "graphs/TimePlotModel.h"

namespace velquor {

void RenderTimePlot(Canvas& canvas, const TimePlotModel& model);

// The 14 x 15 one-bit logo of the plot's top right corner (black on white).
const QImage& TimeLogoImage();

}  // namespace velquor
