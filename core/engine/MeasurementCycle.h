#pragma once
// Starting and stopping measurement cycles, and the asynchronous restart.
//
// These are the engine's side of the main window's cycle commands: the
// window adds what only it can do (the blinded-mode start, showing the
// Sampling Info window) and calls these. GUI thread only.

namespace velquor {

enum class CycleCommandResult { Started, Stopped, Failed };

// Starts a synchronous play-and-record cycle, or stops the running one.
CycleCommandResult SampAndMLSCycle();

// Record only, and play only.
void SamplingOnOff();
void PlayOnOff();

// The 50 ms restart timer of the asynchronous mode (enabled by the engine
// after each pass, disabled by the cycle commands).
void SetAsyncRestartEnabled(bool enabled);
bool AsyncRestartEnabled();
// One tick of that timer: reopens the devices for the next pass unless the
// last buffer is still at the device. True when it restarted.
bool AsyncRestartTick();

}  // namespace velquor
