// Telvoke's command line and window, against a stand-in Velquor in a child process.

#include <unistd.h>

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "companions/remote/RemoteForm.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/WindowMessages.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {
namespace {

using remote::ParseRemoteCommandLine;
using remote::RemoteCommandLine;
using remote::TForm1;
using Received = std::vector<std::pair<long long, long long>>;

TEST(RemoteCommandLine, TwoParametersRunOtherCountsAreNotRecognised) {
    struct Case {
        std::vector<std::string> args;
        bool mode, recognised, txt, wav;
    };
    const Case cases[] = {
        {{}, false, true, false, false},
        {{"f.txt", "-txt"}, true, true, true, false},
        {{"f.txt", "-TXT"}, true, true, true, false},
        {{"f.wav", "-Wav"}, true, true, false, true},
        {{"f.txt", "-abc"}, true, true, false, false},
        {{"f.txt"}, false, false, false, false},
        {{"f.txt", "-wav", "x"}, false, false, false, true},  // still remembered
    };
    for (const Case& c : cases) {
        const RemoteCommandLine r = ParseRemoteCommandLine(c.args);
        const std::string what = c.args.empty() ? "none" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(r.CommandLineMode, c.mode) << what;
        EXPECT_EQ(r.Recognised, c.recognised) << what;
        EXPECT_EQ(r.SaveTxtRequested, c.txt) << what;
        EXPECT_EQ(r.SaveWavRequested, c.wav) << what;
        if (c.mode) {
            EXPECT_EQ(r.FileName, c.args[0]);
        }
    }
}

class RemoteFormTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();
        newVelquor();
    }
    void newVelquor() {
        velquor_ = std::make_unique<FakeProgram>(temp_ / "velquor.log");
        shared().WriteInteger("Shared", "MainHandle", velquor_->id());
    }
    void TearDown() override {
        form_.reset();
        velquor_.reset();
        IsolatedEnvironment::TearDown();
    }
    static IniFile shared() { return IniFile(ConfigFolder() / "Velquor.ini", {"Shared"}); }

    TForm1& start(const std::vector<std::string>& args) {
        form_ = std::make_unique<TForm1>(ParseRemoteCommandLine(args));
        form_->FormCreate();
        form_->show();
        activate();
        return *form_;
    }
    void activate() {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(form_.get(), &e);
    }
    // Velquor's notice at the end of a cycle, through the socket as it would come.
    void finish(std::int64_t code = MeasurementFinishedCode) {
        ASSERT_TRUE(PostProgramMessage(::getpid(), MeasurementFinishedMessage, MeasurementFinishedMessage, code));
        waitForClose(250);
    }
    void waitForClose(int ms) {
        for (int i = 0; i < ms / 5 && form_->isVisible(); ++i) {
            QTest::qWait(5);
            ProcessPostedMessages();
        }
    }
    // Velquor's notice, or with 0 Velquor dies instead and the run's check finds it gone.
    void noticeOrDeath(std::int64_t notice) {
        if (notice != 0) {
            finish(notice);
        } else {
            velquor_.reset();  // its handle stays in the settings
            waitForClose(4 * TForm1::VelquorCheckMs);
        }
    }
    // One line on stderr: "Telvoke: " and the reason.
    static void expectReason(const std::string& log, const char* what, const char* reason) {
        EXPECT_EQ(log.rfind("Telvoke: ", 0), 0u) << what << ": " << log;
        EXPECT_NE(log.find(reason), std::string::npos) << what << ": " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << what << ": " << log;
    }
    Received received() const { return velquor_->received(); }

    std::unique_ptr<FakeProgram> velquor_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(RemoteFormTest, CommandLineRunStartsOnceSavesAfterTheNoticeAndCloses) {
    ASSERT_EQ(::chdir(temp_.path().c_str()), 0);
    TForm1& form = start({"out.txt", "-TXT"});
    activate();  // a second activation posts no second start
    EXPECT_EQ(received(), (Received{{0x0430, 10}}));
    EXPECT_EQ(form.StartsPosted(), 1);
    // Written absolute: Velquor runs in another folder.
    EXPECT_EQ(shared().ReadString("Shared", "SaveFileName", ""), (temp_ / "out.txt").string());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(shared().ReadInteger("Shared", "RemoteHandle", 0), ::getpid());
    EXPECT_EQ(form.StaticText1->text(), "     RECORDING ");

    finish();
    EXPECT_EQ(received(), (Received{{0x0430, 10}, {0x0430, 11}}));
    EXPECT_TRUE(form.isVisible()) << "closed before Velquor answered the export";
    finish(ImpulseSavedCode);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ExitCode(), 0);
    EXPECT_EQ(shared().ReadInteger("Shared", "RemoteHandle", 0), -1);
    EXPECT_FALSE(PostProgramMessage(::getpid(), 0x0440, 0x0440, 128)) << "the socket outlived the window";
    EXPECT_TRUE(ShownMessageTexts().empty());
}

