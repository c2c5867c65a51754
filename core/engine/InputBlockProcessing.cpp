#include "core/engine/InputBlockProcessing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

#include "core/engine/AsyncRestart.h"
#include "core/engine/CallbackWindows.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/MeasureWindow.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/PassProcessing.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/host/SamplingInfoHost.h"
#include "core/host/SettingsWindowHost.h"
#include "core/shared/SettingsStore.h"
#include "platform/ColourTable.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramMessages.h"

namespace velquor {

std::int64_t InOutByteDifference = 0;

namespace {

constexpr std::int64_t MeterOverload = 32761;
constexpr const char* CpuOverloadText =
    "CPU OVERLOAD\rCurrent measurement corrupted and halted.\r\rPlease increase 'Step' value in 'General Settings' "
    "window  \r\rIf the error remains try to:\r - increase Buffer length\r - decrease FFT size (if FFT is used)\r"
    " - decrease Sampling Rate\r - avoid changing Selections and other controls inside Data\r   windows during "
    "measures";

MainWindowHost* display() { return CurrentMainWindowHost(); }
SamplingInfoHost* info() { return CurrentSamplingInfoHost(); }

void showStatus(const char* text, std::uint32_t colour) {
    if (display()) display()->ShowStatus(text, colour);
    if (info()) info()->SetLabel(10, text);
}

std::int64_t decayed(std::int64_t peak) { return peak > PeakMeterDecay ? peak - PeakMeterDecay : 0; }

int bytesPerSample() { return std::max(1, PcmInBits / 8); }

std::string levelText(std::int64_t peak) {
    const std::int64_t percent = Round(static_cast<Extended>(std::llabs(peak)) / 32760.0L * 100.0L);
    std::string text = IntToStr(percent) + "%";
    if (percent > 99) text += " (OVERLOAD)";
    if (percent == 0) text += " (TOO LOW)";
    return text;
}

void showProgress() {
    const int span = LastDataBuffer - FirstDataBuffer + 1;
    if (span <= 0) return;
    const int done = CurrentInputBuffer - FirstDataBuffer + 1;
    const int s = bytesPerSample();
    const std::int64_t d =
        Round(static_cast<Extended>(PcmInBytesInBuffer) / std::max(1, PcmInChannels) * done / span);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%4.1f",
                  BufferSeconds(PcmInSamplingFrequency, static_cast<int>(Round(2.0L * d / s))));
    const std::string text =
        "Done " + IntToStr(Round(static_cast<Extended>(d) / (s * 1024))) + "K - " + seconds + " s.";
    if (display()) display()->ShowProgress(text, static_cast<int>(Round(done * 1000.0L / span)));
}

void showMeters() {
    if (display()) {
        for (int channel = 1; channel <= 2; ++channel) {
            const std::int64_t peak = std::llabs(channel == 1 ? InputPeakLeft : InputPeakRight);
            display()->ShowChannelMeter(channel, static_cast<int>(std::min<std::int64_t>(peak, 1 << 30)),
                                        peak < MeterOverload ? Colour::Navy : Colour::Red);
        }
    }
    if (info() && info()->Visible()) {
        info()->SetLabel(4, levelText(InputPeakLeft));
        info()->SetLabel(5, levelText(InputPeakRight));
    }
}

// Both guards of the buffers after the data window; true when one halted.
bool focusAndDelayGuards() {
    if (display() && !display()->ApplicationActive() && HaltLoosefoc) {
        HaltMeasurement("Operation Halted...\r(See Advanced Settings)", true);
        return true;
    }
    if (Playing && HaltInOutDiff) {
        GetInOutPositions(WaveInHandle, WaveInPosition, WaveOutHandle, WaveOutPosition);
        // Frames, not bytes: input and output formats may differ.
        const std::int64_t out = WaveOutPosition ? static_cast<std::int64_t>(WaveOutPosition->Bytes) / std::max(1, OutputFrameBytes) : 0;
        const std::int64_t in = WaveInPosition ? static_cast<std::int64_t>(WaveInPosition->Bytes) / std::max(1, InputFrameBytes) : 0;
        InOutByteDifference = out - in;
        if (display()) display()->ShowStatusBar("Difference IN/OUT = " + IntToStr(InOutByteDifference));
        if (std::llabs(InOutByteDifference) > InOutMaxDiffValue) {
            const std::string text = "Error! IN/OUT Audio data delay too large (" + IntToStr(InOutByteDifference) +
                                     ")...\rCurrent measurement corrupted and halted.\r(See Advanced Settings)";
            HaltMeasurement(text.c_str(), false);
            return true;
        }
    }
    return false;
}

// True when the pass took too long too often and the measurement was halted.
bool cpuGuard() {
    PrevPassElapsedMs = PassElapsedMs;
    PassElapsedMs = TickCountMs() - RecordStartTick;
    const std::int64_t took = PassElapsedMs - PrevPassElapsedMs;
    CpuOverrunCount = took > ExpectedPassMs + 20 ? CpuOverrunCount + 1 : 0;
    const std::int64_t load = static_cast<std::int64_t>(CpuOverrunCount) * 2 * (took - ExpectedPassMs) + 20;
    if (display()) display()->ShowCpuLoad(static_cast<int>(load), load < 51 ? Colour::Lime : Colour::Red);
    if (DiscardifCPUOVERLOAD && CpuOverrunCount > 2) {
        HaltMeasurement(CpuOverloadText, false);
        return true;
    }
    return false;
}

// After the last data buffer the asynchronous mode closes the devices; the
// restart timer opens them again for the next pass.
void closeForAsyncRestart() {
    if (Playing) {
        StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
        Playing = false;
        AsyncRecordOnly = false;
    } else {
        AsyncRecordOnly = true;
    }
    StopCloseWaveIn(WaveInHandle);
    SetAsyncRestartEnabled(true);
    UpdateTransportIndicators();
}

// The status text of a device error that ended the cycle, in the status
// labels, the status bar and the Sampling Info log.
void reportDeviceError(const std::string& status) {
    showStatus("DEVICE ERROR", Colour::Red);
    std::string oneLine = status;
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    if (display()) display()->ShowStatusBar(oneLine);
    SamplingInfoHost* w = info();
    if (!w) return;
    w->AppendLogLine("", Colour::Red);
    for (std::size_t from = 0; from <= status.size();) {
        const std::size_t end = std::min(status.find('\r', from), status.size());
        w->AppendLogLine(status.substr(from, end - from), Colour::Red);
        from = end + 1;
    }
    w->AppendLogLine("Current measurement halted.", Colour::Red);
    w->EnableLog(w->Visible() && !BlindedMode);
}

// Stops both devices and gives the window back to the user. A remote program waiting for the cycle hears of it
// before any box that says why.
void stopAndRelease() {
    StopRecording();
    StopPlaying();
    UpdateTransportIndicators();
    ReleaseMeasureWindow();
    NotifyRemoteProgram(MeasurementStoppedCode);
}

void handleBlock(WaveHeader* header) {
    InputPeakLeft = decayed(InputPeakLeft);
    InputPeakRight = decayed(InputPeakRight);

    std::int64_t inBytes = 0, outBytes = 0;
    WaveInBlockDone(WaveInHandle, RecBuffer, header, inBytes, outBytes, WaveOutHandle, WaveInPosition,
                    WaveOutPosition, PcmInChannels, PcmInBits, InputPeakLeft, InputPeakRight);
    if (WaveIOStatus != "OK") {
        // A device error in the middle of a cycle ends it; closing the devices
        // must not wipe the status that says why.
        const std::string status = WaveIOStatus;
        stopAndRelease();
        WaveIOStatus = status;
        reportDeviceError(status);
        return;
    }
    if (PcmInBits == 24) {
        InputPeakLeft /= 65536;
        InputPeakRight /= 65536;
    }

    if (IsLeadInBuffer()) {
        if (display()) display()->ShowProgressGauge(0);
        showStatus("ADJUSTING  ", BufferCounter % 2 ? Colour::Red : Colour::Yellow);
    } else {
        if (display()) {
            if (AsyncMode) {
                display()->ShowAveraging("Async.");
                if (display()->BlocksComboIndex() > 0) display()->SetBlocksComboIndex(22);
            } else {
                display()->ShowAveraging((AverageRepeat ? "Av. " : "Re. ") + IntToStr(AveragesDone));
            }
        }
        showStatus("RECORDING", Colour::Red);
    }
    if (IsDataBuffer()) showProgress();
    showMeters();
    if (IsLastDataBuffer()) showStatus("COMPUTING ", Colour::Red);

    bool halted = false;
    if (IsPastDataBuffer()) {
        showStatus("BUFFER OK  ", Colour::Yellow);
        halted = focusAndDelayGuards();
    }
    if (IsLastDataBuffer() && AsyncMode) {
        closeForAsyncRestart();
        // The closed input returns no further buffer this pass: the data window is complete now.
        ProcessPass(inBytes);
    }
    if (IsProcessingBuffer()) {
        halted = cpuGuard() || halted;
        // A halted pass is incomplete: it must not reach the average.
        if (!halted) ProcessPass(inBytes);
    }
    if (!CycleRunning && Recording) EndMeasurementCycle();
}

bool insideBlock = false;
// A deferred block keeps the handle it came from: the ring may be closed and
// freed while it waits.
std::deque<std::pair<HWaveIn, WaveHeader*>> deferredBlocks;

}  // namespace

