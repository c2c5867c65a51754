#pragma once
// TMainForm: the MDI frame of the program. It is the engine's measurement
// display, owns the tool bar, the menus and the floating control bar, runs
// the measurement-cycle commands and creates the child windows.
//
// The class is split by concern: MainFormLayout.cpp (controls, menus, tool
// bar), MainFormStartup.cpp (creation, paint, resize, close),
// MainFormCycle.cpp (cycle commands, keys, window lock), MainFormSettings.cpp
// (applying settings, the averaging combo), MainFormChildren.cpp (child
// windows, file and window commands, control bar), MainFormDisplay.cpp (what
// the engine shows, as its MainWindowHost), MainFormGraphHost.cpp (what the
// graph windows ask, as their GraphHost). GUI thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QPoint>

#include "core/host/GraphHost.h"
#include "core/host/MainWindowHost.h"
#include "platform/WindowHandle.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace velquor {

class HelpCommands;
class ProgramMessageReceiver;
class QuickMenu;
class TMRUFiles;
class TransportIndicators;
class InfoWinDisplay;
struct CallbackWindows;

// The forms of other parts of the program that the main window opens. An
// unset entry disables its command.
struct MainFormDialogs {
    std::function<void()> Settings;          // modal Settings dialog
    std::function<void()> MeasurementSetup;  // modal MSetup
    std::function<void()> ChoiceMeasType;    // modal; leaves SelectedMeasurementKind
    std::function<void()> LoadWin;           // modal Load dialog
    std::function<void()> SaveWin;           // modal Save dialog for the active child
    std::function<void()> Tweaks;            // the tweak window, without waiting
    std::function<void()> SaveGeneratedSignal;
    std::function<void()> QuickSettings;     // modal QuickSettForm
    std::function<void()> FileOperations;    // modal FileOpForm
    // The load dialog with a preset file name ("MRU+++" + name) and its extension:
    // it loads that file at once unless MRUFilesShowOpenDialog1Checked.
    std::function<void(const std::string& presetName, const std::string& ext)> LoadRecentFile;
};

// Creates the window of a child kind: a time window for 0 and 1, a frequency
// window from 2 up. Null: that kind cannot be created (yet).
using ChildWindowFactory = std::function<QWidget*(int kind)>;

class TMainForm : public QMainWindow, public MainWindowHost, public GraphHost {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- start-up and shutdown ----
    void FormCreate();
    // After the other forms exist: the Sampling Info window and the start window.
    void ConnectForms();
    void FormPaint();
    void FormResize();
    void FormClose();
    bool Closing() const { return closing_; }
    // A termination signal (logout, `kill`): the normal close, also during a synchronous cycle, then the program ends.
    void CloseOnSignal();
    // The handle that key notifications and plug-in close requests are posted to.
    WindowHandle MessageHandle() const;
    void CheckEqualizationFiles();

    // ---- measurement-cycle control ----
    void SampAndMLS();
    void SamplingONOFF();
    void MLSONOFF();
    void RESET1Click();
    void AsyncRestartTimer();
    void KeyPressed(int virtualKey);
    // A remote command's code (lParam of wParam $0430): 10 start/stop, 11 text, 12 WAV export.
    void RemoteCommand(std::intptr_t code);
    bool MouseConfined() const { return mouseConfined_; }

    // ---- settings ----
    void ClickSettings();
    void ComboBox2Change();
    void Setup();

    // ---- child windows, file and window menus, control bar ----
    QWidget* CreateChildWindow(const std::string& caption, int kind);
    void CreateNewTime();
    void CreateNewImp();
    void CreateNewMeas();
    void FileOpenItemClick();
    void FileCloseItemClick();
    void FileSaveItemClick();
    void FileExitItemClick();
    void PluginsInfo1Click();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowArrangeItemClick();
    void WindowMinimizeItemClick();
    void Refresh1Click();
    void RefreshSpectrumWindows() { RefreshSpectrumWindows(nullptr); }
    void UpdateMenuItems();
    void SpeedButton12Click();  // Sampling Info
    void ShowInfoWindows1Click();
    void ShowControlbar1Click();
    void SpeedButton11Click();  // the control bar's "X"
    // Left press on the control bar's title strip: starts a drag unless busy.
    bool BeginControlBarDrag();

