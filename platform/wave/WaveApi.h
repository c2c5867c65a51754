#pragma once
// The wave-out and wave-in calls.
//
// Device 0 of both lists is the simulated sound card; devices 1.. are the
// real devices that PortAudio reports (an output list of the devices with
// output channels, an input list of those with input channels).
//
// Behaviour the engine relies on:
// - Buffers of any byte length are filled (or played) as one byte stream: a
//   frame may start in one buffer and end in the next.
// - Finished buffers come back in queue order as MM_WOM_DONE / MM_WIM_DATA
//   posted to the callback window (wParam the handle, lParam the header), so
//   they are handled on the GUI thread.
// - Reset returns every queued buffer as done; close refuses while buffers
//   are queued (WAVERR_STILLPLAYING).
// - Byte positions count from open: output bytes played, input bytes captured
//   since the recording started.
// - A call on a closed or unknown handle returns MMSYSERR_INVALHANDLE; a bad
//   record size or pointer returns MMSYSERR_INVALPARAM. Nothing crashes.
// - An output and an input open on the same card run as one duplex stream.
//
// Threads: every call is made from the GUI thread. The device side (the
// simulated card's clock thread, the PortAudio pump) works on the queued
// headers under the stream's lock and writes their flags atomically.

#include <cstdint>

#include "platform/WindowHandle.h"
#include "platform/wave/WaveTypes.h"

namespace velquor {

unsigned waveOutGetNumDevs();
MMResult waveOutGetDevCaps(unsigned device, WaveOutCaps* caps, unsigned size);
// The text of a result code, cut to size - 1 characters; MMSYSERR_INVALPARAM for a null or empty buffer.
MMResult waveOutGetErrorText(MMResult code, char* text, unsigned size);
MMResult waveOutOpen(HWaveOut* handle, unsigned device, const WaveFormat* format, WindowHandle callback,
                     std::uintptr_t instance, std::uint32_t flags);
MMResult waveOutPrepareHeader(HWaveOut handle, WaveHeader* header, unsigned size);
MMResult waveOutUnprepareHeader(HWaveOut handle, WaveHeader* header, unsigned size);
MMResult waveOutWrite(HWaveOut handle, WaveHeader* header, unsigned size);
MMResult waveOutReset(HWaveOut handle);
MMResult waveOutClose(HWaveOut handle);
MMResult waveOutGetPosition(HWaveOut handle, MMTime* time, unsigned size);

unsigned waveInGetNumDevs();
MMResult waveInGetDevCaps(unsigned device, WaveInCaps* caps, unsigned size);
MMResult waveInGetErrorText(MMResult code, char* text, unsigned size);
MMResult waveInOpen(HWaveIn* handle, unsigned device, const WaveFormat* format, WindowHandle callback,
                    std::uintptr_t instance, std::uint32_t flags);
MMResult waveInPrepareHeader(HWaveIn handle, WaveHeader* header, unsigned size);
MMResult waveInUnprepareHeader(HWaveIn handle, WaveHeader* header, unsigned size);
MMResult waveInAddBuffer(HWaveIn handle, WaveHeader* header, unsigned size);
MMResult waveInStart(HWaveIn handle);
MMResult waveInReset(HWaveIn handle);
MMResult waveInClose(HWaveIn handle);
MMResult waveInGetPosition(HWaveIn handle, MMTime* time, unsigned size);

// A posted completion is live while its handle is open and the header is
// still prepared there and done. Receivers drop the others: the buffers of a
// message that arrives after a reset, close or release may be gone.
bool waveOutCompletionIsLive(std::intptr_t wParam, std::intptr_t lParam);
bool waveInCompletionIsLive(std::intptr_t wParam, std::intptr_t lParam);

// The flags of a header, read safely while the device may be writing them.
std::uint32_t WaveHeaderFlags(const WaveHeader& header);

// Number of open wave handles, both directions.
unsigned WaveOpenHandleCount();

}  // namespace velquor
