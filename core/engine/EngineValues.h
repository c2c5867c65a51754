#pragma once
// Engine values that the transport clears before a recording and the pass
// processing, the calibrations and the windows read or write.
// Only the GUI thread touches them.

#include <array>
#include <cstdint>

#include "core/shared/SharedTypes.h"

namespace velquor {

extern std::array<std::int32_t, InSamplesElements> InSamples1, InSamples2;

// Set by the calibration pages before a calibration cycle; the engine reads them.
extern bool LevelCalibrationPending, LevelCalibrationRunning;
extern bool LatencyCalibrationPending, LatencyCalibrationRunning;
extern int CalibPlayLoops;

}  // namespace velquor
