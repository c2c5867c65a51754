// TSettings: the latency and amplitude calibration runs and Open Mixer.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/engine/EngineValues.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "dialogs/DialogHost.h"
#include "dialogs/settings/AmplitudeCalibration.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/SettingsWin.h"
#include "dialogs/settings/TypedFields.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "platform/ProgramLauncher.h"

namespace velquor {

namespace {

// Runs the latency and amplitude calibrations, each in three stages. The prepare stage saves the
// measurement state in saved_, applies a test format and opens the devices; Go! starts the cycle;
// the Done method closes the devices, reads the recording, restores the saved state and puts the
// result into work_. The Pending flags let Go! proceed and the Running flags block a second start.
// A failure on the way leads back through restoreAfterCalibration, so the user's format returns on
// that path too.
void releaseMainControls() {
    DialogHost& main = CurrentDialogHost();
    main.EnableMeasureControls(true);
    main.LiberaMouseMain();
    UnlockTaskSwitch();
}

}  // namespace

// Returns true when the caller must stop. Output is looked at first, so with both boxes ticked the
// message names Output, and Input comes up at the next attempt.
bool TSettings::refuseWhileEqualised() {
    const char* side = CheckBox13->isChecked() ? "Output" : CheckBox12->isChecked() ? "Input" : nullptr;
    if (!side) return false;
    MessageDlg(std::string(side) + " Compensation must be UNCHECKED to proceed...\rPlease UNCHECK " + side +
                   " Compensation and close Settings Window before calibrating",
               MsgType::Warning);
    return true;
}

// An empty saved_ means there is nothing to undo, which makes a repeated call harmless. The cursor
// call takes back the wait cursor set by Go!; Qt ignores it when no override is active, as after a
// failed open.
void TSettings::restoreAfterCalibration() {
    if (!saved_) return;
    RestoreMeasurementState(*saved_);
    saved_.reset();
    QApplication::restoreOverrideCursor();
}

// Serves both kinds of calibration, so it clears both Pending flags and offers every prepare
// button again, whichever run was under way. work_ needs no undoing, as the prepare and Go! stages
// do not write results to it.
void TSettings::abandonCalibration() {
    LatencyCalibrationPending = LevelCalibrationPending = false;
    for (QPushButton* b : {Button3, Button10, Button11}) b->setEnabled(true);
    DisableCalibrationButtons();
    restoreAfterCalibration();
}

// ---- latency ------------------------------------------------------------------------

void TSettings::Button3Click() {
    if (refuseWhileEqualised()) return;
    if (CalibrationBusy() || Recording) return;
    int rate = 44100;
    // Item 1 tests at 44100 Hz; any other selection takes the rate typed in Edit2. A bad rate is
    // refused here, before a flag or format has changed, so the early return has nothing to
    // restore.
    if (TestSR->ItemIndex() != 1) {
        const auto typed = ValidSampleRate(Edit2->text().toStdString());
        if (!typed) {
            MessageDlg(std::string(InvalidRateText) + " (1000..96000 Hz)", MsgType::Error);
            return;
        }
        rate = *typed;
    }
    LatencyCalibrationPending = true;
    // Has to come before ApplyCalibrationFormat, which puts the test format in place of the
    // user's.
    saved_ = TakeMeasurementState();
    CalibPlayLoops = LatencyCalibPlayLoops;
    ApplyCalibrationFormat(rate, LatencyTestBytes, LatencyTestSignalType, true, true);
    const CalibrationOpen opened = OpenCalibrationDevices(true, false);
    // The buttons have not been switched yet, so undoing a failed open means releasing the main
    // controls, clearing the flag and restoring the state. Only a failed output gets a message
    // here.
    if (opened != CalibrationOpen::Opened) {
        releaseMainControls();
        if (opened == CalibrationOpen::OutputFailed) MessageDlg("Error Opening Play Device", MsgType::Error);
        LatencyCalibrationPending = false;
        restoreAfterCalibration();
        return;
    }
    Button3->setEnabled(false);
    Button18->setEnabled(true);
}

void TSettings::Button18Click() {
    // Go! needs a prepared latency run and no recording or cycle already in progress.
    if (Recording || LatencyCalibrationRunning || !LatencyCalibrationPending) return;
    if (!StartCalibrationCycle(true)) return abandonCalibration();
    // Set only after the cycle has started; a failed start goes through abandonCalibration with
    // the flag still false.
    LatencyCalibrationRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TSettings::LatencyCalibrationDone() {
    Button3->setEnabled(true);
    LatencyCalibrationRunning = false;
    CloseCalibrationDevices();
    // Read before restoreAfterCalibration, while the test format the cycle was recorded with is
    // still in force.
    const std::optional<int> proposal = LatencyProposal();
    restoreAfterCalibration();
    if (!proposal) {
        MessageDlg("No loop-back found on channel 1 (Connect OUT to IN): the I.R. Wrapping is unchanged",
                   MsgType::Error);
        return;
    }
    Edit5->setText(QString::number(*proposal));
    work_.Wrap = *proposal;
    // Set directly as well as through the checkbox, because toggled is not emitted when the box
    // was already ticked.
    work_.LatencyTimeCalibManual = true;
    CheckBox11->setChecked(true);
}

// A halted or stopped test cycle ends the calibration as Cancel would: the
// user's format back, the old values kept, Detect Now! and the calibrate
// buttons offered again.
void TSettings::CalibrationStopped() { abandonCalibration(); }

// Covers the Go! buttons of both calibrations; each is enabled again when its own prepare stage
// has opened the devices.
void TSettings::DisableCalibrationButtons() {
    Button14->setEnabled(false);
    Button15->setEnabled(false);
    Button18->setEnabled(false);
}

// ---- amplitude ------------------------------------------------------------------------

void TSettings::Button10Click() {
    if (refuseWhileEqualised()) return;
    prepareLevel(true);
}

void TSettings::Button11Click() { prepareLevel(false); }

void TSettings::prepareLevel(bool internal) {
    if (CalibrationBusy() || Recording) return;
    LevelCalibrationPending = true;
    saved_ = TakeMeasurementState();
    CalibPlayLoops = LevelCalibPlayLoops;
    // saved_ must be filled by now: the test rate is derived from the input rate the user had
    // before the calibration.
    ApplyCalibrationFormat(LevelTestRate(saved_->inRate), LevelTestBytes, LevelTestSignalType, internal, false);
    const CalibrationOpen opened = OpenCalibrationDevices(internal, true);
    if (opened != CalibrationOpen::Opened) {
        releaseMainControls();
        if (opened == CalibrationOpen::OutputFailed) MessageDlg("Error Opening Play Device", MsgType::Error);
        LevelCalibrationPending = false;
        restoreAfterCalibration();
        return;
    }
    // Blanks the old results, so they cannot be taken for those of the run about to start.
    Edit10Change();
    Button10->setEnabled(false);
    Button11->setEnabled(false);
    (internal ? Button14 : Button15)->setEnabled(true);
}

// Also the handler of Button15. It does not need to know the source, which was settled when the
// devices were opened.
void TSettings::Button14Click() {
    if (Recording || LevelCalibrationRunning || !LevelCalibrationPending) return;
    if (!StartCalibrationCycle(false)) return abandonCalibration();
    LevelCalibrationRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TSettings::AmpliCalibrationDone() {
    Button10->setEnabled(true);
    Button11->setEnabled(true);
    LevelCalibrationRunning = false;
    CloseCalibrationDevices();
    const StereoPeaks peaks = RecordedPeaks();
    AmpliCalibrationInfo& c = work_.Calibration;
    // A silent channel keeps its percentage; the level computation says why.
    if (peaks.left > 0) c.CalSignalPFSLeft = PercentOfFullScale(peaks.left);
    if (peaks.right > 0) c.CalSignalPFSRight = PercentOfFullScale(peaks.right);
    Edit9->setText(QString::fromStdString(FloatToStrF(c.CalSignalPFSLeft, FloatFormat::Fixed, 4, 2)));
    Edit15->setText(QString::fromStdString(FloatToStrF(c.CalSignalPFSRight, FloatFormat::Fixed, 4, 2)));
    // Comes before the messages, so the user's format and cursor are back while they are open.
    restoreAfterCalibration();
    // A clipped sine reads at full scale whatever its level, and a channel
    // without the sine reads its noise: the scale either gives is wrong, so
    // the user is told, as for each silent channel.
    const struct {
        int peak;
        double rms;
        const char* name;
    } recorded[2] = {{peaks.left, peaks.leftRms, "LEFT"}, {peaks.right, peaks.rightRms, "RIGHT"}};
    // A channel gets at most one message, and the order matters. Silence is sorted out first, and
    // clipping is tested before the ratio because flattening a sine lowers its ratio, which the
    // last test would miss. A sine with peak 10000 has an rms near 7071, ratio 1.41; an rms of
    // 2500 gives 4.00. The last two cases only warn: the new percentage is kept.
    for (const auto& r : recorded) {
        if (r.peak == 0)
            MessageDlg(std::string("The ") + r.name +
                           " channel received no signal (peak 0): its calibration is unchanged",
                       MsgType::Error);
        else if (r.peak >= ClippedPeak)
            MessageDlg(std::string("The ") + r.name +
                           " channel reached full scale: the calibration signal may be clipped, lower its level "
                           "and calibrate again",
                       MsgType::Warning);
        else if (r.peak > SinePeakToRmsLimit * r.rms)
            MessageDlg(std::string("The ") + r.name + " channel records no sine (its peak is " +
                           FloatToStrF(r.peak / r.rms, FloatFormat::Fixed, 4, 2) +
                           " times its rms, a sine's 1.41): check its connection and calibrate again",
                       MsgType::Warning);
    }
    // A copy, not a reference, since showLevels writes through c. A silent channel still has its
    // old percentage and could be computed from it, so its multiplier must be put back afterwards.
    const AmpliCalibrationInfo before = c;
    // Level errors are reported only if both channels had a signal. With left 0 and right 12000,
    // LEFT has had its message, RIGHT gets a new multiplier if its level can be computed, and
    // LEFT's is put back.
    showLevels(peaks.left > 0 && peaks.right > 0, true);
    // Only the silent channel keeps its multiplier.
    if (peaks.left == 0) c.ConstantMoltLeftScope = before.ConstantMoltLeftScope;
    if (peaks.right == 0) c.ConstantMoltRightScope = before.ConstantMoltRightScope;
}

void TSettings::Button12Click() {
    // A message does not end the method: the tweaks hook and the program are still tried after it.
    const MixerChoice choice = ChooseMixer(MixerSelection, ExternalMixerApplication, ExecutableFolder());
    if (!choice.message.empty()) MessageDlg(choice.message, MsgType::Information);
    if (choice.showTweaks && hooks_.ShowTweaks) hooks_.ShowTweaks();
    StartProgram(choice.program);  // nothing without a program; a failed start gives no message
}

}  // namespace velquor
