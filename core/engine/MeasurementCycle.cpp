#include "core/engine/MeasurementCycle.h"

#include <algorithm>

#include "core/engine/AsyncRestart.h"
#include "core/engine/EngineValues.h"
#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasureWindow.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/PassProcessing.h"
#include "core/engine/SamplingInfo.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/host/SamplingInfoHost.h"
#include "core/host/SettingsWindowHost.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "platform/ColourTable.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessages.h"

namespace velquor {

namespace {

constexpr const char* SyncFailedText =
    "Synchronous Play/Rec Failed\rPossible causes:\r  - the audio device is in use by another application\r  - "
    "unsupported Sampling Rate\r\rCheck Settings/Hardware options and try selecting another audio device\rTry "
    "selecting a standard Sampling Rate (11025, 22050 or 44100 Hz)";

MainWindowHost* display() { return CurrentMainWindowHost(); }

void writeLog(std::initializer_list<const char*> lines) {
    SamplingInfoHost* info = CurrentSamplingInfoHost();
    if (!info) return;
    for (const char* line : lines) info->AppendLogLine(line, Colour::Red);
}

void logStatusLines(const char* last) {
    SamplingInfoHost* info = CurrentSamplingInfoHost();
    if (!info) return;
    info->SetLabel(21, InfoDashLine);
    info->SetLabel(22, "");
    info->SetLabel(23, last);
    info->EnableLog(info->Visible() && !BlindedMode);
}

CycleCommandResult startSynchronous() {
    if (!CheckFullDuplexRate(PcmInSamplingFrequency)) {
        ShowMessageOverPlugins(SyncFailedText, MsgType::Error);
        return CycleCommandResult::Failed;
    }
    LockTaskSwitch();
    if (display()) {
        display()->EnableMeasureControls(false);
        display()->ConfinaMouseMain();
        display()->ShowStatus("ADJUSTING  ", Colour::Yellow);
    }
    ResetAveraging();
    AverageStartTick = TickCountMs();
    AverageTimeEstimate = 0;

    ReleaseInput();
    AllocateInput();
    if (!OpenInput()) {
        ReleaseMeasureWindow();
        return CycleCommandResult::Failed;
    }
    PrepareOutput();
    if (!OpenOutput()) {
        // No device stays open after a failed start.
        CloseDevicesAfterFailedStart();
        ReleaseMeasureWindow();
        ShowMessageOverPlugins("Unsupported Playing Sampling Rate.\rPlease select another Frequency.", MsgType::Error);
        return CycleCommandResult::Failed;
    }
    StartPlayAndRecord(WaveOutHandle, WaveOutHeader, WaveInHandle);
    if (WaveIOStatus != "OK") {
        const std::string status = WaveIOStatus;
        CloseDevicesAfterFailedStart();
        MessageDlg(status, MsgType::Error);
        ReleaseMeasureWindow();
        return CycleCommandResult::Failed;
    }
    Playing = Recording = CycleRunning = true;
    UpdateTransportIndicators();
    return CycleCommandResult::Started;
}

}  // namespace

void ResetAveraging() {
    std::fill_n(ImpulseResponseWork.begin(), std::clamp(MLSLength, 0, ImpulseResponseElements), 0);
    AveragesDone = 0;
    ExpectedPeakPosition = 0;
    PeakPositionError = false;
}

CycleCommandResult SampAndMLSCycle() {
    // Between two asynchronous passes the output is closed until the restart; the run is still going.
    const bool stoppingARun = Recording && (Playing || AsyncRestartEnabled());
    if (stoppingARun) {
        writeLog({"", "Manual Stop of Measurement Cycle"});
        logStatusLines("Manual Stop of Measurement Cycle");
        FindResponsePeaks();
    } else {
        if (SamplingInfoHost* info = CurrentSamplingInfoHost()) {
            info->ClearLog();
            writeLog({"Start Measurement Cycle", AverageRepeat ? "Mode: Average" : "Mode: Repeat"});
            info->SetLabel(21, InfoDashLine);
            info->SetLabel(22, "");
            info->SetLabel(23, "Waiting for Start...");
            writeLog({""});
            info->EnableLog(info->Visible() && !BlindedMode);
        }
    }
    SetAsyncRestartEnabled(false);
    if (Recording || Playing) {
        StopRecording();
        StopPlaying();
        ReleaseMeasureWindow();
        EndStoppedCalibration();
        return CycleCommandResult::Stopped;
    }
    return startSynchronous();
}

void SamplingOnOff() {
    if (Recording) {
        // A stop between two asynchronous passes is final: the restart would reopen the input behind it.
        SetAsyncRestartEnabled(false);
        StopRecording();
        // A synchronous run stopped in that pause has no output left either: nothing runs, the window is free.
        if (!Playing) ReleaseMeasureWindow();
        EndStoppedCalibration();
        writeLog({"", "Manual Stop of Measurement Cycle"});
        logStatusLines("Manual Stop of Measurement Cycle");
        return;
    }
    ResetAveraging();
    StartRecording();
    if (SamplingInfoHost* info = CurrentSamplingInfoHost()) {
        info->ClearLog();
        writeLog({"Start Measurement Cycle", AverageRepeat ? "Mode: Average" : "Mode: Repeat", ""});
        info->EnableLog(info->Visible() && !BlindedMode);
    }
}

void PlayOnOff() {
    if (Playing) {
        StopPlaying();
    } else if (AsyncRestartEnabled() && !AsyncRecordOnly) {
        // Between two passes of an asynchronous run its output is closed until the restart opens it again: the
        // press switches that output off, as during a pass, instead of opening a second one beside it.
        AsyncRecordOnly = true;
    } else {
        StartPlaying();
    }
}

bool AsyncRestartTick() {
    if (CurrentInputBuffer >= 1 && WaveInBufferPending(CurrentInputBuffer)) return false;
    SetAsyncRestartEnabled(false);
    // The opens show their own messages; a start that fails shows its status.
    // The run goes on: the passes after the restart average into its responses.
    bool ok = (AsyncRecordOnly || OpenOutput()) && OpenInput(InputOpening::SameRun);
    if (ok) {
        if (AsyncRecordOnly) StartWaveIn(WaveInHandle);
        else StartPlayAndRecord(WaveOutHandle, WaveOutHeader, WaveInHandle);
        ok = WaveIOStatus == "OK";
        if (!ok) ShowMessageOverPlugins(WaveIOStatus, MsgType::Error);
    }
    if (!ok) {
        // The cycle ends here: nothing stays open and the window is released, not shown running.
        CloseDevicesAfterFailedStart();
        ReleaseMeasureWindow();
        NotifyRemoteProgram(MeasurementStoppedCode);
        return false;
    }
    Recording = true;
    if (!AsyncRecordOnly) Playing = true;
    UpdateTransportIndicators();
    return true;
}

void InstallMeasurementEngine() {
    InstallInputBlockProcessing();
    SetAsyncRestartHandler([] { AsyncRestartTick(); });
}

}  // namespace velquor
