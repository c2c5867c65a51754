#include "mainwin/MainDialogHost.h"

#include "mainwin/MRUFiles.h"

#include <memory>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "dialogs/ChoiceMeasType.h"
#include "dialogs/FileOpForm.h"
#include "dialogs/GeneratedSignalFile.h"
#include "dialogs/LoadWinForm.h"
#include "dialogs/MSetup.h"
#include "dialogs/QuickSettForm.h"
#include "dialogs/SaveWinForm.h"
#include "dialogs/Tweaks.h"
#include "graphs/FreqChild.h"
#include "mainwin/MRUFiles.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainValues.h"
#include "mainwin/PluginHostServices.h"
#include "mainwin/host/PluginCalls.h"

namespace velquor {

namespace {

std::unique_ptr<MainDialogHost> registered;

int kindOf(const QMdiSubWindow* w) { return w && w->widget() ? w->widget()->property("Tag").toInt() : -1; }

void setCaption(QMdiSubWindow* w, const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    w->setWindowTitle(text);
    if (w->widget()) w->widget()->setWindowTitle(text);
}

}  // namespace

bool MainDialogHost::HasChildOfKind(int kind) const {
    for (QMdiSubWindow* w : main_.MdiArea->subWindowList())
        if (kindOf(w) == kind) return true;
    return false;
}

void MainDialogHost::CreateNewTime() { main_.CreateNewTime(); }
void MainDialogHost::CreateNewImp() { main_.CreateNewImp(); }

void MainDialogHost::CreateChildWindow(const std::string& caption, int kind) { main_.CreateChildWindow(caption, kind); }

void MainDialogHost::CascadeChildren() { main_.WindowCascadeItemClick(); }

int MainDialogHost::NextWindowNumber() { return ++WindowCounter; }

// The current child also while the main window is not the active window (a modal dialog is).
int MainDialogHost::ActiveChildKind() const { return kindOf(main_.MdiArea->currentSubWindow()); }

std::string MainDialogHost::ActiveChildCaption() const {
    const QMdiSubWindow* w = main_.MdiArea->currentSubWindow();
    return w ? w->windowTitle().toStdString() : std::string();
}

void MainDialogHost::SetActiveChildCaption(const std::string& caption) {
    if (QMdiSubWindow* w = main_.MdiArea->currentSubWindow()) setCaption(w, caption);
}

Spectrum_ViewState MainDialogHost::ActiveSpectrumView() const {
    return activeSpectrumView ? activeSpectrumView() : Spectrum_ViewState{};
}

void MainDialogHost::SetCaptionOfKind(int kind, const std::string& caption) {
    for (QMdiSubWindow* w : main_.MdiArea->subWindowList())
        if (kindOf(w) == kind) setCaption(w, caption);
}

void MainDialogHost::ActivateChildOfKind(int kind) {
    if (kindOf(main_.MdiArea->currentSubWindow()) == kind) return;
    for (QMdiSubWindow* w : main_.MdiArea->subWindowList())
        if (kindOf(w) == kind) return main_.MdiArea->setActiveSubWindow(w);
}

// Its paint handler refreshes the control bar's format texts (a loaded file may bring another rate).
void MainDialogHost::RefreshMainWindow() {
    main_.FormPaint();
    main_.update();
}
void MainDialogHost::RefreshTimeWindows() { main_.RefreshTimeWindows(nullptr); }
void MainDialogHost::RefreshSpectrumWindows() { main_.RefreshSpectrumWindows(nullptr); }

void MainDialogHost::SelectBlocksItem(int item) { main_.ComboBox1->setCurrentIndex(item); }
void MainDialogHost::ShowAverageMode(const std::string& text) { main_.Label15->setText(QString::fromStdString(text)); }

void MainDialogHost::AddRecentFile(const std::string& fullName) {
    if (addRecentFile) addRecentFile(fullName);
}

void MainDialogHost::MinimizePluginForms() { MinimizePluginFormsIfHost(); }
void MainDialogHost::RestorePluginForms() { RestorePluginFormsIfHost(); }

bool MainDialogHost::OpenPlugin(const std::string& fileName) {
    PluginHostServices* host = PluginServices();
    return host && host->OpenPlugin(fileName);
}

int MainDialogHost::PluginGetMemoryAllocation(const std::string& fileName) {
    return velquor::PluginGetMemoryAllocation(fileName);
}

bool MainDialogHost::OverlayWindowShowing() const { return main_.OverlayWindowShowing(); }
void MainDialogHost::CheckOverlays() { main_.CheckOverlays(); }
void MainDialogHost::CheckEqualizationFiles() { main_.CheckEqualizationFiles(); }

void MainDialogHost::EnableMeasureControls(bool enable) { main_.EnableMeasureControls(enable); }

void MainDialogHost::LiberaMouseMain() { main_.LiberaMouseMain(); }

void MainDialogHost::CloseMainWindow() { main_.close(); }

void ConnectDialogs(TMainForm& main) {
    registered = std::make_unique<MainDialogHost>(main);
    SetDialogHost(registered.get());
    MainFormDialogs dialogs = main.Dialogs();
    if (LoadWinForm)
        dialogs.LoadWin = [] {
            LoadWinForm->MRUFileName.clear();
            LoadWinForm->Execute();
        };
    if (SaveWinForm) dialogs.SaveWin = [] { SaveWinForm->exec(); };
    if (ChoiceMeasType) dialogs.ChoiceMeasType = [] { ChoiceMeasType->exec(); };
    if (Tweaks)
        dialogs.Tweaks = [] {
            Tweaks->show();
            Tweaks->raise();
        };
    if (MSetup) dialogs.MeasurementSetup = [] { MSetup->exec(); };
    if (LoadWinForm)
        dialogs.LoadRecentFile = [](const std::string& preset, const std::string& ext) {
            LoadPresetFile(*LoadWinForm, preset, ext);
        };
    registered->activeSpectrumView = [&main] {
        const QMdiSubWindow* w = main.MdiArea->currentSubWindow();
        const auto* spec = w ? dynamic_cast<const TSpecChild*>(w->widget()) : nullptr;
        return spec ? spec->ViewState : Spectrum_ViewState{};
    };
    if (main.MRUFiles) registered->addRecentFile = [&main](const std::string& f) { main.MRUFiles->AddFile(f); };
    if (QuickSettForm) dialogs.QuickSettings = [] { QuickSettForm->exec(); };
    if (FileOpForm) dialogs.FileOperations = [] { FileOpForm->exec(); };
    dialogs.SaveGeneratedSignal = [&main] {
        const QString name = QFileDialog::getSaveFileName(&main, "Save current generated signal", {},
                                                          "Windows PCM WAV File (*.wav)");
        if (!name.isEmpty()) SaveGeneratedSignal(name.toStdString());
    };
    main.SetDialogs(std::move(dialogs));
}

void DisconnectDialogs() {
    SetDialogHost(nullptr);
    registered.reset();
}

MainDialogHost* MainDialogs() { return registered.get(); }

}  // namespace velquor
