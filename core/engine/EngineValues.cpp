#include "core/engine/EngineValues.h"

namespace velquor {

std::array<std::int32_t, InSamplesElements> InSamples1{}, InSamples2{};
int IrPeakIndex1 = 0, IrPeakIndex2 = 0;
Extended IrNormPeak1 = 0, IrNormPeak2 = 0, IrPeak1 = 0, IrPeak2 = 0;

bool LevelCalibrationPending = false, LevelCalibrationRunning = false;
bool LatencyCalibrationPending = false, LatencyCalibrationRunning = false;
int CalibPlayLoops = 0;

}  // namespace velquor
