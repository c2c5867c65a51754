/*
 * Wraps the waveOut and waveIn calls and owns the headers, buffers and handles they work on. A
 * caller allocates headers and buffers, fills a format, opens the device, prepares and queues the
 * buffers, starts, and finally stops and closes. Almost every step reports through WaveIOStatus,
 * which is "OK" or the failed operation's name followed by the system's error text. A handle equal
 * to NoWaveHandle means closed, and the functions that allocate or free memory first detach a
 * device that is still open.
 */
#include "core/engine/WaveIO.h"

#include <memory>
#include <vector>

#include "core/engine/InputBufferPlan.h"
#include "core/engine/SimulatedCardSettings.h"
#include "core/shared/SettingsStore.h"

namespace velquor {

// Holds the latest result only: a later success replaces an earlier error with "OK". Test it
// directly after a call, or save it before the next one.
std::string WaveIOStatus = "OK";
WaveFormat WaveOutFormat, WaveInFormat;

WindowHandle WaveOutCallbackWnd = NoWindow;
WindowHandle WaveInCallbackWnd = NoWindow;

HWaveOut WaveOutHandle = NoWaveHandle;
WaveHeader* WaveOutHeader = nullptr;
std::uint8_t* PlayBuffer = nullptr;
int PlayBufferBytes = 0;
MMTime* WaveOutPosition = nullptr;

HWaveIn WaveInHandle = NoWaveHandle;
// Slots 1 to 8 are used and slot 0 stays null, so that index 0 can mean "no buffer", as in
// WaveInBufferIndex.
std::array<WaveHeader*, 9> InputHeaders{};
std::array<std::uint8_t*, 9> InputBuffers{};
MMTime* WaveInPosition = nullptr;

int CurrentInputBuffer = 0;
int BufferCounter = 0;
int PassCounter = 0;
int BlocksPerCycle = 0;
bool CycleRunning = false;
std::int64_t InputPeakLeft = 0, InputPeakRight = 0;
std::array<std::uint8_t, RecBufferBytes> RecBuffer{};

namespace {

// The memory behind the pointers above.
std::unique_ptr<WaveHeader> outHeaderStore;
std::unique_ptr<MMTime> outPositionStore, inPositionStore;
std::vector<std::uint8_t> playBufferStore;
std::array<std::unique_ptr<WaveHeader>, 9> inHeaderStore;
std::array<std::vector<std::uint8_t>, 9> inBufferStore;

void SetStatus(MMResult result, const char* operation) {
    if (result == MMSYSERR_NOERROR) {
        WaveIOStatus = "OK";
        return;
    }
    WaveIOStatus = operation;
    // Appends to the operation name already stored, giving for example "Play ERROR", a carriage
    // return and the system's message.
    WaveErrorText(result, WaveIOStatus);
}

// Also false for slots 1 to 8 while no headers are allocated, which keeps the functions below from
// using a null header.
bool ValidIndex(int index) { return index >= 1 && index <= 8 && InputHeaders[index] != nullptr; }

// Headers and buffers are released only while no device holds them: an
// input or output still open is reset and closed first, whatever failed before.
void DetachInput() {
    if (WaveInHandle == NoWaveHandle) return;
    // The reset hands back the queued buffers. Without it their headers could not be unprepared
    // and the close would fail while they were still queued.
    waveInReset(WaveInHandle);
    for (int i = 1; i <= 8; ++i)
        if (InputHeaders[i]) waveInUnprepareHeader(WaveInHandle, InputHeaders[i], sizeof(WaveHeader));
    if (waveInClose(WaveInHandle) == MMSYSERR_NOERROR) WaveInHandle = NoWaveHandle;
}

void DetachOutput() {
    if (WaveOutHandle == NoWaveHandle) return;
    waveOutReset(WaveOutHandle);
    if (WaveOutHeader) waveOutUnprepareHeader(WaveOutHandle, WaveOutHeader, sizeof(WaveHeader));
    // The handle is forgotten only when the close succeeded. WaveIOStatus is left alone here, so
    // detaching does not hide an earlier error.
    if (waveOutClose(WaveOutHandle) == MMSYSERR_NOERROR) WaveOutHandle = NoWaveHandle;
}

}  // namespace

void WaveErrorText(MMResult code, std::string& text) {
    char buffer[MaxErrorText - 1] = {};  // 255 characters with the terminating zero
    // Serves input errors too, since waveIn and waveOut share their result codes. The buffer
    // starts zeroed, so a failed lookup adds an empty text.
    waveOutGetErrorText(code, buffer, sizeof(buffer));
    text += "\r";
    text += buffer;
}

void SetPcmFormat(WaveFormat& f, int channels, int sampleRate, int bits) {
    f.FormatTag = WAVE_FORMAT_PCM;
    f.Channels = static_cast<std::uint16_t>(channels);
    f.SamplesPerSec = static_cast<std::uint32_t>(sampleRate);
    // Bytes per frame: 2 channels of 16 bits give 4. The byte rate on the next line is derived
    // from it, 192000 at 48000 Hz, so this must be set first.
    f.BlockAlign = static_cast<std::uint16_t>(channels * (bits / 8));
    f.AvgBytesPerSec = f.SamplesPerSec * f.BlockAlign;
    f.BitsPerSample = static_cast<std::uint16_t>(bits);
    // Plain PCM has no extra format bytes after the structure.
    f.Size = 0;
}

// ---- output ---------------------------------------------------------------------

void AllocWaveOutHeader() {
    DetachOutput();
    outHeaderStore = std::make_unique<WaveHeader>();
    outPositionStore = std::make_unique<MMTime>();
    WaveOutHeader = outHeaderStore.get();
    WaveOutPosition = outPositionStore.get();
    WaveOutHandle = NoWaveHandle;
}

void FreeWaveOutHeader() {
    DetachOutput();
    outHeaderStore.reset();
    outPositionStore.reset();
    WaveOutHeader = nullptr;
    WaveOutPosition = nullptr;
}

void AllocWaveOutBuffer(int bytes) {
    DetachOutput();
    playBufferStore.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0), 0);
    // Taken again after each assign, which may move the memory. A size of 0 or less gives an empty
    // buffer and PlayBufferBytes 0.
    PlayBuffer = playBufferStore.data();
    PlayBufferBytes = static_cast<int>(playBufferStore.size());
}

