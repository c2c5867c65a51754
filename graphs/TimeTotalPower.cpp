/*
 * Turns sums of squared samples into dB levels, keeps them in the program-wide TotPower values and
 * words the label. RefreshScopeTotalPower feeds ScopeData through ComputeTotalPower, while
 * TotalPowerLabelOf only formats the levels it is given. The peak is that of a sine wave with the
 * same rms, not the largest sample found.
 */
#include "graphs/TimeTotalPower.h"

#include <algorithm>
#include <cmath>

#include "core/engine/MeasurementState.h"
#include "core/shared/SharedTypes.h"
#include "graphs/TimeMapping.h"
#include "platform/NumberFormat.h"
#include "platform/math/MathFunctions.h"

namespace velquor {

namespace {

// A sum of 1000000 over 100 samples has an rms of 100, so 40 dB rms and about 43.01 dB peak. The
// tests keep an empty count from the division and silence from the logarithm.
void Levels(Extended sum, int n, Extended& peak, Extended& rms) {
    const Extended r = n > 0 ? std::sqrt(sum / n) : 0;
    const Extended p = std::sqrt(2.0L) * r;
    peak = p > 0 ? 20 * Log10(p) : 0;
    rms = r > 0 ? 20 * Log10(r) : 0;
}

std::string Fixed2(Extended v) { return FloatToStrF(v, FloatFormat::Fixed, 5, 2); }

}  // namespace

TotalPower ComputeTotalPower(const Extended* data, int count, int channels) {
    TotalPower t;
    if (channels == 2) {
        // An odd last element has no partner and is dropped: a count of 5 gives 2 frames.
        const int frames = count / 2;
        Extended left = 0, right = 0;
        for (int i = 0; i < frames; ++i) {
            left += data[2 * i] * data[2 * i];
            right += data[2 * i + 1] * data[2 * i + 1];
        }
        Levels(left, frames, t.PeakLeft, t.RmsLeft);
        Levels(right, frames, t.PeakRight, t.RmsRight);
    } else {
        Extended sum = 0;
        for (int i = 0; i < count; ++i) sum += data[i] * data[i];
        Levels(sum, count, t.PeakLeft, t.RmsLeft);
    }
    return t;
}

void RefreshScopeTotalPower() {
    // Nonzero means the levels are already there. Silence also yields 0, so it is computed again
    // on each call.
    if (TotPowerPeakLeft != 0) return;
    const TimeFormat f = CurrentTimeFormat();
    // Counts the elements of both channels: 8192 bytes at 16 bits are 4096 elements, or 2048
    // stereo frames.
    const int count = std::min(f.BytesInBuffer / f.BytesPerSample(), ScopeDataElements);
    const TotalPower t = ComputeTotalPower(ScopeData.data(), count, f.Channels);
    TotPowerPeakLeft = t.PeakLeft;
    TotPowerRmsLeft = t.RmsLeft;
    if (f.Channels == 2) {
        TotPowerPeakRight = t.PeakRight;
        TotPowerRmsRight = t.RmsRight;
    }
}

TotalPowerLabel TotalPowerLabelOf(int calSignalUnits, int sampledKind, int channels, Extended peakLeft,
                                  Extended peakRight, Extended rmsLeft, Extended rmsRight) {
    TotalPowerLabel l;
    if (calSignalUnits != 4) {
        l.Hint = "For viewing Total Power, set SPL mode from Settings/Calibration menu";
        l.Caption = "Tot Power: not available";
        return l;
    }
    l.Enabled = true;
    // Enabled is already set, so another kind gives an enabled label with an empty caption.
    if (sampledKind != 1 && sampledKind != 2) return l;
    const bool peak = sampledKind == 1;
    const std::string left = Fixed2(peak ? peakLeft : rmsLeft);
    const std::string unit = peak ? " dB peak" : " dB rms";
    if (channels == 2)
        l.Caption = "Tot Power: " + left + "(L),  " + Fixed2(peak ? peakRight : rmsRight) + "(R) " + unit;
    else
        l.Caption = "Tot Power: " + left + unit;
    return l;
}

}  // namespace velquor
