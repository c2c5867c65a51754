#pragma once
// The plug-in plots' logarithmic frequency axis: the x offset of frequency f
// in a plot `width` pixels wide from minF to maxF, not clamped. The 0.001 Hz
// terms keep 0 Hz finite and a zero-width axis from dividing by zero.

#include "platform/math/Extended.h"

namespace velquor::plugin {

int LogFreqToX(int width, Extended minF, Extended maxF, Extended f);

}  // namespace velquor::plugin
