#pragma once
// Total power of the scope data per channel in dB, as the engine computes it
// after each pass: peak 20 log10(sqrt 2 x rms), rms 20 log10(rms), 0 when
// the argument is not positive. A Scope window computes it itself while
// TotPowerPeakLeft is exactly 0 (data loaded from a file).

#include <string>

#include "platform/math/Extended.h"

namespace velquor {

struct TotalPower {
    Extended PeakLeft = 0, PeakRight = 0, RmsLeft = 0, RmsRight = 0;
};

// count: the samples of all channels in data (element 2i channel 1 and
// 2i + 1 channel 2 in stereo). Mono leaves the right values 0.
TotalPower ComputeTotalPower(const Extended* data, int count, int channels);

// Recomputes TotPowerPeakLeft ... TotPowerRmsRight from ScopeData when
// TotPowerPeakLeft is exactly 0 (mono keeps the right values).
void RefreshScopeTotalPower();

// The "Tot Power:" label of a Scope window: its caption (empty: leave the
// caption as it was), whether it is enabled, and its hint.
struct TotalPowerLabel {
    std::string Caption;
    bool Enabled = false;
    std::string Hint;
};
TotalPowerLabel TotalPowerLabelOf(int calSignalUnits, int sampledKind, int channels, Extended peakLeft,
                                  Extended peakRight, Extended rmsLeft, Extended rmsRight);

}  // namespace velquor
