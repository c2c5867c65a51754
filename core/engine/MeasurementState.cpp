/*
 * Defines the single program-wide copy of the measurement state, with numbers zero, flags false
 * and text empty at start.
 */
#include "core/engine/MeasurementState.h"

namespace velquor {

Extended ScopePeakLeft = 0, ScopePeakRight = 0;
int ScopePeakIndexLeft = 0, ScopePeakIndexRight = 0;
Extended TotPowerPeakLeft = 0, TotPowerPeakRight = 0, TotPowerRmsLeft = 0, TotPowerRmsRight = 0;
Extended OffsetSumLeft = 0, OffsetSumRight = 0;
int AveragesDone = 0;
int ResponsePasses = 0;
// One extra element lets position 4096 be indexed directly.
std::array<int, IrPeakPositionCount + 1> IrPeakPositions{};
Extended ExpectedPeakPosition = 0;
bool PeakPositionError = false;
std::string PeakCheckText;
bool SoundCardLoop = false;
int IrWindowCount = 0, SpecWindowCount = 0, ScopeWindowCount = 0;

}  // namespace velquor
