// The main window's measurement-cycle commands on the simulated card.

#include <cmath>
#include <functional>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/files/DataFileWriters.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "core/windows/InfoWin.h"
#include "dialogs/LoadOpen.h"
#include "mainwin/KeyHookLibrary.h"
#include "platform/WindowMessages.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"
#include "tests/mainwin/MainWindowFixture.h"
#include "tests/mainwin/TestChild.h"

namespace velquor::test {

namespace {

constexpr std::uint32_t Yellow = 0x00FFFF;

bool idle() { return !Recording && !Playing; }

}  // namespace

TEST_F(MainWindowTest, StartRunsAFreshInstallationsCycleToItsEnd) {
    startProgram(SimulatedClock::Fast);
    InfoWin->show();
    QTest::mouseClick(main_->SpeedButton7, Qt::LeftButton);

    // Locked while the cycle runs.
    EXPECT_EQ(main_->StatusText(), "ADJUSTING  ");
    EXPECT_EQ(main_->StatusColour(), Yellow);
    EXPECT_FALSE(main_->OpenBtn->isEnabled());
    EXPECT_FALSE(main_->ComboBox1->isEnabled());
    EXPECT_FALSE(main_->ExitBtn->isEnabled());
    EXPECT_TRUE(main_->MouseConfined());
    EXPECT_TRUE(logHas("Start Measurement Cycle"));
    EXPECT_TRUE(logHas("Mode: Repeat"));

    ASSERT_TRUE(pumpUntil(idle)) << "the cycle did not end";
    EXPECT_TRUE(logHas("End of Measurement Cycle"));
    EXPECT_EQ(AveragesDone, 4);
    EXPECT_TRUE(main_->ExitBtn->isEnabled());
    EXPECT_TRUE(main_->ComboBox1->isEnabled());
    EXPECT_FALSE(main_->MouseConfined());
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();

    // Unity-gain loopback at 50 % output level: one peak of 0.5 (less the offset
    // removal's part in N), in the same place at every pass, nothing else above -60 dB.
    const int n = MLSLength;
    int peak = 1;
    for (int i = 1; i <= n; ++i)
        if (std::fabs(ImpulseResponse1[i]) > std::fabs(ImpulseResponse1[peak])) peak = i;
    EXPECT_NEAR(static_cast<double>(ImpulseResponse1[peak]), 0.5 * (1 - 1.0 / n), 1e-4);
    EXPECT_FALSE(PeakPositionError);
    for (int i = 1; i <= n; ++i) {
        if (i == peak) continue;
        ASSERT_LT(std::fabs(static_cast<double>(ImpulseResponse1[i])), 0.0005) << "element " << i;
    }
}

TEST_F(MainWindowTest, FailedOutputOpenLeavesItsMessageAnUnlockedWindowAndNothingOpen) {
    startProgram();
    DoFDTest = false;  // the opens decide
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ALLOCATED);
    main_->SampAndMLS();
    ProcessPostedMessages();
    const auto texts = messageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Unsupported Playing Sampling Rate.\rPlease select another Frequency.");
    EXPECT_TRUE(idle());
    EXPECT_TRUE(main_->ComboBox1->isEnabled());
    EXPECT_TRUE(main_->ExitBtn->isEnabled());
    EXPECT_FALSE(main_->MouseConfined());
    EXPECT_FALSE(TaskSwitchLocked());
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}