void FreeWaveOutBuffer() {
    DetachOutput();
    playBufferStore = {};
    PlayBuffer = nullptr;
    PlayBufferBytes = 0;
}

void PrepareWaveOut(HWaveOut handle, WaveHeader* header, std::uint8_t* buffer, int length, int loops) {
    // The length can be checked only against PlayBuffer, whose size is known here; for another
    // buffer the caller answers for it.
    if (!header || length < 0 || (buffer == PlayBuffer && length > PlayBufferBytes)) {
        SetStatus(MMSYSERR_INVALPARAM, "PrepareWaveOut ERROR");
        return;
    }
    *header = WaveHeader{};
    header->Data = reinterpret_cast<char*>(buffer);
    header->BufferLength = static_cast<std::uint32_t>(length);
    // Both flags on one header make the device repeat that single buffer Loops times. A count of 0
    // or less plays it once, without loop flags.
    header->Flags = loops > 0 ? WHDR_BEGINLOOP | WHDR_ENDLOOP : 0;
    header->Loops = loops > 0 ? static_cast<std::uint32_t>(loops) : 1;
    SetStatus(waveOutPrepareHeader(handle, header, sizeof(WaveHeader)), "PrepareWaveOut ERROR");
}

void OpenWaveOut(HWaveOut& handle, const WaveFormat& format, WindowHandle callbackWindow) {
    // Device 0 is the simulated card. Its settings must be applied before the open below, which is
    // when they take effect.
    if (SelectedAudioDeviceOUT == 0) ApplySimulatedCardSettings();
    SetStatus(waveOutOpen(&handle, static_cast<unsigned>(SelectedAudioDeviceOUT), &format, callbackWindow, 0,
                          CALLBACK_WINDOW | WAVE_ALLOWSYNC),
              "OpenWaveOut ERROR");
}

void PlayWaveOut(HWaveOut handle, WaveHeader* header) {
    SetStatus(waveOutWrite(handle, header, sizeof(WaveHeader)), "Play ERROR");
}

void ResetWaveOut(HWaveOut handle) { SetStatus(waveOutReset(handle), "ResetWaveOut ERROR"); }

void StopCloseWaveOut(HWaveOut& handle, WaveHeader* header) {
    // Returns without touching WaveIOStatus, so the error of a failed open survives when there is
    // nothing to close.
    if (handle == NoWaveHandle) return;
    SetStatus(waveOutReset(handle), "StopCloseWaveOut ERROR #1");
    SetStatus(waveOutUnprepareHeader(handle, header, sizeof(WaveHeader)), "StopCloseWaveOut ERROR #2");
    // Runs whatever the two steps before returned, and its result is the one left in WaveIOStatus.
    // After a failed close the handle is kept, so the close can be tried again.
    const MMResult r = waveOutClose(handle);
    SetStatus(r, "StopCloseWaveOut ERROR #3");
    if (r == MMSYSERR_NOERROR) handle = NoWaveHandle;
}

// ---- input ----------------------------------------------------------------------

void AllocWaveInHeaders() {
    DetachInput();
    for (int i = 1; i <= 8; ++i) {
        inHeaderStore[i] = std::make_unique<WaveHeader>();
        InputHeaders[i] = inHeaderStore[i].get();
    }
    inPositionStore = std::make_unique<MMTime>();
    WaveInPosition = inPositionStore.get();
    WaveInHandle = NoWaveHandle;
}

void FreeWaveInHeaders() {
    DetachInput();
    for (int i = 1; i <= 8; ++i) {
        inHeaderStore[i].reset();
        InputHeaders[i] = nullptr;
    }
    inPositionStore.reset();
    WaveInPosition = nullptr;
}

void AllocWaveInBuffers() {
    DetachInput();
    for (int i = 1; i <= 8; ++i) {
        // Slots beyond InputBufferCount get no memory and a null pointer, although all eight
        // headers exist.
        const int bytes = i <= InputBufferCount ? InputBufferSize[i] : 0;
        inBufferStore[i].assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0), 0);
        InputBuffers[i] = bytes > 0 ? inBufferStore[i].data() : nullptr;
    }
}

