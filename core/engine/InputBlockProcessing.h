#pragma once
// The engine's handler of every returned input buffer: bookkeeping, meters,
// status texts, progress, the three halt guards (focus lost, in/out delay,
// CPU overload), and the pass processing when the buffer after the data
// window returns. GUI thread only.

#include <cstdint>

#include "platform/wave/WaveTypes.h"

namespace velquor {

// Held peaks lose this much at every block; smaller ones (and negative ones) drop to 0.
constexpr std::int64_t PeakMeterDecay = 1500;
extern std::int64_t InOutByteDifference;  // output minus input position at the last check, in frames

void ProcessInputBlock(WaveHeader* header);

// Stops both devices and gives the controls back, then shows the message
// (plug-in windows minimised around it).
void HaltMeasurement(const char* message, bool warning);

// Installs ProcessInputBlock as the input callback window's handler.
void InstallInputBlockProcessing();

}  // namespace velquor
