// Remote commands reaching the main window through its message socket.

#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/engine/EngineValues.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/windows/InfoWin.h"
#include "dialogs/settings/SettingsWin.h"
#include "mainwin/ImpulseProcessing.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessages.h"
#include "platform/WindowMessages.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/support/Datagrams.h"
#include "tests/support/FakeProgram.h"

namespace velquor::test {

namespace {

bool idle() { return !Recording && !Playing; }

class RemoteCommandTest : public MainWindowTest {
protected:
    // Sends raw bytes to the main window's socket and lets it read them; what it wrote on stderr.
    std::string deliver(const std::string& bytes, std::optional<uid_t> asUid = {}) {
        EXPECT_TRUE(SendDatagram(ProgramSocketPath(::getpid()), bytes, asUid));
        ::testing::internal::CaptureStderr();
        pumpFor(std::chrono::milliseconds(200));  // the socket is read by the event loop
        return ::testing::internal::GetCapturedStderr();
    }
};

}  // namespace

TEST_F(RemoteCommandTest, ForeignOrUnknownMessagesAreRefusedWithALineAndDoNothing) {
    startProgram(SimulatedClock::Fast);
    const auto target = temp_ / "never.txt";
    Settings().WriteString("Shared", "SaveFileName", target.string());
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<uid_t> uid;
    };
    std::vector<Case> cases = {
        {"too short", MessageBytes(0x0430, 0x0430, 10).substr(0, 19), {}},
        {"too long", MessageBytes(0x0430, 0x0430, 11) + "!", {}},
        {"unknown wParam", MessageBytes(0x0431, 0x0431, 10), {}},
        {"start code 13", MessageBytes(0x0430, 0x0430, 13), {}},
        {"close request from outside", MessageBytes(0x0420, 0x0420, 10), {}},
    };
    // Only root may name another uid in its credentials.
    if (::geteuid() == 0) cases.push_back({"another user", MessageBytes(0x0430, 0x0430, 10), uid_t{65534}});
    for (const Case& c : cases) {
        const std::string log = deliver(c.bytes, c.uid);
        EXPECT_NE(log.find("Velquor: refused"), std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what;
        EXPECT_TRUE(idle()) << c.what << " started the cycle";
        EXPECT_FALSE(std::filesystem::exists(target)) << c.what << " wrote a file";
    }
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(RemoteCommandTest, StartThenExportsWriteTheCurrentResponse) {
    startProgram(SimulatedClock::Fast);
    InfoWin->show();  // the response is deconvolved for it
    EXPECT_TRUE(deliver(MessageBytes(7, 0x0430, 10)).empty());  // any number: wParam decides
    ASSERT_TRUE(pumpUntil([] { return idle() && AveragesDone == 4; }))
        << "the cycle did not run: " << (messageTexts().empty() ? "" : messageTexts().front());
    ASSERT_GT(IrPeak1, 0.1L);

    // Without a name: the box, nothing written.
    Settings().WriteString("Shared", "SaveFileName", "");
    deliver(MessageBytes(0x0430, 0x0430, 11));
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"ERROR: no saving name from remote"});

    const auto text = temp_ / "remote.txt";
    Settings().WriteString("Shared", "SaveFileName", text.string());
    deliver(MessageBytes(0x0430, 0x0430, 11));
    const std::string first = ReadFileBytes(text);
    EXPECT_EQ(first.rfind("Remote exporting\n", 0), 0u) << first.substr(0, 40);
    // F + 1 values after the three header lines.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 3 + 4096 + 1);
    ImpulseResponse1[1] += 1;  // a second export writes the current response again
    deliver(MessageBytes(0x0430, 0x0430, 11));
    EXPECT_NE(ReadFileBytes(text), first);

