// TMainForm: creation, paint and resize handling, and shutdown.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "core/engine/CallbackWindows.h"
#include "core/host/MainWindowHost.h"
#include "core/host/SamplingInfoHost.h"
#include "core/engine/EngineValues.h"
#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/SamplingInfo.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/files/FreeFieldReference.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "core/windows/InfoWin.h"
#include "core/windows/InfoWinDisplay.h"
#include "core/windows/TransportIndicators.h"
#include "core/shared/AveragingCombo.h"
#include "mainwin/HelpCommands.h"
#include "mainwin/KeyHookLibrary.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainStartup.h"
#include "mainwin/MainValues.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/PluginHostServices.h"
#include "mainwin/QuickMenu.h"
#include "mainwin/RecentFilesMenu.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessages.h"
#include "platform/WindowMessages.h"

namespace velquor {

// Set by the first form constructed and cleared by that form's destructor; a second form would
// leave it alone.
TMainForm* MainForm = nullptr;

namespace {
constexpr int MinimumWidth = 646;
constexpr int MinimumHeight = 460;
}  // namespace

// The main window's handle: KeyPressedMessage and PluginCloseRequest arrive here.
class TMainForm::MessageSink : public MessageWindow {
public:
    explicit MessageSink(TMainForm& form) : form_(form) {}

protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
        form_.onMessage(message, wParam, lParam);
    }

private:
    // A plain reference is enough: the form owns the sink through sink_, so the sink cannot
    // outlive it.
    TMainForm& form_;
};

// Keeps both callback windows in one object, so that a single reset destroys them together. The
// handles in WaveInCallbackWnd and WaveOutCallbackWnd refer to these windows.
struct CallbackWindows {
    TCallBackWinIn in;
    TCallBackWinOut out;
};

// Builds only the window; settings, devices and plug-ins wait for FormCreate. The order matters:
// the tool bar comes before the control bar that takes two of its buttons, and Help before the
// quick menu that receives it.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), sink_(std::make_unique<MessageSink>(*this)) {
    setObjectName("MainForm");
    setWindowTitle("Velquor");
    setToolTip("Right Click for quick menu");
    setMinimumSize(MinimumWidth, MinimumHeight);
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName("MdiArea");
    MdiArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(MdiArea);
    buildMenus();
    buildToolBar();
    buildControlBar();
    Help = new HelpCommands(*this);
    MRUFiles = InstallRecentFiles(*this);
    Quick = new QuickMenu(*this, *Help);
    statusBar()->setObjectName("StatusBar");
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
    UpdateMenuItems();
    UpdateCommandAvailability();
    if (!MainForm) MainForm = this;
}

// FormClose does nothing here if closeEvent has already run it, or if FormCreate never finished.
TMainForm::~TMainForm() {
    FormClose();
    // The children go after this body: their signals must no longer reach this window.
    for (QMdiSubWindow* w : MdiArea->subWindowList()) w->disconnect(this);
    MdiArea->disconnect(this);
    if (MainForm == this) MainForm = nullptr;
}

WindowHandle TMainForm::MessageHandle() const { return sink_->handle(); }

