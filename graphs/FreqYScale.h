#pragma once
// The Y range of a frequency plot and the row of a value in it.

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

struct YLimitInput {
    int YMode = YModeDb;
    Extended Max = 0;  // the extremes the range is built on
    Extended Min = 0;
    Extended Zoom = 1;    // YZoomFactor
    Extended Offset = 0;  // YOffsetFactor
    bool RoundDb = false;
    bool UserScale = false;  // the user's fixed dB range
    Extended UserTop = 0;
    Extended UserBottom = 0;
};

struct YLimits {
    Extended Top = 0;
    Extended Bottom = 0;
    // Bottom - Top in dB mode, Top - Bottom otherwise; never 0.
    Extended Span = 0.001L;
};

// The drawn limits: in dB mode Max + D (Z + O - 1) down to Min + D O with
// D = |Max - Min|, optionally rounded to 5 dB, or the user's range; a top not
// above the bottom gives top - 5 (dB) or a bottom of 0 (linear modes).
YLimits ComputeYLimits(const YLimitInput& in);

// Distance in pixels of value above the plot's reference row.
Extended ValueToPixel(int yMode, int height, Extended value, Extended bottom, Extended span);

// The reference row V: the bottom B, or mid-height in symmetric mode.
int OriginRow(int yMode, int top, int height);

// A per-pixel value that stands for "no value in this column" (the drawing
// also treats a NaN so).
inline bool IsMissingPixelValue(Extended v) { return v >= 1e50L || v <= -1e50L; }

}  // namespace velquor
