/*
 * Defines the shared sample arrays and calibration flags, which start as zero or false.
 */
#include "core/engine/EngineValues.h"

namespace velquor {

std::array<std::int32_t, InSamplesElements> InSamples1{}, InSamples2{};

bool LevelCalibrationPending = false, LevelCalibrationRunning = false;
bool LatencyCalibrationPending = false, LatencyCalibrationRunning = false;
int CalibPlayLoops = 0;

}  // namespace velquor
