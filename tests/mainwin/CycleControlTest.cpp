// The main window's measurement-cycle commands on the simulated card.

#include <cmath>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/InfoWin.h"
#include "mainwin/KeyHookLibrary.h"
#include "platform/WindowMessages.h"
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

}  // namespace velquor::test
