/*
 * Starts and stops the two halves of a measurement, playing the stimulus and recording blocks, on
 * top of the device calls of WaveIO.cpp. Each start releases and allocates the device memory,
 * opens the device, prepares its buffers and only then sets Playing or Recording. Errors come back
 * in the shared WaveIOStatus, which nearly every device call overwrites, so it is tested right
 * after a call and saved before anything is closed. The output is given a loop count long enough
 * to cover all passes of the recording.
 */
#include "core/engine/Transport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/engine/EngineValues.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/SignalBuffer.h"
#include "core/signal/StimulusBuilder.h"
#include "platform/ColourTable.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

bool OutputAllocated = false, InputAllocated = false;
int OutputFrameBytes = 0, InputFrameBytes = 0;
std::int64_t RecordStartTick = 0;
std::int64_t PassElapsedMs = 0, PrevPassElapsedMs = 0;
std::int64_t ExpectedPassMs = 0;
int CpuOverrunCount = 0;

namespace {

// Callers test the result for null, so the transport also runs with no panel registered.
TransportDisplay* display() { return CurrentTransportDisplay(); }

void refreshTimeWindows() {
    if (MainWindowHost* host = CurrentMainWindowHost()) host->RefreshTimeWindows(nullptr);
}

const char* const FailureCauses =
    "\rPossible causes:\r  - the audio device is in use by another application\r  - unsupported Sampling Rate\r\r"
    "Check Settings/Hardware options and try selecting another audio device\r"
    "Try selecting a standard Sampling Rate (11025, 22050 or 44100 Hz)";

// Plug-in windows are minimised around every box that can cover them.
void ShowFailure(const std::string& text) { ShowMessageOverPlugins(text, MsgType::Error); }

// Bytes recorded in one pass. Buffers are numbered from 1, and the second bound keeps the index
// inside the table if the count is larger.
int PlannedInputBytes() {
    int sum = 0;
    for (int i = 1; i <= InputBufferCount && i <= MaxInputBuffers; ++i) sum += InputBufferSize[i];
    return sum;
}

// Passes of a cycle: the recording ends after the first pass at a count below 1
// (only a settings file edited by hand holds one), so the output covers it too.
int CycleBlocks() { return std::max(BlocksToBeAveraged, 1); }

// Output loops: the cycle's passes, AddedPlayCycles more, and two periods.
int OutputLoops() {
    if (LevelCalibrationPending) return CalibPlayLoops * (PcmOutBits / 8);
    const int inputFrame = BytesPerFrame(PcmInChannels, PcmInBits);
    // An input format with no whole byte per frame counts as 0 frames instead of dividing by zero;
    // the result is then the minimum of 2 loops.
    const long long frames = inputFrame > 0 ? PlannedInputBytes() / inputFrame : 0;
    // A maximum length sequence of order n has 2^n - 1 samples, so order 14 gives 16383 plus the
    // added samples. The shift is done in 64 bits.
    const long long period = (1LL << SignalOrderOfType(MLSType)) - 1 + AddedSignalSamples;
    if (period <= 0) return 2;
    // Settings are outside input: the added cycles are used clamped, and the count stays an int.
    const Extended passes = static_cast<Extended>(CycleBlocks()) + ClampedAddedPlayCycles(AddedPlayCycles);
    // With 16384 frames per pass, a period of 16383 and 5 passes, 16384 / 16383 * 5 is about
    // 5.0003, which rounds to 5, and the two spare periods make 7 loops.
    const Extended loops = Round(static_cast<Extended>(frames) / period * passes) + 2;
    // Clamped while still floating point, because converting a value beyond the int range would be
    // undefined.
    return static_cast<int>(std::clamp<Extended>(loops, 2, std::numeric_limits<int>::max()));
}

void ClearMeasurementArrays(InputOpening opening) {
    ScopeData.fill(0);
    InSamples1.fill(0);
    InSamples2.fill(0);
    ScopePeakIndexLeft = ScopePeakIndexRight = 0;
    ScopePeakLeft = ScopePeakRight = 0;
    // The responses, their peaks and ResponsePasses are cleared or kept together, so a kept
    // average is not left with a pass count of 0.
    if (opening == InputOpening::SameRun) return;
    std::fill_n(ImpulseResponse1.begin(), ImpulseResponseClearCount, Extended{0});
    std::fill_n(ImpulseResponse2.begin(), ImpulseResponseClearCount, Extended{0});
    IrPeakIndex1 = IrPeakIndex2 = 0;
    IrNormPeak1 = IrNormPeak2 = IrPeak1 = IrPeak2 = 0;
    ResponsePasses = 0;
}

}  // namespace