    void SetDialogs(MainFormDialogs dialogs);
    const MainFormDialogs& Dialogs() const { return dialogs_; }
    // ---- dialogs of the File and Options menus (MainFormDialogCommands.cpp) ----
    void QuickSettings1Click();
    // The quick analyser set-up: a Scope window, its selection's spectrum, then Quick Settings.
    void RTAbuttonClick();
    void FileOperations1Click();
    void SaveGeneratedSignal1Click();
    void VelquorTweak1Click();
    // timeWindows: the factory also makes the time windows (their commands are enabled).
    void SetChildWindowFactory(ChildWindowFactory factory, bool timeWindows = true);
    const ChildWindowFactory& ChildWindowFactoryInUse() const { return childFactory_; }
    bool FactoryMakesTimeWindows() const { return factoryMakesTimeWindows_; }
    // Enables or disables every command after the forms and the host at hand.
    void UpdateCommandAvailability();

    // ---- MainWindowHost ----
    void ShowTransport(bool playing, bool recording) override;
    void ShowStatus(const std::string& text, std::uint32_t colour) override;
    void ShowFormat(const std::string& rate, const std::string& bits, const std::string& channels) override;
    void ShowLength(const std::string& text) override;
    void ShowAveraging(const std::string& text) override;
    void ShowProgress(const std::string& text, int permille) override;
    void ShowProgressGauge(int permille) override;
    void ShowChannelMeter(int channel, int value, std::uint32_t colour) override;
    void ShowCpuLoad(int value, std::uint32_t colour) override;
    void ShowStatusBar(const std::string& text) override;
    void ShowPeakCheck(const std::string& text, std::uint32_t colour) override;
    int BlocksComboIndex() const override;
    void SetBlocksComboIndex(int index) override;
    void EnableMeasureControls(bool enable) override;
    void ConfinaMouseMain() override;
    void LiberaMouseMain() override;
    // Also the graph windows' refreshes (GraphHost).
    void RefreshTimeWindows(QObject* sender) override;
    void RefreshSpectrumWindows(QObject* sender) override;
    void RefreshTimeWindows() { RefreshTimeWindows(nullptr); }
    bool OverlayWindowShowing() const override;
    void CheckOverlays() override;
    bool ApplicationActive() const override;
    void SetBusyCursor(bool busy) override;

    // ---- GraphHost (MainFormGraphHost.cpp) ----
    int ChildWidthLimit() const override;
    void ShowPopup(const std::string& text, int milliseconds) override;
    void ClosePlugin(int slot) override;
    bool TestPluginDataExchange(const std::string& fileName) override;
    int PluginGetTag(const std::string& fileName) override;
    int PluginGetMemoryAllocation(const std::string& fileName) override;
    void PluginCommandToPlug(const std::string& fileName, int& a, int& b, int& c, int& d) override;
    void PluginGetSharedMemoryScheme(const std::string& fileName, std::array<std::uint8_t, 5>& toPlug,
                                     std::array<std::uint8_t, 5>& toMain) override;
    PluginSelectionState PluginSelections() const override;

