// TMainForm: the commands that start and stop the sound card, the keys of the
// key-hook library, and the window lock during a synchronous cycle.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasureWindow.h"
#include "core/engine/PassProcessing.h"
#include "core/engine/SamplingInfo.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/PrelithBinding.h"
#include "core/windows/InfoWin.h"
#include "mainwin/KeyHookLibrary.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainStartup.h"
#include "mainwin/PluginHostServices.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessages.h"

namespace velquor {

namespace {

constexpr unsigned PluginCloseRequestMessage = 0x0420;
constexpr int VkCancel = 3, VkPause = 19, VkF5 = 116;
const QColor LogRed(255, 0, 0);

void logLines(std::initializer_list<const char*> lines) {
    if (!InfoWin) return;
    for (const char* line : lines) InfoWin->AppendLogLine(line, LogRed);
}

void statusLines(const char* last) {
    if (!InfoWin) return;
    InfoWin->SetLabel(21, InfoDashLine);
    InfoWin->SetLabel(22, "");
    InfoWin->SetLabel(23, last);
}

void focusLog() {
    if (InfoWin && InfoWin->isVisible() && !BlindedMode) InfoWin->InfoRichedit()->setFocus();
}

}  // namespace

bool TMainForm::prelithReadyForStart() {
    // The MLS signal types need the library; the sweep, the sine and the custom signal do not.
    if (MLSType >= FirstNonMlsSignalType || PrelithLoaded()) return true;
    MinimizePluginFormsIfHost();
    MessageDlg("The MLS signal types need the library " + PrelithPath().string() +
                   ", which is missing or incomplete.\rChoose another signal type or install the file.",
               MsgType::Error);
    RestorePluginFormsIfHost();
    return false;
}

bool TMainForm::startOpensBlindedWindow() const { return BlindedMode && InfoWin && !InfoWin->isVisible(); }

void TMainForm::SampAndMLS() {
    ResponseWantedByRemote = false;
    if (startOpensBlindedWindow()) {
        InfoWin->ClearLog();
        logLines({"Waiting for Start..."});
        statusLines("Waiting for Start...");
        SpeedButton12Click();
        return;
    }
    // A remote program waits for the end of the cycle it asked for: a start that fails or a stop tells it so.
    if (!(Recording || Playing) && !prelithReadyForStart()) {
        NotifyRemoteProgram(MeasurementNotStartedCode);
        return;
    }
    const CycleCommandResult result = SampAndMLSCycle();
    cycleOutputPlaying_ = result == CycleCommandResult::Started;
    if (result == CycleCommandResult::Failed) NotifyRemoteProgram(MeasurementNotStartedCode);
    if (result == CycleCommandResult::Stopped) {
        showPassesDone();
        NotifyRemoteProgram(MeasurementStoppedCode);
    }
    if (result == CycleCommandResult::Started && Action("OpenInfoWindowonstart1")->isChecked() && InfoWin &&
        !InfoWin->isVisible())
        InfoWin->show();
}

void TMainForm::SamplingONOFF() {
    const bool stopping = Recording;
    SamplingOnOff();
    if (stopping) {
        showPassesDone();
        NotifyRemoteProgram(MeasurementStoppedCode);
    }
}

void TMainForm::MLSONOFF() {
    cycleOutputPlaying_ = false;
    PlayOnOff();
}

void TMainForm::RESET1Click() {
    SetAsyncRestartEnabled(false);
    if (Recording) {
        StopCloseWaveIn(WaveInHandle);
        if (WaveIOStatus != "OK") {
            MessageDlg(WaveIOStatus, MsgType::Error);
            return;
        }
        ReleaseInput();
    }
    if (Playing) {
        StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
        if (WaveIOStatus != "OK") {
            MessageDlg(WaveIOStatus, MsgType::Error);
            return;
        }
        ReleaseOutput();
    }
    const bool stopped = Recording || Playing;
    Recording = Playing = CycleRunning = false;
    EndStoppedCalibration();
    if (stopped) NotifyRemoteProgram(MeasurementStoppedCode);
    EnableMeasureControls(true);
    LiberaMouseMain();
    UnlockTaskSwitch();
    UpdateTransportIndicators();
    ResetWaveOut(WaveOutHandle);
    ResetWaveIn(WaveInHandle);
    showPassesDone();
}

void TMainForm::AsyncRestartTimer() { AsyncRestartTick(); }

void TMainForm::KeyPressed(int virtualKey) {
    if (virtualKey == VkCancel || virtualKey == VkPause) {
        SetAsyncRestartEnabled(false);  // a pending restart would start the devices again
        if (Recording || Playing) NotifyRemoteProgram(MeasurementStoppedCode);
        StopRecording();
        StopPlaying();
        CycleRunning = false;
        ReleaseMeasureWindow();
        EndStoppedCalibration();
        showPassesDone();
        if (InfoWin) {
            InfoWin->Button1()->setEnabled(true);
            InfoWin->ConfinaMouseFinestra();
            logLines({"", "Emergency Stop of Measurement Cycle"});
            InfoWin->InfoRichedit()->setEnabled(true);
            InfoWin->InfoRichedit()->show();
            statusLines("Emergency Stop of Measurement Cycle");
            focusLog();
        }
        return;
    }
    if (virtualKey == VkF5 && ApplicationActive()) Refresh1Click();
}

void TMainForm::onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    if (message == KeyPressedMessage) {
        KeyPressed(static_cast<int>(wParam));
    } else if (wParam == PluginCloseRequestMessage) {  // recognised by wParam alone
        if (PluginHostServices* host = PluginServices()) host->PluginCloseRequest(static_cast<int>(lParam));
    } else if (wParam == RemoteCommandMessage) {
        RemoteCommand(lParam);
    }
}

void TMainForm::EnableMeasureControls(bool enable) {
    for (QWidget* w : {static_cast<QWidget*>(OpenBtn), static_cast<QWidget*>(SaveBtn),
                       static_cast<QWidget*>(SpeedButton2), static_cast<QWidget*>(ComboBox1),
                       static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton8),
                       static_cast<QWidget*>(SpeedButton9), static_cast<QWidget*>(SpeedButton10),
                       static_cast<QWidget*>(ExitBtn), static_cast<QWidget*>(QuickSettButton)})
        w->setEnabled(enable);
    // The quick menu's twins of those buttons are locked with them.
    for (const char* name : {"Openfile1", "Savefile1", "Settings2", "ScopeWindow1", "ImpulseResponseWindow1",
                             "SpectraPluginsWindow1", "Processing2"})
        if (QAction* item = Action(name)) item->setEnabled(enable);
    // Commands whose forms do not exist stay disabled.
    if (enable) UpdateCommandAvailability();
}

// The counter is written when a buffer arrives, before that buffer's pass is
// processed: after a stop no further buffer brings it up to the responses.
void TMainForm::showPassesDone() { Label17->setText(QString::fromStdString(AveragesDoneText())); }

// A Linux program cannot confine the pointer: the state is kept for whoever asks.
void TMainForm::ConfinaMouseMain() { mouseConfined_ = true; }

void TMainForm::LiberaMouseMain() { mouseConfined_ = false; }

bool TMainForm::ApplicationActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive || QApplication::activeWindow() != nullptr;
}

}  // namespace velquor
