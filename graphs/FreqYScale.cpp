/*
 * Computes the limits of the Y axis from the extremes, zoom and offset, and converts values to
 * pixel heights within them. Span carries a sign that ValueToPixel relies on, so both must be
 * given the same Y mode.
 */
#include "graphs/FreqYScale.h"

#include <cmath>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

Extended RoundTo5(Extended v) { return static_cast<Extended>(Round(v / 5) * 5); }

}  // namespace

YLimits ComputeYLimits(const YLimitInput& in) {
    YLimits out;
    const Extended z = in.Zoom;
    const Extended o = in.Offset;
    if (in.YMode == YModeDb) {
        const Extended d = std::fabs(in.Max - in.Min);
        out.Top = in.Max + d * (z + o - 1);
        out.Bottom = in.Min + d * o;
        if (in.RoundDb) {
            out.Top = RoundTo5(out.Top);
            out.Bottom = RoundTo5(out.Bottom);
        }
        // The user's range replaces the computed one after rounding, so it is not itself rounded.
        if (in.UserScale) {
            out.Top = in.UserTop;
            out.Bottom = in.UserBottom;
        }
        if (!(out.Top > out.Bottom)) out.Bottom = out.Top - 5;
        out.Span = out.Bottom - out.Top;
    } else {
        if (in.YMode == YModeSymmetric) {
            out.Top = (z + o) * (in.Max - in.Min);
            out.Bottom = o * (in.Max - in.Min);
        } else {
            out.Top = (z + o) * in.Max;
            out.Bottom = o * (in.Max - in.Min);
        }
        if (!(out.Top > out.Bottom)) out.Bottom = 0;
        out.Span = out.Top - out.Bottom;
    }
    // All-zero data in a linear mode gives Top = Bottom = 0; this keeps ValueToPixel from dividing
    // by zero.
    if (out.Span == 0) out.Span = 0.001L;
    return out;
}

Extended ValueToPixel(int yMode, int height, Extended value, Extended bottom, Extended span) {
    // Both factors are negative inside the range: height 300, bottom -80, span -60 and value -50
    // give -5 * -30 = 150.
    if (yMode == YModeDb) return height / span * (bottom - value);
    return height / span * (value - bottom);
}

int OriginRow(int yMode, int top, int height) {
    if (yMode == YModeSymmetric) return static_cast<int>(Round(height / 10.0L * 5 + top));
    return top + height;
}

}  // namespace velquor
