#pragma once
// Starting and stopping measurement cycles, and the asynchronous restart.
//
// These are the engine's side of the main window's cycle commands: the
// window adds what only it can do (the blinded-mode start, showing the
// Sampling Info window) and calls these. GUI thread only.

#include "core/engine/AsyncRestart.h"

namespace velquor {

enum class CycleCommandResult { Started, Stopped, Failed };

// Starts a synchronous play-and-record cycle, or stops the running one.
CycleCommandResult SampAndMLSCycle();

// Empties the average and the peak-position check for a cycle that starts:
// every start, the calibrations' included.
void ResetAveraging();

// Record only, and play only.
void SamplingOnOff();
void PlayOnOff();

// One tick of the asynchronous restart timer (AsyncRestart.h): reopens the devices for the next pass unless the
// last buffer is still at the device. True when it restarted.
bool AsyncRestartTick();

// Connects the engine's handlers to the devices' callback window and to the
// restart timer; the program calls it once at start.
void InstallMeasurementEngine();

}  // namespace velquor
