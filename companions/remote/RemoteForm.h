#pragma once
// Telvoke's window "Velquor Remote Command": it drives a running Velquor
// through the "Shared" settings and program messages, by its buttons or once
// from the command line. A command-line run ends when Velquor has answered
// every export it asked for; one that ends without a saved file says why on
// standard error and leaves a non-zero ExitCode().
// GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QTimer>
#include <QWidget>

#include "companions/remote/RemoteCommandLine.h"
#include "platform/IniFile.h"
#include "platform/ProgramMessages.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velquor::remote {

class TForm1 : public QWidget {
public:
    explicit TForm1(RemoteCommandLine commandLine, QWidget* parent = nullptr);
    ~TForm1() override;

    // Reads the handles and publishes this program's; a command line that was not recognised is reported here.
    void FormCreate();
    void FormActivate();
    void FormPaint();
    void SyncClick();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void BrowseClick();
    void Edit1Change();
    // A message that the socket accepted (a notice of the cycle's end, or Velquor's answer to a save command).
    void ApplicationEvents1Message(std::intptr_t wParam, std::intptr_t lParam);

    // The exit codes of a command-line run that saved nothing (1 is another copy running, in main).
    static constexpr int VelquorGoneExit = 2, NotStartedExit = 3, StoppedExit = 4, ClosedEarlyExit = 5,
                         NotSavedExit = 6;
    // 0, or the code of the way a command-line run failed.
    int ExitCode() const { return exitCode_; }
    // How often a command-line run checks that the Velquor it waits for still runs.
    static constexpr int VelquorCheckMs = 1000;

    // The save-file dialog of Browse; tests replace it. Empty: cancelled.
    void SetFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }
    ProgramId MainHandle() const { return mainHandle_; }
    int StartsPosted() const { return startsPosted_; }

    QGroupBox* GroupBox1 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr, *SpeedButton2 = nullptr,
                *Browse = nullptr;
    QLabel *StaticText1 = nullptr, *Label1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
    QLineEdit* Edit1 = nullptr;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class Inbox;
    void buildControls();
    // Posts a command; a failed send means Velquor is gone: the not-running question.
    bool postCommand(std::int64_t code);
    // The question whether to exit, once per handle found missing; true when the user chose to.
    bool askExitNotRunning();
    // A command-line run that ends without a measurement: why on standard error, and the exit code.
    void reportFailure(int exitCode, const char* why);
    void endRun(int exitCode, const char* why);  // reportFailure, then close
    void checkVelquorRuns();
    // Puts a stored or given name into the file-name field; Edit1Change writes those bytes while it stays unedited.
    void showName(const std::string& name);
    void saveAnswered(bool saved);

    RemoteCommandLine commandLine_;
    IniFile settings_;
    ProgramId mainHandle_ = -1;
    ProgramId startedOn_ = -1;  // the Velquor that a command-line run waits for
    QTimer velquorCheck_;
    std::unique_ptr<Inbox> inbox_;
    std::unique_ptr<ProgramMessageReceiver> socket_;
    std::function<QString()> chooser_;
    std::string shownName_;
    bool activating_ = false;
    bool askedNotRunning_ = false;
    bool commandLineStarted_ = false;
    bool closed_ = false;
    bool finished_ = false;
    int startsPosted_ = 0;
    int savesAwaited_ = 0;  // the exports of a finished command-line run that Velquor has not answered yet
    bool saveFailed_ = false;
    int exitCode_ = 0;
};

}  // namespace velquor::remote
