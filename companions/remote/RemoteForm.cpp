#include "companions/remote/RemoteForm.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/WindowMessages.h"

namespace velquor::remote {

namespace {

constexpr const char* ManualHint =
    "This program can be called from the command line or from another program: it starts a measurement and saves "
    "the measured impulse response as a TXT or WAV file.\nVelquor must be running and ready to start a measurement.";

// A relative name would be resolved in Velquor's working folder, not in ours.
std::string AbsoluteName(const std::string& name) {
    if (name.empty()) return name;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(name, ec);
    return ec ? name : absolute.lexically_normal().string();
}

template <class Widget>
Widget* Placed(Widget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    return w;
}

QString ChooseSaveFile(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

}  // namespace

// Receives what the socket accepted, in the order it arrived.
class TForm1::Inbox : public MessageWindow {
public:
    explicit Inbox(TForm1& form) : form_(form) {}

protected:
    void onMessage(unsigned, std::intptr_t wParam, std::intptr_t lParam) override {
        form_.ApplicationEvents1Message(wParam, lParam);
    }

private:
    TForm1& form_;
};

TForm1::TForm1(RemoteCommandLine commandLine, QWidget* parent)
    : QWidget(parent),
      commandLine_(std::move(commandLine)),
      settings_(ConfigFolder() / "Velquor.ini", {"Shared"}),
      inbox_(std::make_unique<Inbox>(*this)) {
    setObjectName("Form1");
    setWindowTitle("Velquor Remote Command");
    setFixedSize(499, 359);
    buildControls();
    chooser_ = [this] { return ChooseSaveFile(this); };
    velquorCheck_.setInterval(VelquorCheckMs);
    connect(&velquorCheck_, &QTimer::timeout, this, [this] { checkVelquorRuns(); });
}

TForm1::~TForm1() {
    if (!closed_) settings_.WriteInteger("Shared", "RemoteHandle", -1);
}

void TForm1::buildControls() {
    GroupBox1 = Placed(new QGroupBox("Manual commands ", this), "GroupBox1", 8, 8, 483, 150);
    GroupBox1->setToolTip(ManualHint);
    const auto button = [this](const char* name, const char* text, int x, int y, void (TForm1::*handler)()) {
        auto* b = Placed(new QPushButton(text, GroupBox1), name, x, y, 140, 28);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    SpeedButton1 = button("SpeedButton1", "Sync REC/PLAY", 12, 24, &TForm1::SyncClick);
    SpeedButton4 = button("SpeedButton4", "Save I.R. as TXT", 170, 24, &TForm1::SpeedButton4Click);
    SpeedButton5 = button("SpeedButton5", "Save I.R. as WAV", 328, 24, &TForm1::SpeedButton5Click);
    SpeedButton2 = button("SpeedButton2", "Close Remote", 328, 110, &TForm1::SpeedButton2Click);
    StaticText1 = Placed(new QLabel(GroupBox1), "StaticText1", 12, 56, 140, 20);
    CheckBox1 = Placed(new QCheckBox("Save I.R. as TXT file when finished", GroupBox1), "CheckBox1", 12, 84, 300, 20);
    CheckBox2 = Placed(new QCheckBox("Save I.R. as WAV file when finished", GroupBox1), "CheckBox2", 12, 108, 300, 20);
    // Ticking one unticks the other.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { if (on) CheckBox2->setChecked(false); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { if (on) CheckBox1->setChecked(false); });

    Label1 = Placed(new QLabel("FileName", this), "Label1", 16, 170, 80, 20);
    Edit1 = Placed(new QLineEdit(this), "Edit1", 16, 192, 370, 24);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Browse = Placed(new QPushButton("Browse...", this), "Browse", 396, 190, 88, 28);
    connect(Browse, &QPushButton::clicked, this, [this] { BrowseClick(); });

    auto* panel = Placed(new QLabel(this), "Panel1", 8, 232, 483, 118);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    panel->setWordWrap(true);
    panel->setText(
        "Command line usage examples (Main program MUST be open and ready to start):\n\n"
        "C:\\RemoteDirectory>Telvoke c:\\data\\filename.wav -wav\n\n"
        "C:\\RemoteDirectory>Telvoke c:\\data\\filename.txt -txt");
    panel->setToolTip("Starts a measurement cycle and saves the measured impulse response as a WAV or TXT file");
}

void TForm1::FormCreate() {
    if (!commandLine_.Recognised) MessageDlg("ERROR: Command not recognized", MsgType::Error);
    if (closed_) return;  // closed during the box: nothing to publish
    mainHandle_ = settings_.ReadInteger("Shared", "MainHandle", -1);
    socket_ = std::make_unique<ProgramMessageReceiver>("Telvoke", inbox_->handle(), IsRemoteNotice);
    settings_.WriteInteger("Shared", "RemoteHandle", static_cast<int>(::getpid()));
}

void TForm1::FormActivate() {
    // The question box closing activates the window again.
    if (activating_ || closed_) return;
    activating_ = true;
    // Also closed while the question was open (an end signal): nothing more to do.
    if ((mainHandle_ == -1 && askExitNotRunning()) || closed_) {
        activating_ = false;
        return;
    }
    showName(settings_.ReadString("Shared", "SaveFileName", ""));
    // Once per run: each activation would otherwise toggle the cycle off again.
    if (commandLine_.CommandLineMode && !commandLineStarted_) {
        commandLineStarted_ = true;
        showName(AbsoluteName(commandLine_.FileName));
        if (commandLine_.SaveTxtRequested) CheckBox1->setChecked(true);
        if (commandLine_.SaveWavRequested) CheckBox2->setChecked(true);
        SyncClick();
    }
    activating_ = false;
}

void TForm1::FormPaint() {
    if (closed_) return;
    mainHandle_ = settings_.ReadInteger("Shared", "MainHandle", -1);
    if (mainHandle_ != -1) askedNotRunning_ = false;
}

bool TForm1::askExitNotRunning() {
    // Once until a valid handle is read again: every activation would ask anew.
    if (askedNotRunning_) return false;
    askedNotRunning_ = true;
    if (MessageDlg("ERROR: Velquor is not running!.  Exit now?", MsgType::Error, MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    endRun(VelquorGoneExit, "Velquor is not running");
    return true;
}

void TForm1::reportFailure(int exitCode, const char* why) {
    // The first reason holds: the close that follows it is no reason of its own.
    if (!commandLine_.CommandLineMode || finished_ || exitCode_ != 0) return;
    exitCode_ = exitCode;
    std::fprintf(stderr, "Telvoke: %s; nothing was saved\n", why);
}

void TForm1::endRun(int exitCode, const char* why) {
    reportFailure(exitCode, why);
    close();
}

void TForm1::checkVelquorRuns() {
    // A Velquor that was killed or crashed never sends the notice; its socket refuses a connection.
    if (closed_ || ProgramListening(startedOn_)) return;
    endRun(VelquorGoneExit, savesAwaited_ > 0 ? "Velquor ended before it saved the impulse response"
                                              : "Velquor ended before the measurement finished");
}

bool TForm1::postCommand(std::int64_t code) {
    if (mainHandle_ == -1) return false;
    if (PostProgramMessage(mainHandle_, RemoteCommandMessage, RemoteCommandMessage, code)) return true;
    // Nobody listens under that handle (a stale value): as if it were -1.
    mainHandle_ = -1;
    askExitNotRunning();
    return false;
}

void TForm1::SyncClick() {
    if (!postCommand(StartSyncRecPlay)) return;
    ++startsPosted_;
    if (commandLine_.CommandLineMode) {
        startedOn_ = mainHandle_;
        velquorCheck_.start();
    }
    StaticText1->setStyleSheet("color: red;");
    StaticText1->setText("     RECORDING ");
}

void TForm1::SpeedButton4Click() { postCommand(SaveImpulseTxt); }

void TForm1::SpeedButton5Click() { postCommand(SaveImpulseWav); }

void TForm1::SpeedButton2Click() { close(); }

void TForm1::BrowseClick() {
    const QString name = chooser_ ? chooser_() : QString();
    if (!name.isEmpty()) Edit1->setText(name);  // Edit1Change writes it
}

void TForm1::showName(const std::string& name) {
    shownName_ = name;
    Edit1->setText(QString::fromStdString(name));
}

void TForm1::Edit1Change() {
    // The field shows a name that is no UTF-8 with replacement characters: while it is unedited, the bytes count.
    const QString text = Edit1->text();
    const std::string name =
        AbsoluteName(text == QString::fromStdString(shownName_) ? shownName_ : text.toStdString());
    // A name the settings cannot hold as it is (a line break, blanks around it, which reading trims) clears the
    // target: the previous one would be overwritten, or a file of another name written.
    if (!IniFile::KeepsValue(name) || !settings_.WriteString("Shared", "SaveFileName", name))
        settings_.WriteString("Shared", "SaveFileName", "");
}

void TForm1::ApplicationEvents1Message(std::intptr_t wParam, std::intptr_t lParam) {
    if (wParam != MeasurementFinishedMessage || closed_) return;
    if (lParam == ImpulseSavedCode || lParam == ImpulseNotSavedCode) {
        saveAnswered(lParam == ImpulseSavedCode);
        return;
    }
    // The run's cycle has finished: a notice now is of a cycle someone else runs.
    if (savesAwaited_ > 0) return;
    if (lParam == MeasurementNotStartedCode || lParam == MeasurementStoppedCode) {
        StaticText1->setText("");  // nothing records
        // Only the run's own start is answered; a notice before it is of a cycle someone else ran.
        if (!commandLine_.CommandLineMode || startsPosted_ == 0) return;
        if (lParam == MeasurementNotStartedCode)
            endRun(NotStartedExit, "Velquor could not start the measurement (its own message says why)");
        else
            endRun(StoppedExit,
                   "Velquor's measurement cycle was stopped before it finished (a start sent while a cycle runs "
                   "stops that cycle)");
        return;
    }
    if (lParam != MeasurementFinishedCode) return;
    StaticText1->setStyleSheet("color: lime;");
    StaticText1->setText("       FINISHED");
    int posted = 0;
    bool lost = false;
    const auto save = [&](bool wanted, std::int64_t code) {
        if (!wanted) return;
        if (postCommand(code)) ++posted;
        else lost = true;
    };
    save(CheckBox1->isChecked() || commandLine_.SaveTxtRequested, SaveImpulseTxt);
    save(CheckBox2->isChecked() || commandLine_.SaveWavRequested, SaveImpulseWav);
    if (!commandLine_.CommandLineMode || closed_) return;
    if (lost) {
        endRun(VelquorGoneExit, "Velquor ended before it saved the impulse response");
        return;
    }
    // The file is there only when Velquor says so; until then its check goes on.
    savesAwaited_ = posted;
    if (savesAwaited_ == 0) {
        finished_ = true;
        close();
    }
}

void TForm1::saveAnswered(bool saved) {
    // Answers to the buttons' commands, or before the run's cycle finished, are no answers the run waits for.
    if (!commandLine_.CommandLineMode || savesAwaited_ == 0) return;
    saveFailed_ = saveFailed_ || !saved;
    if (--savesAwaited_ > 0) return;
    if (saveFailed_) {
        endRun(NotSavedExit, "Velquor could not save the impulse response (its own message says why)");
        return;
    }
    finished_ = true;
    close();
}

bool TForm1::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return handled;
}

void TForm1::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    FormPaint();
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (!closed_)
        reportFailure(ClosedEarlyExit, savesAwaited_ > 0 ? "closed before Velquor saved the impulse response"
                                                         : "closed before the measurement finished");
    closed_ = true;
    velquorCheck_.stop();
    socket_.reset();
    settings_.WriteInteger("Shared", "RemoteHandle", -1);
    e->accept();
}

}  // namespace velquor::remote