    const auto wav = temp_ / "remote.wav";
    Settings().WriteString("Shared", "SaveFileName", wav.string());
    deliver(MessageBytes(0x0430, 0x0430, 12));
    const std::string bytes = ReadFileBytes(wav);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    ASSERT_EQ(PcmInChannels, 1);  // a fresh installation records one channel: "MONO"
    EXPECT_EQ(bytes[22], 1);
    PcmInChannels = 2;  // the same frames in stereo: "STEREO", two channels
    PcmInBytesInBuffer *= 2;
    deliver(MessageBytes(0x0430, 0x0430, 12));
    EXPECT_EQ(ReadFileBytes(wav)[22], 2);
    EXPECT_EQ(messageTexts().size(), 1u);
}

// The WAV export scales the frames it writes by their own peak, wherever it lies.
TEST_F(RemoteCommandTest, WavExportPeaksAtSaveWavMaxValAlsoAtElementZero) {
    startProgram(SimulatedClock::Fast);
    ASSERT_EQ(PcmInChannels, 1);
    ASSERT_EQ(RecordingFrames(), 4096);
    const auto wav = temp_ / "moved.wav";
    Settings().WriteString("Shared", "SaveFileName", wav.string());
    const auto samples = [&wav](int count) {
        const std::string bytes = ReadFileBytes(wav);
        std::vector<int> v;
        for (int i = 0; i < count && 44 + 2 * i + 1 < static_cast<int>(bytes.size()); ++i)
            v.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                                  static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8));
        return v;
    };

    // "Move peak to X = 0" puts the peak into element 0, the file's first frame.
    ImpulseResponse1.fill(0);
    ImpulseResponse1[1] = -0.8L;
    ImpulseResponse1[5] = 0.2L;
    ImpulseResponse1[9] = -0.0001L;
    ASSERT_TRUE(MoveImpulsePeakTo(4096, 0));
    deliver(MessageBytes(0x0430, 0x0430, 12));
    // -0.8 -> -32767; 0.2 -> 32767 / 4 = 8191.75; -0.0001 -> -4.1 (each over the peak 0.8)
    EXPECT_EQ(samples(9), (std::vector<int>{-32767, 0, 0, 0, 8192, 0, 0, 0, -4}));

    // Data edited after the peaks were found: the file still peaks at SaveWavMaxVal.
    SaveWavMaxVal = 1000;
    ImpulseResponse1.fill(0);
    ImpulseResponse1[3] = 0.25L;
    ImpulseResponse1[4] = -0.125L;
    IrPeak1 = 0.8L;
    deliver(MessageBytes(0x0430, 0x0430, 12));
    EXPECT_EQ(samples(5), (std::vector<int>{0, 0, 0, 1000, -500}));
    EXPECT_TRUE(messageTexts().empty());
}

// The output plays two periods past the cycle's last block: a start sent right after the finished notice (a script
// running the remote program twice) must start the next cycle, not stop that tail and leave the sender waiting.
TEST_F(RemoteCommandTest, StartRightAfterTheFinishedNoticeStartsTheNextCycle) {
    startProgram();
    const auto finished = [] { return !Recording && AveragesDone == 4; };
    deliver(MessageBytes(0x0430, 0x0430, 10));
    ASSERT_TRUE(advanceUntil([] { return Recording; }));
    ASSERT_TRUE(advanceUntil(finished));
    ASSERT_TRUE(Playing) << "no output tail left to race with";

    deliver(MessageBytes(0x0430, 0x0430, 10));
    EXPECT_TRUE(Recording) << "the start stopped the tail instead";
    EXPECT_EQ(AveragesDone, 0);
    EXPECT_TRUE(advanceUntil(finished));

    // A cycle that is still recording is stopped, as before.
    deliver(MessageBytes(0x0430, 0x0430, 10));
    ASSERT_TRUE(advanceUntil([] { return Recording; }));
    deliver(MessageBytes(0x0430, 0x0430, 10));
    EXPECT_TRUE(idle());
    EXPECT_TRUE(messageTexts().empty());
}