// Every way out of every running state leaves the devices closed, the window
// unlocked and nothing that starts them again.
TEST_F(MainWindowTest, EveryStateCanBeLeftByItsCommandAResetOrPause) {
    startProgram();
    struct State {
        const char* name;
        std::function<void()> enter;
        std::function<bool()> entered;
        std::function<void()> ownStop;  // null: none of its own
    };
    const std::vector<State> states = {
        {"synchronous", [&] { main_->SampAndMLS(); advanceUntil([] { return false; }, 3); }, [] { return Recording && Playing; }, [&] { main_->SampAndMLS(); }},
        {"record only", [&] { main_->SamplingONOFF(); advanceUntil([] { return false; }, 3); }, [] { return Recording && !Playing; },
         [&] { main_->SamplingONOFF(); }},
        {"play only", [&] { main_->MLSONOFF(); advanceUntil([] { return false; }, 3); }, [] { return Playing && !Recording; }, [&] { main_->MLSONOFF(); }},
        {"asynchronous pause",
         [&] {
             AsyncMode = true;
             // Held in the pause: the timer's tick does nothing until the pause is reached.
             SetAsyncRestartHandler([] {});
             main_->SampAndMLS();
             advanceUntil([] { return AsyncRestartEnabled(); });
             SetAsyncRestartHandler([] { AsyncRestartTick(); });
         },
         [] { return AsyncRestartEnabled() && !Playing; }, nullptr},
    };
    struct Exit {
        const char* name;
        std::function<void()> leave;
        const char* logLine;
    };
    const std::vector<Exit> exits = {
        {"own command", nullptr, nullptr},
        {"reset", [&] { main_->RESET1Click(); }, nullptr},
        {"Pause", [&] { main_->KeyPressed(19); }, "Emergency Stop of Measurement Cycle"},
        {"Ctrl+Break", [&] { main_->KeyPressed(3); }, "Emergency Stop of Measurement Cycle"},
    };
    for (const State& state : states) {
        for (const Exit& exit : exits) {
            if (!exit.leave && !state.ownStop) continue;
            SCOPED_TRACE(std::string(state.name) + " left by " + exit.name);
            AsyncMode = false;
            BlocksToBeAveraged = 1000;  // the cycle does not end by itself meanwhile
            state.enter();
            ASSERT_TRUE(state.entered());
            (exit.leave ? exit.leave : state.ownStop)();
            ProcessPostedMessages();
            EXPECT_TRUE(idle());
            EXPECT_FALSE(AsyncRestartEnabled());
            EXPECT_TRUE(main_->ExitBtn->isEnabled());
            EXPECT_FALSE(main_->MouseConfined());
            EXPECT_FALSE(TaskSwitchLocked());
            if (exit.logLine) {
                EXPECT_TRUE(logHas(exit.logLine));
            }
            // It stays stopped: no restart, no device.
            pumpFor(std::chrono::milliseconds(120));
            advanceUntil([] { return false; }, 3);
            EXPECT_TRUE(idle());
            EXPECT_EQ(WaveOpenHandleCount(), 0u);
            EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
        }
    }
}

// A stop between two passes of an averaged run keeps the mean of the passes
// done, and the control bar counts exactly those: no stop command may leave it
// one pass behind the data.
TEST_F(MainWindowTest, AStopInAnAveragedRunKeepsTheMeanOfThePassesDoneAndCountsThem) {
    startProgram();
    Settings().WriteFloat("SimulatedCard", "NoiseLevel", -40);  // passes that differ; read at every open
    QTest::mouseClick(main_->SpeedButton8, Qt::LeftButton);  // the responses are computed for this window
    struct Stop {
        const char* name;
        bool average;
        std::function<void()> start, stop;
    };
    const std::vector<Stop> stops = {
        {"Start/Stop button", true, [&] { QTest::mouseClick(main_->SpeedButton7, Qt::LeftButton); },
         [&] { QTest::mouseClick(main_->SpeedButton7, Qt::LeftButton); }},
        {"Start/Stop button, repeat mode", false, [&] { main_->SampAndMLS(); }, [&] { main_->SampAndMLS(); }},
        {"Pause", true, [&] { main_->SampAndMLS(); }, [&] { main_->KeyPressed(19); }},
        {"reset", true, [&] { main_->SampAndMLS(); }, [&] { main_->RESET1Click(); }},
        {"record only", true, [&] { main_->SamplingONOFF(); }, [&] { main_->SamplingONOFF(); }},
    };
    constexpr int PassesBeforeStop = 3;
    for (const Stop& c : stops) {
        SCOPED_TRACE(c.name);
        AverageRepeat = c.average;
        BlocksToBeAveraged = 8;
        const int n = MLSLength;
        std::vector<std::vector<Extended>> passes;
        c.start();
        ASSERT_TRUE(advanceUntil([&] {
            if (AveragesDone > static_cast<int>(passes.size()))
                passes.emplace_back(ImpulseResponseWork.begin(), ImpulseResponseWork.begin() + n + 1);
            return AveragesDone == PassesBeforeStop;
        }));
        SimulatedCard::Advance(n / 2);  // into the next pass
        ProcessPostedMessages();
        ASSERT_EQ(AveragesDone, PassesBeforeStop);
        c.stop();
        ProcessPostedMessages();
        ASSERT_TRUE(idle());

        EXPECT_EQ(main_->Label17->text().toStdString(), (c.average ? "Av. " : "Re. ") + std::to_string(PassesBeforeStop));
        double largestError = 0, spread = 0;
        for (int i = 0; i <= n; ++i) {
            Extended mean = 0;
            for (const auto& pass : passes) mean += pass[i] / PassesBeforeStop;
            const Extended expected = c.average ? mean : passes.back()[i];
            largestError = std::max(largestError, static_cast<double>(std::fabs(ImpulseResponse1[i] - expected)));
            spread = std::max(spread, static_cast<double>(std::fabs(passes.front()[i] - passes.back()[i])));
        }
        EXPECT_LT(largestError, 1e-12);
        EXPECT_GT(spread, 1e-4) << "the passes do not differ: the check would see nothing";
    }
}