void FreeWaveInBuffers() {
    DetachInput();
    for (int i = 1; i <= 8; ++i) {
        inBufferStore[i] = {};
        InputBuffers[i] = nullptr;
    }
}

void OpenWaveIn(HWaveIn& handle, const WaveFormat& format, WindowHandle callbackWindow) {
    if (SelectedAudioDeviceIN == 0) ApplySimulatedCardSettings();
    SetStatus(waveInOpen(&handle, static_cast<unsigned>(SelectedAudioDeviceIN), &format, callbackWindow, 0,
                         CALLBACK_WINDOW | WAVE_ALLOWSYNC),
              "OpenWaveIn ERROR");
}

void PrepareWaveInBuffer(HWaveIn handle, int index, int bytes) {
    // A buffer is never handed over longer than it is.
    if (!ValidIndex(index) || bytes < 0 || static_cast<std::size_t>(bytes) > inBufferStore[index].size()) {
        SetStatus(MMSYSERR_INVALPARAM, "PrepareWaveIn ERROR");
        return;
    }
    WaveHeader* h = InputHeaders[index];
    *h = WaveHeader{};
    h->Data = reinterpret_cast<char*>(InputBuffers[index]);
    h->BufferLength = static_cast<std::uint32_t>(bytes);
    // Starts at the full length; the device overwrites it with the number of bytes really recorded
    // when it returns the buffer.
    h->BytesRecorded = static_cast<std::uint32_t>(bytes);
    SetStatus(waveInPrepareHeader(handle, h, sizeof(WaveHeader)), "PrepareWaveIn ERROR");
}

void QueueWaveInBuffer(HWaveIn handle, int index) {
    // An index without a header is reported as an invalid parameter and the device is not called.
    SetStatus(ValidIndex(index) ? waveInAddBuffer(handle, InputHeaders[index], sizeof(WaveHeader))
                                : MMSYSERR_INVALPARAM,
              "PrepareBufferWaveIn ERROR");
}

void PrepareAllWaveIn(HWaveIn handle) {
    std::string prepareError, queueError;
    bool failed = false;
    // The last buffer is left out: with InputBufferCount 4, buffers 1 to 3 are prepared and
    // queued, and 4 is not.
    for (int i = 1; i <= InputBufferCount - 1; ++i) {
        PrepareWaveInBuffer(handle, i, InputBufferSize[i]);
        if (WaveIOStatus != "OK") {
            prepareError = WaveIOStatus;
            failed = true;
        }
        QueueWaveInBuffer(handle, i);
        if (WaveIOStatus != "OK") {
            queueError = WaveIOStatus;
            failed = true;
        }
    }
    // Each step overwrites WaveIOStatus, so a failure at buffer 1 would be lost once buffer 2
    // succeeds. The last prepare error and the last queue error are joined instead.
    if (failed) WaveIOStatus = prepareError + queueError;
}

void StartWaveIn(HWaveIn handle) {
    SetStatus(waveInStart(handle), "Record ERROR");
    // Buffer notifications arrive as window messages on the GUI thread, so none is handled between
    // the start above and these resets.
    BufferCounter = 0;
    PassCounter = 0;
}

void UnprepareWaveInBuffer(HWaveIn handle, int index) {
    SetStatus(ValidIndex(index) ? waveInUnprepareHeader(handle, InputHeaders[index], sizeof(WaveHeader))
                                : MMSYSERR_INVALPARAM,
              "UnPrepareWaveIn ERROR");
}

void ResetWaveIn(HWaveIn handle) { SetStatus(waveInReset(handle), "ResetWaveIn ERROR"); }

void StopCloseWaveIn(HWaveIn& handle) {
    if (handle == NoWaveHandle) return;
    SetStatus(waveInReset(handle), "StopCloseWaveIn ERROR #1");
    // Tries each allocated header, including those PrepareAllWaveIn never prepared, so the caller
    // need not track which are in use.
    for (int i = 1; i <= 8; ++i)
        if (InputHeaders[i])
            SetStatus(waveInUnprepareHeader(handle, InputHeaders[i], sizeof(WaveHeader)), "StopCloseWaveIn ERROR #2");
    const MMResult r = waveInClose(handle);
    SetStatus(r, "StopCloseWaveIn ERROR #3");
    if (r == MMSYSERR_NOERROR) handle = NoWaveHandle;
}

bool WaveInBufferPending(int index) {
    // False also for an invalid index, so false alone does not show that a buffer holds recorded
    // data.
    return ValidIndex(index) && !(WaveHeaderFlags(*InputHeaders[index]) & WHDR_DONE);
}

int WaveInBufferIndex(const WaveHeader* header) {
    // Compares addresses, to find the slot of a header the device has returned. A null or unknown
    // header gives 0, which ValidIndex rejects.
    for (int i = 1; i <= 8; ++i)
        if (header && InputHeaders[i] == header) return i;
    return 0;
}

}  // namespace velquor