TEST_F(RemoteFormTest, AnUnknownSwitchMeasuresSavesNothingAndCloses) {
    start({(temp_ / "f.txt").string(), "-abc"});
    finish();
    EXPECT_EQ(received(), (Received{{0x0430, 10}}));
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(RemoteFormTest, ManualModeSavesByTheTickedBoxAndStaysOpen) {
    TForm1& form = start({});
    EXPECT_EQ(form.StartsPosted(), 0);
    form.CheckBox1->setChecked(true);
    form.CheckBox2->setChecked(true);  // exclusive
    EXPECT_FALSE(form.CheckBox1->isChecked());
    form.CheckBox1->click();
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox2->isChecked());
    form.SetFileChooser([&] { return QString::fromStdString((temp_ / "chosen.wav").string()); });
    form.BrowseClick();
    EXPECT_EQ(shared().ReadString("Shared", "SaveFileName", ""), (temp_ / "chosen.wav").string());
    form.SetFileChooser([] { return QString(); });  // cancelled: the name stays
    form.BrowseClick();
    EXPECT_EQ(form.Edit1->text().toStdString(), (temp_ / "chosen.wav").string());

    QTest::mouseClick(form.SpeedButton5, Qt::LeftButton);
    form.SyncClick();
    finish();
    EXPECT_EQ(received(), (Received{{0x0430, 12}, {0x0430, 10}, {0x0430, 11}}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.StaticText1->text(), "       FINISHED");
}

TEST_F(RemoteFormTest, AnUnrecognisedCommandLineSaysSoAndRunsManually) {
    start({(temp_ / "f.txt").string()});
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"ERROR: Command not recognized"});
    EXPECT_EQ(form_->StartsPosted(), 0);
    form_.reset();
    testing_hooks::ClearShownMessages();

    // Three parameters: manual mode, but "-wav" is remembered for every finished measurement.
    start({(temp_ / "f.wav").string(), "-WAV", "extra"});
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"ERROR: Command not recognized"});
    finish();
    finish();
    EXPECT_EQ(received(), (Received{{0x0430, 12}, {0x0430, 12}}));
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(RemoteFormTest, NotRunningAsksOnceAndTheButtonsPostNothing) {
    shared().WriteInteger("Shared", "MainHandle", -1);
    testing_hooks::SetMessageAnswers({MsgResult::No});
    TForm1& form = start({(temp_ / "f.txt").string(), "-txt"});
    activate();  // the box closing activates the window again
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"ERROR: Velquor is not running!.  Exit now?"});
    EXPECT_TRUE(form.isVisible());
    form.SyncClick();
    form.SpeedButton4Click();
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(form.StartsPosted(), 0);
}

TEST_F(RemoteFormTest, AStaleHandleCountsAsNotRunningAndYesExits) {
    TForm1& form = start({});
    velquor_.reset();  // Velquor died; its handle stays in the settings
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    form.SyncClick();
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::string>{"ERROR: Velquor is not running!.  Exit now?"});
    EXPECT_EQ(form.MainHandle(), -1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(shared().ReadInteger("Shared", "RemoteHandle", 0), -1);
}

// A command-line run is a script's step: one that will not see its measurement finish must end with a reason and
// a code, never wait on. What Velquor says of a start it could not carry out, or of a cycle that ended early, and a
// Velquor that died, are all such ends.
TEST_F(RemoteFormTest, ACommandLineRunWithoutAFinishedMeasurementEndsWithTheReasonAndACode) {
    struct Case {
        const char* what;
        std::int64_t notice;  // 0: Velquor dies instead
        int exitCode;
        const char* reason;
    };
    const Case cases[] = {
        {"start not carried out", MeasurementNotStartedCode, TForm1::NotStartedExit, "could not start"},
        {"cycle stopped", MeasurementStoppedCode, TForm1::StoppedExit, "stopped before it finished"},
        {"Velquor killed", 0, TForm1::VelquorGoneExit, "Velquor ended before the measurement finished"},
    };
    for (const Case& c : cases) {
        newVelquor();
        ::testing::internal::CaptureStderr();
        TForm1& form = start({(temp_ / "f.txt").string(), "-txt"});
        noticeOrDeath(c.notice);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(form.isVisible()) << c.what;
        EXPECT_EQ(form.ExitCode(), c.exitCode) << c.what;
        expectReason(log, c.what, c.reason);
        EXPECT_EQ(shared().ReadInteger("Shared", "RemoteHandle", 0), -1) << c.what;
        if (velquor_) {
            EXPECT_EQ(received(), (Received{{0x0430, 10}})) << c.what << ": nothing saved";
        }
    }
    EXPECT_TRUE(ShownMessageTexts().empty());

    // In manual mode nothing waits: the window stays and no longer says it records.
    TForm1& form = start({});
    form.SyncClick();
    finish(MeasurementNotStartedCode);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.StaticText1->text(), "");
    EXPECT_EQ(form.ExitCode(), 0);
}

