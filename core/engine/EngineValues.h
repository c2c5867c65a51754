#pragma once
// Engine values that the transport clears before a recording and the pass
// processing, the calibrations and the windows read or write.
// Only the GUI thread touches them.

#include <array>
#include <cstdint>

#include "core/shared/SharedTypes.h"

namespace velquor {

constexpr int InSamplesElements = 263168;  // 2^18 + 1024: one channel's period for the deconvolution

extern std::array<std::int32_t, InSamplesElements> InSamples1, InSamples2;
extern int IrPeakIndex1, IrPeakIndex2;
extern Extended IrNormPeak1, IrNormPeak2, IrPeak1, IrPeak2;

// Set by the calibration pages before a calibration cycle; the engine reads them.
extern bool LevelCalibrationPending, LevelCalibrationRunning;
extern bool LatencyCalibrationPending, LatencyCalibrationRunning;
extern int CalibPlayLoops;

}  // namespace velquor
