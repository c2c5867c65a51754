// TMainForm: the remote commands that Telvoke sends (start or stop the
// synchronous cycle, export the impulse response as text or WAV).

#include <cstdio>

#include <QTimer>

#include "core/engine/EngineValues.h"
#include "core/engine/PassProcessing.h"
#include "core/engine/Transport.h"
#include "core/files/DataFileWriters.h"
#include "core/files/ReaderChecks.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/ImpulseProcessing.h"
#include "mainwin/MainForm.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessages.h"

namespace velquor {

namespace {

constexpr const char* RemoteComment = "Remote exporting";
constexpr std::size_t MaxRemoteCommandsWaiting = 64;

std::string ChannelText() { return PcmInChannels == 1 ? "MONO" : "STEREO"; }

}  // namespace

void TMainForm::openRemoteSocket() {
    remoteSocket_ = std::make_unique<ProgramMessageReceiver>("Velquor", MessageHandle(), IsRemoteCommand);
}

void TMainForm::closeRemoteSocket() { remoteSocket_.reset(); }

void TMainForm::RemoteCommand(std::intptr_t code) {
    // A box of the command before runs its own event loop, where this one arrives: it waits its turn, so that a
    // stream of commands cannot nest boxes until the stack runs out.
    if (remoteCommandRunning_) {
        if (remoteCommandsWaiting_.size() < MaxRemoteCommandsWaiting) remoteCommandsWaiting_.push_back(code);
        else
            std::fprintf(stderr, "Velquor: refused a remote command: %zu are waiting already\n",
                         MaxRemoteCommandsWaiting);
        return;
    }
    remoteCommandRunning_ = true;
    runRemoteCommand(code);
    while (!remoteCommandsWaiting_.empty()) {
        const std::intptr_t next = remoteCommandsWaiting_.front();
        remoteCommandsWaiting_.pop_front();
        runRemoteCommand(next);
    }
    remoteCommandRunning_ = false;
}

void TMainForm::runRemoteStart() {
    // Closing handles the commands already read: the devices are closed for good by then, and a cycle started
    // now would outlive the window. The remote program sees the socket gone.
    if (closing_) {
        std::fprintf(stderr, "Velquor: refused a remote start: the program is closing\n");
        return;
    }
    // A calibration prepared in the Settings window holds the devices in its test format (its sine playing, for
    // the internal level): a start would measure in that format, or stop the sine, and cancel the calibration.
    // A running calibration is a cycle, which the start stops as any other.
    const bool calibrationPrepared = (LatencyCalibrationPending && !LatencyCalibrationRunning) ||
                                     (LevelCalibrationPending && !LevelCalibrationRunning);
    if (calibrationPrepared) {
        std::fprintf(stderr, "Velquor: refused a remote start: a calibration is prepared in the Settings window\n");
        NotifyRemoteProgram(MeasurementNotStartedCode);
        return;
    }
    // The window waits for the user, who starts the cycle there: opened after this command, so that the remote
    // program's next commands (the export after the finished notice, a start that acts as the window's start
    // button) are not held back until it closes.
    if (startOpensBlindedWindow()) {
        QTimer::singleShot(0, this, [this] {
            if (!closing_) SampAndMLS();
        });
        return;
    }
    // The finished notice goes out while the cycle's output still plays its last periods: a start sent on it
    // means the next cycle, and stopping that tail instead would leave the sender waiting for a notice.
    if (!Recording && Playing && cycleOutputPlaying_) StopPlaying();
    SampAndMLS();
    // The remote program will ask for this cycle's response, shown or not.
    ResponseWantedByRemote = Recording;
}

void TMainForm::runRemoteCommand(std::intptr_t code) {
    if (code == StartSyncRecPlay) {
        runRemoteStart();
        return;
    }
    if (code != SaveImpulseTxt && code != SaveImpulseWav) return;  // other codes are ignored
    // The remote program hears the outcome before any box: a box waits for a user whom a script does not have.
    const std::string name = Settings().ReadString("Shared", "SaveFileName", "");
    if (name.empty()) {
        NotifyRemoteProgram(ImpulseNotSavedCode);
        MessageDlg("ERROR: no saving name from remote", MsgType::Error);
        return;
    }
    UnwritableReportsHeld held;
    const int frames = RecordingFrames();
    bool saved = false;
    if (code == SaveImpulseTxt) {
        saved = ExportImpulseText(ImpulseResponse1, ImpulseResponse2, name, frames + 1, PcmInSamplingFrequency,
                                  static_cast<std::uint8_t>(10 * PcmInChannels), 80, ChannelText(), RemoteComment);
    } else {
        // The recording's frames, 0..F - 1 (not frames up to a byte count), their own peak at SaveWavMaxVal.
        saved = ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, name, 0, frames - 1, PcmInSamplingFrequency,
                                 static_cast<std::uint8_t>(PcmInBits * PcmInChannels / 8),
                                 static_cast<std::uint8_t>(PcmInBits), ChannelText(), RemoteComment,
                                 PeakOfFrames(ImpulseResponse1, 0, frames - 1),
                                 PeakOfFrames(ImpulseResponse2, 0, frames - 1), SaveWavMaxVal);
    }
    NotifyRemoteProgram(saved ? ImpulseSavedCode : ImpulseNotSavedCode);
}

}  // namespace velquor
