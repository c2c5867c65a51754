#pragma once
// State of the measurement passes: scope levels, averaging count, peak-position
// check. Written by the pass processing, read by the windows. GUI thread only.

#include <array>
#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor {

// Calibrated scope value of largest magnitude in the last pass (1.0 when silent) and its index.
extern Extended ScopePeakLeft, ScopePeakRight;
extern int ScopePeakIndexLeft, ScopePeakIndexRight;
// Total power of the last input per channel in dB: peak 20 log10(rms * sqrt 2), rms 20 log10(rms); 0 when silent.
extern Extended TotPowerPeakLeft, TotPowerPeakRight, TotPowerRmsLeft, TotPowerRmsRight;
// Sums of the raw values over one stimulus period (offset removal).
extern Extended OffsetSumLeft, OffsetSumRight;

// Passes processed since the measurement started.
extern int AveragesDone;
// Passes averaged into the stored impulse responses since they were last
// cleared; weights their running mean (fewer than AveragesDone when the
// responses were first needed in the middle of a run).
extern int ResponsePasses;
constexpr int IrPeakPositionCount = 4096;
extern std::array<int, IrPeakPositionCount + 1> IrPeakPositions;  // elements 1..4096
extern Extended ExpectedPeakPosition;
extern bool PeakPositionError;
// "P [Exp.: E] OK" / "... ERROR", composed once per pass.
extern std::string PeakCheckText;

// Test mode "MLS"/"SC_loop": the played signal stands in for the recording.
extern bool SoundCardLoop;

// Open result windows; the main window keeps these counts.
extern int IrWindowCount, SpecWindowCount, ScopeWindowCount;

}  // namespace velquor
