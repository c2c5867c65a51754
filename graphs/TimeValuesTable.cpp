/*
 * Fills one page of 16 rows with sample values, times and colours, plus the scale labels and
 * headings. A scroll step is 8 samples, so neighbouring positions share half their rows. Each
 * row's colour follows channel 1 alone, relative to scaleMax.
 */
#include "graphs/TimeValuesTable.h"

#include <algorithm>
#include <cmath>

#include "core/shared/SharedTypes.h"
#include "graphs/TimeColumns.h"
#include "platform/Colors.h"
#include "platform/NumberFormat.h"

namespace velquor {

int TimeValuesScrollMax(const TimeFormat& format) {
    // Bytes over channels times bits equals samples per channel over 8, the number of scroll
    // steps; the 2 taken off are the 16 rows shown. 8192 bytes of 16-bit mono give 512 - 2 = 510.
    return format.BytesInBuffer / (format.Channels * format.Bits) - 2;
}

TimeValuesTable ComputeTimeValues(int kind, const TimeFormat& format, Extended& scaleMax, int scrollPosition) {
    TimeValuesTable t;
    const std::string plusMinus = "\u00B1 ";
    const auto general3 = [](Extended v) { return FloatToStrF(v, FloatFormat::General, 3, 0); };
    // The scale spans magnitudes: a negative peak reference labels it by its size.
    t.TopLabel = plusMinus + general3(std::fabs(scaleMax));
    t.MiddleLabel = plusMinus + general3(std::fabs(scaleMax) / 2);
    t.BottomLabel = "0";
    // A very small buffer gives a negative maximum; 0 keeps the clamp's bounds in order.
    t.ScrollMax = std::max(0, TimeValuesScrollMax(format));
    t.Position = std::clamp(scrollPosition, 0, t.ScrollMax);
    const bool stereo = format.Channels == 2;
    t.Header1 = stereo ? "Values (Ch. 1)" : "Values (MONO)";
    t.Header2 = stereo ? "Values (Ch. 2)" : "";
    if (kind == 0) t.Caption = stereo ? "Time Data Values (Scope)" : "Time Data Values (Scope), MONO)";
    else t.Caption = stereo ? "Time Data Values (I.R.)" : "Time Data Values (I.R., MONO)";
    const Extended dt = 1000.0L / format.SampleRate;
    // Guards the division in each row. The labels are already formatted, and the caller's variable
    // changes too.
    if (scaleMax == 0) scaleMax = 1;
    for (int r = 1; r <= 16; ++r) {
        // Position 3 shows samples 25 to 40; at 48000 Hz the first of them is at 0.52083333 ms.
        const int k = 8 * t.Position + r;
        Extended y1 = 0, y2 = 0;
        if (kind == 0) {
            y1 = stereo ? ElementOrZero(ScopeData, 2LL * k) : ElementOrZero(ScopeData, k);
            y2 = stereo ? ElementOrZero(ScopeData, 2LL * k + 1) : 0;
        } else {
            y1 = ElementOrZero(ImpulseResponse1, k);
            y2 = stereo ? ElementOrZero(ImpulseResponse2, k) : 0;
        }
        TimeValuesRow& row = t.Rows[static_cast<std::size_t>(r - 1)];
        row.Sample = k;
        TimeWavelengthToRGB(std::fabs(y1 / scaleMax), row.R, row.G, row.B);
        row.Value1 = FloatToStrF(y1, FloatFormat::Fixed, 12, 10);
        row.Value2 = FloatToStrF(y2, FloatFormat::Fixed, 12, 10);
        row.Time = FloatToStrF(dt * 8 * t.Position + dt * r, FloatFormat::Fixed, 10, 8);
    }
    return t;
}

}  // namespace velquor