std::int64_t TickCountMs() {
    using namespace std::chrono;
    // The clock's zero point is arbitrary, so only differences between two ticks mean anything;
    // changes of the system time do not affect them.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}


void UpdateTransportIndicators() {
    if (display()) display()->ShowTransport(Playing, Recording);
}

// ---- output ---------------------------------------------------------------------

void ReleaseOutput() {
    if (!OutputAllocated) return;
    FreeWaveOutBuffer();
    FreeWaveOutHeader();
    OutputAllocated = false;
}

void AllocateOutput() {
    // Memory already held is kept at its old size. After SignalBytes changes, ReleaseOutput has to
    // run first, as PrepareOutput does.
    if (OutputAllocated) return;
    AllocWaveOutHeader();
    AllocWaveOutBuffer(4 * std::max(SignalBytes, 0));
    OutputAllocated = true;
}

bool OpenOutput() {
    SetPcmFormat(WaveOutFormat, PcmOutChannels, PcmOutSamplingFrequency, PcmOutBits);
    OutputFrameBytes = BytesPerFrame(PcmOutChannels, PcmOutBits);
    OpenWaveOut(WaveOutHandle, WaveOutFormat, WaveOutCallbackWnd);
    if (WaveIOStatus != "OK") {
        StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
        ShowFailure(std::string("Playing Failed") + FailureCauses);
        return false;
    }
    const int length = std::clamp(SignalBytes, 0, PlayBufferBytes);
    // The header covers exactly the signal, so the loop repeats whole periods; the extra word
    // copied below lies outside it.
    PrepareWaveOut(WaveOutHandle, WaveOutHeader, PlayBuffer, length, OutputLoops());
    if (WaveIOStatus != "OK") ShowFailure(WaveIOStatus);
    // One period and the word after it, as far as both buffers reach.
    const int words = SignalBytes / 2 + 1;
    // For a signal of 32766 bytes, words is 16384 and 32768 bytes are copied, if both buffers are
    // that long. With an empty play buffer the minimum is 0 and nothing is copied.
    const int bytes = std::min({2 * words, PlayBufferBytes, SignalBufferBytes});
    if (bytes > 0) std::memcpy(PlayBuffer, SignalBuffer.data(), static_cast<std::size_t>(bytes));
    return true;
}

// The order matters: a rebuild can change SignalBytes, from which AllocateOutput takes the buffer
// size, and AllocateOutput does nothing until the old memory is released.
void PrepareOutput() {
    RebuildOutputSignalIfFormatChanged();
    ReleaseOutput();
    AllocateOutput();
}

void StartPlaying() {
    PrepareOutput();
    if (!OpenOutput()) return;
    PlayWaveOut(WaveOutHandle, WaveOutHeader);
    if (WaveIOStatus != "OK") {
        // StopCloseWaveOut sets WaveIOStatus itself, and a successful close would leave "OK"
        // there. The copy lets callers still see why playing failed.
        const std::string status = WaveIOStatus;
        ShowFailure(status);
        StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
        WaveIOStatus = status;
        Playing = false;
        UpdateTransportIndicators();
        return;
    }
    Playing = true;
    UpdateTransportIndicators();
}

void StopPlaying() {
    StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
    Playing = false;
    UpdateTransportIndicators();
}

// ---- input ----------------------------------------------------------------------

void ReleaseInput() {
    if (!InputAllocated) return;
    FreeWaveInHeaders();
    FreeWaveInBuffers();
    InputAllocated = false;
}

void AllocateInput() {
    if (InputAllocated) return;
    AllocWaveInHeaders();
    AllocWaveInBuffers();
    InputAllocated = true;
}

bool OpenInput(InputOpening opening) {
    ClearBuffer(RecBuffer, 2097152);
    SetPcmFormat(WaveInFormat, PcmInChannels, PcmInSamplingFrequency, PcmInBits);
    InputFrameBytes = BytesPerFrame(PcmInChannels, PcmInBits);
    OpenWaveIn(WaveInHandle, WaveInFormat, WaveInCallbackWnd);
    if (WaveIOStatus != "OK") {
        StopCloseWaveIn(WaveInHandle);
        ShowFailure(std::string("Recording Failed") + FailureCauses);
        return false;
    }
    PrepareAllWaveIn(WaveInHandle);
    if (WaveIOStatus != "OK") {
        // A ring that could not be queued would record nothing: say so and close.
        const std::string status = WaveIOStatus;
        StopCloseWaveIn(WaveInHandle);
        WaveIOStatus = status;
        ShowFailure(status);
        return false;
    }
    // The same count that OutputLoops uses, so the recording and the stimulus agree on the number
    // of passes.
    BlocksPerCycle = CycleBlocks();
    ClearMeasurementArrays(opening);
    RecordStartTick = TickCountMs();
    PassElapsedMs = PrevPassElapsedMs = 0;
    const Extended bytesPerSecond = static_cast<Extended>(InputSampleRate()) * std::max(InputFrameBytes, 1);
    // For example 32768 planned bytes at 48000 Hz and 4 bytes per frame: 32768 / 192000 * 1000 is
    // 170.7, kept as 171 ms.
    ExpectedPassMs = Round(PlannedInputBytes() / bytesPerSecond * 1000);
    CpuOverrunCount = 0;
    return true;
}

std::string RecordingLengthText() {
    const int frameBytes = std::max(BytesPerFrame(PcmInChannels, PcmInBits), 1);
    // At least 1, because it divides below. With 4 bytes per frame, 32768 bytes are 8192 frames,
    // shown as "8K".
    const std::int64_t k = Round(static_cast<Extended>(PcmInBytesInBuffer) / (frameBytes * 1024.0L));
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%4.1f",
                  BufferSeconds(InputSampleRate(), 2 * (PcmInBytesInBuffer / frameBytes)));
    return "Total " + IntToStr(k) + "K - " + seconds + " s.";
}