// The second stage of start-up, after the constructor. State is reset first, then options are
// loaded, since the labels and the combo show them. The callback windows come before the buffers
// are allocated, and the links to the engine and the remote socket come last, when there is
// something to act on.
void TMainForm::FormCreate() {
    CheckEqualizationFiles();
    // The list is used from index 1 to IrPeakPositionCount; entry 0 is not touched. The -1 cannot
    // be mistaken for a real position, which starts at 0.
    for (int i = 1; i <= IrPeakPositionCount; ++i) IrPeakPositions[i] = -1;
    AveragesDone = 0;
    ExpectedPeakPosition = 0;
    PeakPositionError = false;
    AverageStartTick = AverageTimeEstimate = 0;
    ScopeWindowCount = IrWindowCount = SpecWindowCount = 0;

    LoadStartupOptions();
    LoadMeasurementOptions();
    showFormatLabels();
    if (const auto index = ComboIndexOfBlocks(BlocksToBeAveraged, true)) ComboBox1->setCurrentIndex(*index);

    callbacks_ = std::make_unique<CallbackWindows>();
    // These handles are valid only while callbacks_ lives. FormClose therefore destroys it last,
    // after both devices are closed.
    WaveInCallbackWnd = callbacks_->in.handle();
    WaveOutCallbackWnd = callbacks_->out.handle();
    InstallMeasurementEngine();
    InputAllocated = OutputAllocated = Recording = Playing = CycleRunning = false;
    InputPeakLeft = InputPeakRight = 0;
    TotPowerPeakLeft = TotPowerPeakRight = TotPowerRmsLeft = TotPowerRmsRight = 0;
    // RecBuffer starts zeroed with the program: filling it here would only touch 4 MB of fresh pages.

    LoadPrelith();  // a missing library is reported here, naming the file
    PrepareMeasurement();
    if (!IsSmallFonts())
        MessageDlg("Warning! Large fonts are currently in use.\rThis software is optimized for this standard video "
                   "setting:\r800*600, 16 bit colors and Small fonts...",
                   MsgType::Warning);
    // The hook starts only if its library was loaded, and it reports to the sink's handle.
    if (LoadKnabble()) StartKeyHook(sink_->handle());
    ResetSelections();
    if (PluginHostServices* host = PluginServices()) {
        host->ScanPlugins();
        host->MapSharedMemory();
    }
    WindowCounter = 0;
    RefreshHintCount = 0;
    AllocateOutput();
    AllocateInput();
    // Reading and then writing back puts the key into the store even when it was missing; it then
    // holds false.
    SoundCardLoop = Settings().ReadBool("MLS", "SC_loop", false);
    Settings().WriteBool("MLS", "SC_loop", SoundCardLoop);
    LoadFreeFieldReference(FreeFieldIrFile);

    connectEngine();
    openRemoteSocket();
    // From here on FormClose has work to do; before this point it returns at once.
    created_ = true;
    UpdateCommandAvailability();
}

// Each form is optional and is skipped when null. The display object holds on to InfoWin, so it is
// made only when that window exists.
void TMainForm::ConnectForms() {
    if (InfoWin) {
        infoDisplay_ = std::make_unique<InfoWinDisplay>(*InfoWin);
        SetSamplingInfoHost(infoDisplay_.get());
        InfoWin->SetSampAndMLS([this] { SampAndMLS(); });
        InfoWin->SetMainWindow(this);
    }
    if (MiniSplash) MiniSplash->SetMainWindow(this);
    if (dialogs_.Tweaks && MiniSplash) MiniSplash->SetTweaksWindow(dialogs_.Tweaks);
}

void TMainForm::connectEngine() {
    SetMainWindowHost(this);
    SetGraphHost(this);
}

// The graph host is cleared only if it is still this form, so that another host set in the
// meantime stays. The display is destroyed after its pointer has been taken back, so the pointer
// never dangles.
void TMainForm::disconnectEngine() {
    SetMainWindowHost(nullptr);
    if (CurrentGraphHost() == this) SetGraphHost(nullptr);
    SetSamplingInfoHost(nullptr);
    infoDisplay_.reset();
}

void TMainForm::CheckEqualizationFiles() { velquor::CheckEqualizationFiles(); }

