// TMainForm: applying the settings after the Settings dialog, the averaging
// combo and the Measurement Setup command.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/engine/Transport.h"
#include "core/files/FreeFieldReference.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/StimulusBuilder.h"
#include "core/windows/MLSForm.h"
#include "core/shared/AveragingCombo.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainStartup.h"
#include "mainwin/MainValues.h"
#include "mainwin/PluginHostServices.h"
#include "mainwin/SettingsApplication.h"
#include "mainwin/SmsWin.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {
// The hint appears at most twice per start, half a second each time; FormCreate sets the counter
// back to 0.
constexpr int RefreshHintShows = 2;
constexpr int RefreshHintMs = 500;
}  // namespace

void TMainForm::ClickSettings() {
    if (AnyPluginOpen()) {
        MinimizePluginFormsIfHost();
        MessageDlg("Please close all Plugins before changing settings", MsgType::Information);
        RestorePluginFormsIfHost();
        return;
    }
    // Taken before the dialog can change anything, because RefitAfterSettings needs the old
    // format.
    const RecordingFormat before = CurrentRecordingFormat();
    if (Recording || Playing || !dialogs_.Settings) return;
    dialogs_.Settings();
    // Everything below runs whatever the dialog's result.
    RederiveAfterSettings();
    showFormatLabels();
    // Override cursors stack up, so this call needs the matching restore below; a return added
    // between them would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A block count without an entry gives no index, and the combo then keeps its selection.
    if (const auto index = ComboIndexOfBlocks(BlocksToBeAveraged, false)) ComboBox1->setCurrentIndex(*index);
    Label15->setText(QString::fromStdString(AverageModeText()));
    if (MLSform) MLSform->exec();  // builds the output signal and closes itself
    else BuildOutputSignal();
    RefitAfterSettings(before);
    QApplication::restoreOverrideCursor();
    RefreshTimeWindows();
    bool spectrumOpen = false;
    // A window without a Tag property reads as 0 and does not count.
    for (QMdiSubWindow* w : MdiArea->subWindowList())
        if (w->widget() && w->widget()->property("Tag").toInt() >= 2) spectrumOpen = true;
    if (spectrumOpen && RefreshHintCount < RefreshHintShows && smsWin) {
        smsWin->ShowMessageFor("Press F5 to refresh Windows", RefreshHintMs);
        ++RefreshHintCount;
    }
    LoadFreeFieldReference(FreeFieldIrFile);
}

// Serves ComboBox1 despite its name. The choice takes effect and is stored at once, without a
// confirming step.
void TMainForm::ComboBox2Change() {
    BlocksToBeAveraged = BlocksOfComboIndex(ComboBox1->currentIndex());
    Settings().WriteInteger("General", "BlocksToBeAveraged", BlocksToBeAveraged);
}

// Without a setup dialog it returns before the plug-in forms are minimized, so minimize and
// restore stay paired.
void TMainForm::Setup() {
    if (!dialogs_.MeasurementSetup) return;
    MinimizePluginFormsIfHost();
    dialogs_.MeasurementSetup();
    RestorePluginFormsIfHost();
}

}  // namespace velquor
