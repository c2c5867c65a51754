#pragma once
// The measurement transport: starts and stops playing the stimulus and
// recording blocks, allocates and releases the device memory, and shows the
// transport state on the registered transport panel (core/host/MainWindowHost.h).
//
// Only the GUI thread touches anything here; the devices' notifications
// arrive through the callback windows (CallbackWindows.h).

#include <cstdint>
#include <string>

#include "core/shared/DeviceState.h"

namespace velquor {

extern bool OutputAllocated, InputAllocated;  // device memory held (Playing, Recording: DeviceState.h)
extern int OutputFrameBytes, InputFrameBytes;  // kept when a device is opened

// CPU-load timing of the passes, set when recording is opened.
extern std::int64_t RecordStartTick;
extern std::int64_t PassElapsedMs, PrevPassElapsedMs;
extern std::int64_t ExpectedPassMs;
extern int CpuOverrunCount;

// Milliseconds of a steady clock (the tick count).
std::int64_t TickCountMs();

void UpdateTransportIndicators();

void ReleaseOutput();
void AllocateOutput();
// The stimulus, built again when its output format changed (a load sets the
// rate or channels without the settings being applied), in fresh output memory.
void PrepareOutput();
bool OpenOutput();
void StartPlaying();
void StopPlaying();

void ReleaseInput();
void AllocateInput();
// NewRun clears the impulse responses; SameRun (the restart of an
// asynchronous run) keeps them, so that its passes average into them.
enum class InputOpening { NewRun, SameRun };
bool OpenInput(InputOpening opening = InputOpening::NewRun);
void StartRecording();
void StopRecording();

// After a start that failed half-way: closes whatever is open and clears the
// running flags, so no device stays open and no cycle waits.
void CloseDevicesAfterFailedStart();

// "Total 8K - 0.2 s." for the current input format.
std::string RecordingLengthText();

}  // namespace velquor