// The file is there only when Velquor says it wrote it: a run that stopped at the posted command would tell the
// script of a success that a missing folder, a full disk or a Velquor that died makes a failure.
TEST_F(RemoteFormTest, ACommandLineRunEndsWhenVelquorAnswersItsExport) {
    struct Case {
        const char* what;
        const char* format;
        long long command;
        std::int64_t answer;  // 0: Velquor dies instead
        int exitCode;
        const char* reason;  // on stderr; none for a success
    };
    const Case cases[] = {
        {"text saved", "-txt", 11, ImpulseSavedCode, 0, nullptr},
        {"WAV saved", "-wav", 12, ImpulseSavedCode, 0, nullptr},
        {"text not saved", "-txt", 11, ImpulseNotSavedCode, TForm1::NotSavedExit, "could not save"},
        {"WAV not saved", "-wav", 12, ImpulseNotSavedCode, TForm1::NotSavedExit, "could not save"},
        {"Velquor killed after the finished notice", "-txt", 11, 0, TForm1::VelquorGoneExit,
         "Velquor ended before it saved the impulse response"},
    };
    for (const Case& c : cases) {
        newVelquor();
        ::testing::internal::CaptureStderr();
        TForm1& form = start({(temp_ / "f").string(), c.format});
        finish(ImpulseSavedCode);  // an answer before the cycle finished is no answer to this run
        EXPECT_TRUE(form.isVisible()) << c.what;
        finish();
        finish(MeasurementStoppedCode);  // a later cycle's end, not this run's
        EXPECT_TRUE(form.isVisible()) << c.what << ": closed before Velquor answered the export";
        EXPECT_EQ(received(), (Received{{0x0430, 10}, {0x0430, c.command}})) << c.what;
        noticeOrDeath(c.answer);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(form.isVisible()) << c.what;
        EXPECT_EQ(form.ExitCode(), c.exitCode) << c.what;
        if (c.reason) {
            expectReason(log, c.what, c.reason);
        } else {
            EXPECT_EQ(log, "") << c.what;
        }
        EXPECT_EQ(shared().ReadInteger("Shared", "RemoteHandle", 0), -1) << c.what;
    }

    // In manual mode the answers change nothing: the window stays.
    newVelquor();
    TForm1& form = start({});
    form.SpeedButton4Click();
    finish(ImpulseNotSavedCode);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ExitCode(), 0);
    EXPECT_TRUE(ShownMessageTexts().empty());
}

// Closed by hand, or told that Velquor is not running, a command-line run measured nothing: not a success.
TEST_F(RemoteFormTest, ACommandLineRunClosedBeforeTheEndIsNoSuccess) {
    TForm1& form = start({(temp_ / "f.txt").string(), "-txt"});
    form.SpeedButton2Click();
    EXPECT_EQ(form.ExitCode(), TForm1::ClosedEarlyExit);
    form_.reset();

    shared().WriteInteger("Shared", "MainHandle", -1);
    testing_hooks::SetMessageAnswers({MsgResult::Yes});
    EXPECT_EQ(start({(temp_ / "f.txt").string(), "-txt"}).ExitCode(), TForm1::VelquorGoneExit);
    EXPECT_FALSE(form_->isVisible());
}

// Velquor must write the file the user named, or none. The settings cannot hold a line break nor blanks around a
// name (they are trimmed on reading): such a name must not leave the previous target in place, where the next export
// would overwrite the earlier run's file, nor reach Velquor cut to another file's name; with no name Velquor reports
// the missing one instead. A name that is no UTF-8 (a Latin-1 file name) passes byte for byte.
TEST_F(RemoteFormTest, ANameTheSettingsCannotHoldClearsTheTarget) {
    const std::string earlier = (temp_ / "earlier.txt").string();
    struct Case {
        const char* what;
        std::string name, stored;
    };
    const Case cases[] = {
        {"a line break", (temp_ / "new\nname.txt").string(), ""},
        {"a trailing blank", (temp_ / "out.txt ").string(), ""},
        {"a trailing tab", (temp_ / "out.txt\t").string(), ""},
        {"Latin-1 bytes", (temp_ / "caf\xE9 1.txt").string(), (temp_ / "caf\xE9 1.txt").string()},
        {"UTF-8 with a blank inside", (temp_ / "\xC3\xBC \xC3\xB1.txt").string(),
         (temp_ / "\xC3\xBC \xC3\xB1.txt").string()},
    };
    for (const Case& c : cases) {
        shared().WriteString("Shared", "SaveFileName", earlier);
        start({c.name, "-txt"});
        EXPECT_EQ(shared().ReadString("Shared", "SaveFileName", "unread"), c.stored) << c.what;
        activate();  // the window shows the stored name again: still the same bytes
        EXPECT_EQ(shared().ReadString("Shared", "SaveFileName", "unread"), c.stored) << c.what;
        form_.reset();
    }

    start({});
    form_->Edit1->setText(QString::fromStdString((temp_ / "typed.txt").string()));
    EXPECT_EQ(shared().ReadString("Shared", "SaveFileName", ""), (temp_ / "typed.txt").string());
    for (const char* typed : {"a\rb.txt", "typed.txt "}) {
        form_->Edit1->setText(QString::fromStdString((temp_ / "typed.txt").string()));
        form_->Edit1->setText(QString::fromStdString((temp_ / typed).string()));
        EXPECT_EQ(shared().ReadString("Shared", "SaveFileName", "unread"), "") << typed;
    }
}

}  // namespace
}  // namespace velquor::test