    // ---- controls, by their form names ----
    QMdiArea* MdiArea = nullptr;
    QToolBar* SpeedBar1 = nullptr;
    QToolButton *OpenBtn = nullptr, *SaveBtn = nullptr, *ExitBtn = nullptr, *QuickSettButton = nullptr,
                *RTAbutton = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton6 = nullptr,
                *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton9 = nullptr, *SpeedButton10 = nullptr,
                *SpeedButton20 = nullptr, *SpeedButton21 = nullptr, *SpeedButton22 = nullptr, *SpeedButton26 = nullptr,
                *SpeedButton12 = nullptr, *SpeedButton28 = nullptr, *SpeedButton29 = nullptr, *SpeedButton30 = nullptr, *SpeedButton31 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel *Label15 = nullptr, *Label17 = nullptr;
    QFrame* Panel1 = nullptr;  // control bar
    QFrame* Panel6 = nullptr;  // its title strip
    QLabel* Label12 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton4 = nullptr;  // "About"
    TransportIndicators* Indicators = nullptr;  // Animate1, Panel4, Panel5, Label14, Label3..5, Label10
    QProgressBar *Gauge1 = nullptr, *Gauge2 = nullptr, *Gauge3 = nullptr, *Gauge4 = nullptr;
    QLabel *Label9 = nullptr, *StaticText2 = nullptr;

    QMenu *FileMenu = nullptr, *OptionsMenu = nullptr, *MeasureMenu = nullptr, *ProcessingMenu = nullptr,
          *WindowMenu = nullptr, *HelpMenu = nullptr;
    // Help, about, mixer and QuickHelp (HelpCommands.cpp); the quick menu; the recent files.
    HelpCommands* Help = nullptr;
    QuickMenu* Quick = nullptr;
    TMRUFiles* MRUFiles = nullptr;

    // Menu items by name (the QAction's objectName).
    QAction* Action(const char* name) const;

    // Colour of the status label ("ADJUSTING  " yellow, ...), 0x00BBGGRR.
    std::uint32_t StatusColour() const;
    std::string StatusText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MessageSink;
    friend class MessageSink;

    // MainFormLayout.cpp
    void buildMenus();
    void buildToolBar();
    void buildControlBar();
    QAction* addAction(QMenu* menu, const char* name, const char* caption, const char* hint,
                       void (TMainForm::*handler)());
    void placeControlBar();
    void showFormatLabels();
    // MainFormStartup.cpp
    void writeMainHandle();
    void connectEngine();
    void disconnectEngine();
    // MainFormChildren.cpp
    void countChild(QWidget* child, int kind);
    bool anyChildMaximised() const;
    // Quick Settings (when its form exists), then the weighting name and the windows follow.
    void runQuickSettings();
    void createMeasurementWindow(int kind);
    void showInfoWin(bool onlyWhenHidden);
    // MainFormCycle.cpp
    bool prelithReadyForStart();
    // In the blinded mode with the Sampling Info window closed, a start only opens that window, modally.
    bool startOpensBlindedWindow() const;
    void showPassesDone();
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam);
    // MainFormRemote.cpp
    void openRemoteSocket();
    void closeRemoteSocket();
    void runRemoteCommand(std::intptr_t code);
    void runRemoteStart();

    std::unique_ptr<MessageSink> sink_;
    std::unique_ptr<ProgramMessageReceiver> remoteSocket_;
    // The output that plays was started by the synchronous cycle (it outlasts the cycle's last block).
    bool cycleOutputPlaying_ = false;
    // A remote command is being handled; commands that arrive meanwhile (in a box's event loop) wait here.
    bool remoteCommandRunning_ = false;
    std::deque<std::intptr_t> remoteCommandsWaiting_;
    std::unique_ptr<InfoWinDisplay> infoDisplay_;
    std::unique_ptr<CallbackWindows> callbacks_;
    MainFormDialogs dialogs_;
    ChildWindowFactory childFactory_;
    bool factoryMakesTimeWindows_ = false;
    bool created_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool closingOnSignal_ = false;
    bool mouseConfined_ = false;
    bool firstShow_ = true;
    bool firstPaint_ = true;
    bool draggingBar_ = false;
    QPoint barGrab_;
};

extern TMainForm* MainForm;

}  // namespace velquor
