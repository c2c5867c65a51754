#pragma once
// The measurement transport: starts and stops playing the stimulus and
// recording blocks, allocates and releases the device memory, and shows the
// transport state through the main window's display.
//
// Only the GUI thread touches anything here; the devices' notifications
// arrive through the callback windows (CallbackWindows.h).

#include <cstdint>
#include <functional>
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

// Colours in the stored form 0x00BBGGRR.
namespace TransportColour {
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Yellow = 0x00FFFF;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Silver = 0xC0C0C0;
}  // namespace TransportColour

// What the transport shows on the main window (TransportIndicators is one).
class TransportDisplay {
public:
    virtual ~TransportDisplay() = default;
    // The animation runs while playing or recording; panel "P" blue while
    // playing, panel "R" red while recording, both silver otherwise.
    virtual void ShowTransport(bool playing, bool recording) = 0;
    virtual void ShowStatus(const std::string& text, std::uint32_t colour) = 0;
    virtual void ShowFormat(const std::string& rate, const std::string& bits, const std::string& channels) = 0;
    virtual void ShowLength(const std::string& text) = 0;
};

// The main window's services that the transport calls; unset ones do nothing.
struct TransportHooks {
    std::function<void()> refreshTimeWindows;
    std::function<void()> minimizePluginForms;
    std::function<void()> restorePluginForms;
    std::function<void(int)> setCpuGauge;
};

void SetTransportDisplay(TransportDisplay* display);  // nullptr: show nothing
void SetTransportHooks(TransportHooks hooks);

void UpdateTransportIndicators();

void ReleaseOutput();
void AllocateOutput();
bool OpenOutput();
void StartPlaying();
void StopPlaying();

void ReleaseInput();
void AllocateInput();
bool OpenInput();
void StartRecording();
void StopRecording();

// After a start that failed half-way: closes whatever is open and clears the
// running flags, so no device stays open and no cycle waits.
void CloseDevicesAfterFailedStart();

// "Total 8K - 0.2 s." for the current input format.
std::string RecordingLengthText();

}  // namespace velquor