void HaltMeasurement(const char* message, bool warning) {
    if (Recording || Playing) stopAndRelease();
    ShowMessageOverPlugins(message, warning ? MsgType::Warning : MsgType::Error);
}

void ProcessInputBlock(WaveHeader* header) {
    if (!Recording || !InputAllocated) return;
    // A message box shown below runs its own event loop: blocks that arrive
    // meanwhile wait until this one is done, in their order.
    if (insideBlock) {
        deferredBlocks.emplace_back(WaveInHandle, header);
        return;
    }
    insideBlock = true;
    handleBlock(header);
    while (!deferredBlocks.empty()) {
        const auto [handle, next] = deferredBlocks.front();
        deferredBlocks.pop_front();
        const bool live = handle == WaveInHandle && waveInCompletionIsLive(static_cast<std::intptr_t>(handle),
                                                                           reinterpret_cast<std::intptr_t>(next));
        if (Recording && InputAllocated && live) handleBlock(next);
    }
    insideBlock = false;
    // A calibration whose cycle a guard or a device error stopped ends once
    // the block is done: its end restores the user's format and buffer plan,
    // which the rest of the block must not see.
    if (!Recording) EndStoppedCalibration();
}

void InstallInputBlockProcessing() { SetInputBlockHandler(&ProcessInputBlock); }

}  // namespace velquor