// The remote program asks for the response of the cycle it starts: that cycle deconvolves even when no window shows
// the response, and a cycle started in Velquor itself still computes only what is shown.
TEST_F(RemoteCommandTest, ARemoteCycleDeconvolvesWithoutAWindowThatShowsIt) {
    startProgram();
    ASSERT_EQ(IrWindowCount, 0);
    ASSERT_FALSE(InfoWin && InfoWin->isVisible());
    const auto finished = [] { return !Recording && AveragesDone == 4; };
    deliver(MessageBytes(0x0430, 0x0430, 10));
    ASSERT_TRUE(advanceUntil([] { return Recording; }));
    ASSERT_TRUE(advanceUntil(finished));
    EXPECT_NEAR(static_cast<double>(IrPeak1), 0.5, 0.01);  // the loopback at the default 50 % level

    ASSERT_TRUE(advanceUntil(idle));
    main_->SampAndMLS();
    ASSERT_TRUE(advanceUntil([] { return Recording; }));
    ASSERT_TRUE(advanceUntil(finished));
    EXPECT_EQ(IrPeak1, 0);
}

// An error box runs its own event loop, in which the next command arrives: each box must wait for the one before
// it, or a stream of commands nests boxes until the stack overflows. None of them is lost.
TEST_F(RemoteCommandTest, CommandsArrivingWhileABoxIsOpenWaitTheirTurn) {
    startProgram();
    Settings().WriteString("Shared", "SaveFileName", "");
    testing_hooks::ClearMessageScript();  // real boxes, with their own event loops
    const auto openBoxes = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++n;
        return n;
    };
    int mostOpen = 0, closed = 0, ticks = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        mostOpen = std::max(mostOpen, openBoxes());
        // Time for the queued commands to arrive first, then one box closed per tick.
        if (++ticks < 30) return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
            ++closed;
        }
    });
    closer.start(5);
    const int sent = 5;
    for (int i = 0; i < sent; ++i)
        ASSERT_TRUE(SendDatagram(ProgramSocketPath(::getpid()), MessageBytes(0x0430, 0x0430, 11)));
    EXPECT_TRUE(pumpUntil([&] { return closed == sent && openBoxes() == 0; }, std::chrono::seconds(10)));
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(closed, sent);
    EXPECT_EQ(mostOpen, 1);
}

// A command-line remote program waits for the end of the cycle it started: a start that cannot be carried out, or
// that stops the running cycle as the toggle does, is answered at once, and the box that says why comes after.
TEST_F(RemoteCommandTest, AStartThatRunsNoCycleIsAnsweredWithItsNotice) {
    startProgram();
    FakeProgram telvoke(temp_ / "telvoke.log");
    Settings().WriteInteger("Shared", "RemoteHandle", static_cast<int>(telvoke.id()));
    using Received = std::vector<std::pair<long long, long long>>;

    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Input, MMSYSERR_ALLOCATED);
    deliver(MessageBytes(0x0430, 0x0430, 10));
    ASSERT_TRUE(pumpUntil([] { return !messageTexts().empty(); }, std::chrono::seconds(10))) << "no start handled";
    EXPECT_TRUE(idle());
    EXPECT_EQ(telvoke.receivedAtLeast(1), (Received{{0x0440, 129}}));
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_NE(messageTexts()[0].find("Failed"), std::string::npos) << messageTexts()[0];

    deliver(MessageBytes(0x0430, 0x0430, 10));
    ASSERT_TRUE(advanceUntil([] { return Recording; }));
    deliver(MessageBytes(0x0430, 0x0430, 10));
    EXPECT_TRUE(pumpUntil(idle, std::chrono::seconds(10)));
    EXPECT_EQ(telvoke.receivedAtLeast(2), (Received{{0x0440, 129}, {0x0440, 130}}));
}