void StartRecording() {
    // The buffer sizes are fixed at allocation, so the old buffers are released first to let a
    // changed buffer plan take effect.
    ReleaseInput();
    AllocateInput();
    if (!OpenInput()) {
        CycleRunning = false;
        return;
    }
    refreshTimeWindows();
    // Also sets BufferCounter and PassCounter to 0, so a new recording counts from its first
    // buffer.
    StartWaveIn(WaveInHandle);
    if (WaveIOStatus != "OK") {
        const std::string status = WaveIOStatus;
        StopCloseWaveIn(WaveInHandle);
        WaveIOStatus = status;
        Recording = false;
        CycleRunning = false;
        ShowFailure(status);
        UpdateTransportIndicators();
        return;
    }
    // Set only once the device has started; the failure paths above leave CycleRunning false, so
    // nothing waits for passes that will not come.
    Recording = true;
    CycleRunning = true;
    if (display()) {
        display()->ShowStatus("RECORDING", Colour::Red);
        display()->ShowFormat("Fs (Hz)   " + IntToStr(PcmInSamplingFrequency) + " Hz", "Bit/Sample  " + IntToStr(PcmInBits),
                            "Channels  " + IntToStr(PcmInChannels));
        display()->ShowLength(RecordingLengthText());
    }
    UpdateTransportIndicators();
}

void StopRecording() {
    StopCloseWaveIn(WaveInHandle);
    ClearRecBufferTail(RecBuffer, RecBufferBytes);
    refreshTimeWindows();
    Recording = false;
    if (display()) display()->ShowStatus("STOPPED     ", Colour::Yellow);
    UpdateTransportIndicators();
    if (MainWindowHost* host = CurrentMainWindowHost()) host->ShowCpuLoad(0, Colour::Lime);
}

void CloseDevicesAfterFailedStart() {
    // Each call returns at once when its handle is already NoWaveHandle, so this works whichever
    // of the two devices was opened. The device memory stays allocated for the next start to
    // release.
    StopCloseWaveIn(WaveInHandle);
    StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
    Playing = Recording = CycleRunning = false;
    UpdateTransportIndicators();
}

}  // namespace velquor
