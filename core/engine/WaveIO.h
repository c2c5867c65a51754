#pragma once
// The engine's wave routines: one output device and one input device, both
// with a window callback, their headers and buffers, the status text of the
// last call, the accumulation buffer RecBuffer, buffer and pass counters and
// the held input peaks.
//
// Every routine that calls the device sets WaveIOStatus: "OK", or the
// operation's text, "\r" and the system's text of the error. Callers compare
// it with "OK" and show it. Header and buffer arrays are indexed 1..8.
// Only the GUI thread touches anything here; the devices report finished
// buffers as posted messages (CallbackWindows.h).

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/WindowHandle.h"
#include "platform/wave/WaveApi.h"

namespace velquor {

constexpr int RecBufferBytes = 4194304;  // 4 MB

extern std::string WaveIOStatus;
extern WaveFormat WaveOutFormat, WaveInFormat;

// The hidden windows that receive the devices' notifications (CallbackWindows.h).
extern WindowHandle WaveOutCallbackWnd, WaveInCallbackWnd;

extern HWaveOut WaveOutHandle;
extern WaveHeader* WaveOutHeader;  // null until AllocWaveOutHeader
extern std::uint8_t* PlayBuffer;   // null until AllocWaveOutBuffer
extern int PlayBufferBytes;
extern MMTime* WaveOutPosition;

extern HWaveIn WaveInHandle;
extern std::array<WaveHeader*, 9> InputHeaders;     // 1..8, null until AllocWaveInHeaders
extern std::array<std::uint8_t*, 9> InputBuffers;   // 1..8, null until AllocWaveInBuffers
extern MMTime* WaveInPosition;

extern int CurrentInputBuffer;  // index of the buffer just returned, 0 before the first
extern int BufferCounter;       // buffers returned in this pass, 0..N-1
extern int PassCounter;         // passes completed in this cycle
extern int BlocksPerCycle;
extern bool CycleRunning;       // blocks still to be recorded in this cycle

extern std::int64_t InputPeakLeft, InputPeakRight;

extern std::array<std::uint8_t, RecBufferBytes> RecBuffer;

// Appends "\r" and the system's text of the code.
void WaveErrorText(MMResult code, std::string& text);
void SetPcmFormat(WaveFormat& format, int channels, int sampleRate, int bits);

void AllocWaveOutHeader();
void FreeWaveOutHeader();
void AllocWaveOutBuffer(int bytes);
void FreeWaveOutBuffer();
void PrepareWaveOut(HWaveOut handle, WaveHeader* header, std::uint8_t* buffer, int length, int loops);
void OpenWaveOut(HWaveOut& handle, const WaveFormat& format, WindowHandle callbackWindow);
void PlayWaveOut(HWaveOut handle, WaveHeader* header);
void ResetWaveOut(HWaveOut handle);
// Reset, unprepare, close; each step sets the status. A handle that was never
// opened has nothing to close: the status of the failed open stays.
void StopCloseWaveOut(HWaveOut& handle, WaveHeader* header);

void AllocWaveInHeaders();
void FreeWaveInHeaders();
void AllocWaveInBuffers();  // buffers 1..InputBufferCount with InputBufferSize
void FreeWaveInBuffers();
void OpenWaveIn(HWaveIn& handle, const WaveFormat& format, WindowHandle callbackWindow);
void PrepareWaveInBuffer(HWaveIn handle, int index, int bytes);
void QueueWaveInBuffer(HWaveIn handle, int index);
// Prepares and queues buffers 1..N-1; buffer N stays out of the queue.
void PrepareAllWaveIn(HWaveIn handle);
void StartWaveIn(HWaveIn handle);
void UnprepareWaveInBuffer(HWaveIn handle, int index);
void ResetWaveIn(HWaveIn handle);
void StopCloseWaveIn(HWaveIn& handle);
bool WaveInBufferPending(int index);
int WaveInBufferIndex(const WaveHeader* header);  // 1..8, 0 for a header that is none of them

// Handles one returned input buffer: copies a data buffer into `buffer` at its
// place in the data window, counts buffers and passes, re-queues the previous
// buffer of the ring and updates the held peaks.
void WaveInBlockDone(HWaveIn inHandle, std::span<std::uint8_t> buffer, WaveHeader* header, std::int64_t& inBytes,
                     std::int64_t& outBytes, HWaveOut outHandle, MMTime* inTime, MMTime* outTime, int channels,
                     int bits, std::int64_t& peakLeft, std::int64_t& peakRight);

// Zeroes bytes 0..lastIndex, never past the buffer.
void ClearBuffer(std::span<std::uint8_t> buffer, int lastIndex);
// Zeroes from the position reached in the current pass up to bytes div 2,
// never before the start nor past the buffer.
void ClearRecBufferTail(std::span<std::uint8_t> buffer, int bytes);

int BytesPerFrame(int channels, int bits);
double BufferSeconds(int sampleRate, int count);

bool IsLeadInBuffer();
bool IsDataBuffer();
bool IsLastDataBuffer();
bool IsPastDataBuffer();
bool IsProcessingBuffer();

void WaitMs(int milliseconds);
// Zeroes both counters, writes the output header and starts recording at once.
// A failure of either call is left in the status ("Play ERROR", "Record ERROR").
void StartPlayAndRecord(HWaveOut outHandle, WaveHeader* outHeader, HWaveIn inHandle);
// Byte positions of both devices; a device that is not open reads 0.
void GetInOutPositions(HWaveIn inHandle, MMTime* inTime, HWaveOut outHandle, MMTime* outTime);
// True at once when DoFDTest is off; otherwise opens and closes the output and
// then the input at sampleRate with the current formats.
bool CheckFullDuplexRate(int sampleRate);

}  // namespace velquor