// Each export is answered, saved or not, and the answer goes out before the box that says why: a script's remote
// program has nobody to close that box and would wait on.
TEST_F(RemoteCommandTest, EachExportIsAnsweredBeforeItsBox) {
    startProgram();
    FakeProgram telvoke(temp_ / "telvoke.log");
    Settings().WriteInteger("Shared", "RemoteHandle", static_cast<int>(telvoke.id()));
    testing_hooks::ClearMessageScript();  // real boxes: what the stand-in heard while one is open
    std::vector<std::pair<long long, long long>> heardAtBox;
    std::string boxText;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        const std::size_t before = telvoke.received().size();
        heardAtBox = telvoke.received();
        for (int i = 0; i < 20 && heardAtBox.size() == before; ++i) heardAtBox = telvoke.received();
        boxText = box->text().toStdString();
        box->accept();
    });
    closer.start(5);

    const auto missing = temp_ / "missing";
    struct Case {
        const char* what;
        std::filesystem::path name;
        long long command, answer;
        const char* box;  // a part of its text; none when saved
    };
    const Case cases[] = {
        {"text into a writable folder", temp_ / "r.txt", 11, ImpulseSavedCode, nullptr},
        {"WAV into a writable folder", temp_ / "r.wav", 12, ImpulseSavedCode, nullptr},
        {"text into a missing folder", missing / "r.txt", 11, ImpulseNotSavedCode, "could not be written"},
        {"WAV into a missing folder", missing / "r.wav", 12, ImpulseNotSavedCode, "could not be written"},
        {"no name", "", 11, ImpulseNotSavedCode, "no saving name from remote"},
    };
    std::size_t answers = 0;
    for (const Case& c : cases) {
        heardAtBox.clear();
        boxText.clear();
        Settings().WriteString("Shared", "SaveFileName", c.name.string());
        deliver(MessageBytes(0x0430, 0x0430, c.command));
        ASSERT_TRUE(pumpUntil([] { return QApplication::activeModalWidget() == nullptr; })) << c.what;
        const auto heard = telvoke.receivedAtLeast(++answers);
        ASSERT_EQ(heard.size(), answers) << c.what;
        EXPECT_EQ(heard.back(), (std::pair<long long, long long>{0x0440, c.answer})) << c.what;
        EXPECT_EQ(std::filesystem::exists(c.name), c.answer == ImpulseSavedCode) << c.what;
        if (c.box) {
            EXPECT_NE(boxText.find(c.box), std::string::npos) << c.what << ": " << boxText;
            EXPECT_EQ(heardAtBox, heard) << c.what << ": the answer came after the box";
        } else {
            EXPECT_EQ(boxText, "") << c.what;
        }
    }
}

// Commands already read from the socket when the program closes are handled while it closes: a start then would
// open the devices again after they were closed for good, and the program would end recording; an export still
// writes its file, since the responses are all there.
TEST_F(RemoteCommandTest, AStartArrivingAsTheProgramClosesOpensNoDeviceAndAnExportStillWrites) {
    startProgram();
    const auto text = temp_ / "at-exit.txt";
    Settings().WriteString("Shared", "SaveFileName", text.string());
    ASSERT_TRUE(PostMessage(main_->MessageHandle(), 0x0430, 0x0430, 10));
    ASSERT_TRUE(PostMessage(main_->MessageHandle(), 0x0430, 0x0430, 11));
    main_->FileExitItemClick();
    EXPECT_TRUE(idle());
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(text));
}