// Called from showEvent, not from paintEvent, so it runs when the window is shown and not at each
// repaint. That matters because it reads and writes settings.
void TMainForm::FormPaint() {
    showFormatLabels();
    Label15->setText(QString::fromStdString(AverageModeText()));
    Label17->setText(QString::fromStdString(AveragesDoneText()));
    if (AsyncMode && ComboBox1->currentIndex() > 0) ComboBox1->setCurrentIndex(-1);  // index 22 has no entry
    placeControlBar();
    Action("OpenInfoWindowonstart1")->setChecked(Settings().ReadBool("General", "OpenInfoWin", false));
    if (!DoSplash && !SplashDone && MiniSplash && !MiniSplash->isVisible()) {
        SplashDone = true;  // once: the 1500 ms start window of the first paint
        MiniSplash->ShowFor(1500);
    }
    writeMainHandle();
    MRUFilesShowOpenDialog1Checked = Settings().ReadBool("FOptions", "MRUFilesShowOpenDialog1Checked", true);
    Action("MRUFilesShowOpenDialog1")->setChecked(MRUFilesShowOpenDialog1Checked);
}

// The stored number is the process id, not a window handle. FormPaint writes it again at each
// show.
void TMainForm::writeMainHandle() {
    // Never once closing began: the -1 written then must stay.
    if (closing_) return;
    Settings().WriteInteger("Shared", "MainHandle", static_cast<int>(getpid()));
}

void TMainForm::FormResize() {
    placeControlBar();
    ShowQuickHelp = Settings().ReadBool("Private", "QuickHelp", true);
}

// The flag lets only the first show remove an override cursor; a later show would otherwise take
// away one that other code had set, such as the wait cursor of ClickSettings.
void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstShow_) {
        firstShow_ = false;
        QApplication::restoreOverrideCursor();
    }
    FormPaint();
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The start-up benchmark times spawn to this moment.
    if (firstPaint_) {
        firstPaint_ = false;
        if (std::getenv("VQ_REPORT_FIRST_PAINT")) {
            std::fputs("first paint\n", stdout);
            // Output to a pipe is buffered, so without the flush the line would reach its reader
            // late.
            std::fflush(stdout);
        }
    }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The frame (a spontaneous close) cannot close the window during a synchronous cycle; the program's own
    // closes can: File/Exit, the tweak window and a termination signal.
    if (event->spontaneous() && Recording && Playing && CycleRunning && !closingOnSignal_) {
        event->ignore();
        return;
    }
    // FormClose writes the same value, but it returns early when FormCreate has not finished; this
    // line covers that case too.
    Settings().WriteInteger("Shared", "MainHandle", -1);  // FormCloseQuery
    closing_ = true;
    FormClose();
    event->accept();
    QApplication::quit();
}

// The flag goes first because closeEvent reads it during close(): with it set, a running cycle
// cannot hold up the closing.
void TMainForm::CloseOnSignal() {
    closingOnSignal_ = true;
    close();
    // Every event loop ends, a box's too: a window that refuses to close must not keep the program alive.
    QCoreApplication::exit(0);
}

// Reached from closeEvent and again from the destructor; closed_ makes the second call do nothing.
// The steps run from outside inward: first the sources of new work, then the devices, then their
// memory, and finally the windows that received their messages.
void TMainForm::FormClose() {
    if (closed_ || !created_) return;
    closed_ = true;
    closing_ = true;
    Settings().WriteInteger("Shared", "MainHandle", -1);
    closeRemoteSocket();
    // Only slots with an open plug-in are closed, and this happens while the shared memory is
    // still mapped; it is unmapped further down.
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot)
        if (PluginTable[slot].OpenCount > 0 && PluginServices()) PluginServices()->ClosePlugin(slot);
    SetAsyncRestartEnabled(false);
    // Both devices stop and close before their memory goes.
    StopCloseWaveIn(WaveInHandle);
    StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
    ReleaseInput();
    ReleaseOutput();
    InputAllocated = OutputAllocated = Recording = Playing = CycleRunning = false;
    // Messages already posted are handled now, while the callback windows still exist and the
    // state flags already say that nothing is running.
    ProcessPostedMessages();
    StopKeyHook();
    if (PluginHostServices* host = PluginServices()) host->UnmapSharedMemory();
    disconnectEngine();
    SetInputBlockHandler(nullptr);
    // Last, because the device handles and any posted messages referred to these windows.
    callbacks_.reset();
}

}  // namespace velquor