TEST_F(MainWindowTest, KeysArriveThroughTheKeyLibrary) {
    startProgram();
    main_->SetChildWindowFactory(MakeTestChild);
    ASSERT_NE(main_->CreateChildWindow("Selection in Time Window 1", 2), nullptr);
    ++SpecWindowCount;

    // F5 computes the selection spectra again: a sine in the scope selection reaches bank 0.
    ScopeSelection = {0, 1023, true, 0, 0};
    for (int i = 0; i < 1024; ++i) ScopeData[i + 1] = 1000 * std::sin(2 * M_PI * 64 * i / 1024.0);
    DataBank[0].fill({});
    QTest::keyClick(main_, Qt::Key_F5);
    ProcessPostedMessages();
    double energy = 0;
    for (const ComplexValue& v : DataBank[0]) energy += v.Re * v.Re + v.Im * v.Im;
    EXPECT_GT(energy, 0);

    // Pause stops a running cycle, even from the log, and Ctrl+Pause does too.
    BlocksToBeAveraged = 1000;
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        main_->SampAndMLS();
        advanceUntil([] { return false; }, 3);
        ASSERT_TRUE(Recording && Playing);
        QTest::keyClick(main_, Qt::Key_Pause, modifiers);
        ProcessPostedMessages();
        EXPECT_TRUE(idle());
        EXPECT_TRUE(logHas("Emergency Stop of Measurement Cycle"));
    }
}

// Qt builds every key event on the stack, so two presses often share an address;
// a press reaching a parent of the last press's widget is still a press of its own.
TEST_F(MainWindowTest, APressOnAParentOfTheLastKeysWidgetIsCountedToo) {
    startProgram();
    QToolButton* button = main_->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(main_->isAncestorOf(button));
    BlocksToBeAveraged = 1000;
    for (QWidget* receiver : {static_cast<QWidget*>(button), button->parentWidget(), static_cast<QWidget*>(main_)}) {
        main_->SampAndMLS();
        advanceUntil([] { return false; }, 3);
        ASSERT_TRUE(Recording && Playing);
        QTest::keyClick(receiver, Qt::Key_Pause);
        ProcessPostedMessages();
        ASSERT_TRUE(idle()) << receiver->metaObject()->className();
    }
}

// A loaded file adopts its sample rate without the settings being applied: the
// next cycle plays the stimulus of that rate, not the one built for the old rate.
TEST_F(MainWindowTest, ACycleAfterLoadingAFileOfAnotherRatePlaysTheSineOfThatRate) {
    Settings().WriteInteger("MLS", "Type", 21);  // the 1 kHz sine, 50 %
    startProgram(SimulatedClock::Fast);
    ASSERT_EQ(PcmOutSamplingFrequency, 48000);
    std::vector<Extended> ir(301, 0.0L);
    ir[3] = 1;
    const std::string file = (temp_ / "room.txt").string();
    ASSERT_TRUE(ExportImpulseText(ir, {}, file, 300, 44100, 10, 80, "MONO", "t"));
    ASSERT_TRUE(OpenLoadFile({temp_.path().string(), "room.txt", ".txt", ""}));
    ASSERT_EQ(PcmOutSamplingFrequency, 44100);

    main_->SampAndMLS();
    ASSERT_TRUE(pumpUntil(idle));
    // 1000 Hz on the grid of the 4096-point FFT at 44100 Hz: bin 93, 1001.29 Hz,
    // 186 whole cycles in the 8192 recorded samples. The sine built for 48000 Hz
    // (bin 85 of its grid) would play at 915.16 Hz, nearly orthogonal to it.
    const double f = 93 * 44100.0 / 4096;
    const int n = PcmInBytesInBuffer / 2;
    double c = 0, s = 0;
    for (int i = 0; i < n; ++i) {
        c += static_cast<double>(ScopeData[i]) * std::cos(2 * M_PI * f * i / 44100);
        s += static_cast<double>(ScopeData[i]) * std::sin(2 * M_PI * f * i / 44100);
    }
    // Amplitude 16384 / 32768 on the unity loopback.
    EXPECT_NEAR(2 * std::hypot(c, s) / n, 0.5, 1e-3);
}

}  // namespace velquor::test