// A calibration prepared in the Settings window holds the devices in its test format (the latency test: stereo,
// 4096 frames, no wrap; the internal level test: its sine playing). A remote start then must not measure in that
// format, end the sine or cancel the calibration: it is refused as not started, and the calibration runs on Go!.
TEST_F(RemoteCommandTest, AStartWhileACalibrationIsPreparedIsRefusedAndTheCalibrationRuns) {
    startProgram();
    ASSERT_NE(SettingsForm, nullptr);
    FakeProgram telvoke(temp_ / "telvoke.log");
    Settings().WriteInteger("Shared", "RemoteHandle", static_cast<int>(telvoke.id()));
    const struct {
        const char* what;
        QPushButton *TSettings::*prepare, *TSettings::*go;
        bool *pending, *running;
    } calibrations[] = {
        {"latency", &TSettings::Button3, &TSettings::Button18, &LatencyCalibrationPending, &LatencyCalibrationRunning},
        {"internal level", &TSettings::Button10, &TSettings::Button14, &LevelCalibrationPending,
         &LevelCalibrationRunning},
    };
    std::size_t answers = 0;
    for (const auto& c : calibrations) {
        SettingsForm->show();
        (SettingsForm->*c.prepare)->click();
        ASSERT_TRUE(*c.pending) << c.what;
        const bool sinePlaying = Playing;
        deliver(MessageBytes(0x0430, 0x0430, 10));
        EXPECT_FALSE(Recording) << c.what << ": measured in the test format";
        EXPECT_EQ(Playing, sinePlaying) << c.what;
        EXPECT_TRUE(*c.pending) << c.what;
        const auto heard = telvoke.receivedAtLeast(++answers);
        ASSERT_EQ(heard.size(), answers) << c.what;
        EXPECT_EQ(heard.back(), (std::pair<long long, long long>{0x0440, MeasurementNotStartedCode})) << c.what;
        ASSERT_TRUE((SettingsForm->*c.go)->isEnabled()) << c.what;
        (SettingsForm->*c.go)->click();
        EXPECT_TRUE(*c.running) << c.what;
        ASSERT_TRUE(advanceUntil([&] { return !*c.running && !Recording; })) << c.what;
        SettingsForm->BitBtn2->click();
        ASSERT_TRUE(advanceUntil(idle)) << c.what;
        answers = telvoke.received().size();
    }
    EXPECT_EQ(PcmInBytesInBuffer, 8192);
}

// In the blinded mode a start only opens the Sampling Info window, modal over the backdrop, and the user starts the
// cycle from there. The remote program's commands must still be handled while that window is open: its export after
// the finished notice, and a second start, which then acts as the window's start button does.
TEST_F(RemoteCommandTest, WhileTheBlindedStartsWindowIsOpenRemoteCommandsAreHandled) {
    startProgram(SimulatedClock::Fast);
    BlindedMode = true;
    FakeProgram telvoke(temp_ / "telvoke.log");
    Settings().WriteInteger("Shared", "RemoteHandle", static_cast<int>(telvoke.id()));
    const auto text = temp_ / "blinded.txt";
    Settings().WriteString("Shared", "SaveFileName", text.string());
    const auto send = [](long long code) {
        return SendDatagram(ProgramSocketPath(::getpid()), MessageBytes(0x0430, 0x0430, code));
    };
    enum class Step { WindowOpen, Measuring, Exporting, Done } step = Step::WindowOpen;
    bool startedFromRemote = false, writtenWhileOpen = false;
    int ticks = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (++ticks > 2000) step = Step::Done;  // ten seconds: give up, the window closes
        switch (step) {
        case Step::WindowOpen:
            if (!InfoWin->isVisible()) return;
            ASSERT_TRUE(send(10));  // the second start: the window's start button
            step = Step::Measuring;
            return;
        case Step::Measuring:
            if (Recording) startedFromRemote = true;
            if (!startedFromRemote || Recording || Playing) return;
            ASSERT_TRUE(send(11));
            step = Step::Exporting;
            return;
        case Step::Exporting:
            if (!std::filesystem::exists(text)) return;
            writtenWhileOpen = InfoWin->isVisible();
            step = Step::Done;
            return;
        case Step::Done:
            if (InfoWin->isVisible()) static_cast<QDialog*>(InfoWin)->done(QDialog::Rejected);
            return;
        }
    });
    driver.start(5);
    ASSERT_TRUE(send(10));
    ASSERT_TRUE(pumpUntil([&] { return step == Step::Done && !InfoWin->isVisible(); }, std::chrono::seconds(20)));
    pumpFor(std::chrono::milliseconds(100));  // a command held back would open the window again now
    driver.stop();
    EXPECT_TRUE(startedFromRemote);
    EXPECT_TRUE(writtenWhileOpen);
    using Received = std::vector<std::pair<long long, long long>>;
    EXPECT_EQ(telvoke.receivedAtLeast(2), (Received{{0x0440, MeasurementFinishedCode}, {0x0440, ImpulseSavedCode}}));
    EXPECT_TRUE(idle());
}

}  // namespace velquor::test
