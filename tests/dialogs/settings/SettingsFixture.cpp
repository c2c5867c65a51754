/*
 * Builds and dismantles the world that each settings test runs in. SetUp opens the isolated store
 * and writes the simulated card's keys, then loads the settings and publishes the callback window
 * handles and both hosts through globals, and then installs the engine. TearDown stops the devices
 * and drains posted messages before it takes the hosts away. The card's clock is manual, so a test
 * that starts a cycle calls runUntilIdle to move it.
 */
#include "tests/dialogs/settings/SettingsFixture.h"

#include "core/engine/EngineValues.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/host/MainWindowHost.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "platform/WindowHandle.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"
#include "tests/support/QtTestApp.h"

namespace velquor::test {

void SettingsTest::SetUp() {
    IsolatedEnvironment::SetUp();
    TestApp();
    OpenSettingsRegistry();
    ASSERT_TRUE(LoadPrelith()) << PrelithPath();
    useCard("Loopback", 1.0, 0);
    SimulatedCard::ClearFaults();
    SimulatedCard::SetClock(SimulatedClock::Manual);
    LoadSettings();
    outWindow_ = std::make_unique<TCallBackWinOut>();
    inWindow_ = std::make_unique<TCallBackWinIn>();
    WaveOutCallbackWnd = outWindow_->handle();
    WaveInCallbackWnd = inWindow_->handle();
    WaveIOStatus = "OK";
    Playing = Recording = CycleRunning = false;
    DoFDTest = true;  // read at program start, not by LoadSettings
    LatencyCalibrationPending = LatencyCalibrationRunning = false;
    LevelCalibrationPending = LevelCalibrationRunning = false;
    SetMainWindowHost(&display_);
    SetDialogHost(&dialogHost_);
    InstallMeasurementEngine();
    ApplyMeasurementSettings();
    testing_hooks::ClearShownMessages();
}

void SettingsTest::TearDown() {
    CloseDevicesAfterFailedStart();
    ReleaseInput();
    ReleaseOutput();
    ProcessPostedMessages();
    // The count is taken after the release calls and the drained messages, so a handle that a test
    // left open is reported by that test.
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    SimulatedCard::ClearFaults();
    SetMainWindowHost(nullptr);
    ClearDialogHost();
    ClearHosts();
    IsolatedEnvironment::TearDown();
}

std::string SettingsTest::storeBytes() const { return ReadFileBytes(Settings().path()); }

bool SettingsTest::runUntilIdle() {
    // Each step advances the card and then delivers its posted messages. The step limit turns a
    // cycle that does not finish into a false result instead of a hang.
    for (int step = 0; step < 200000 && (Recording || Playing); ++step) {
        SimulatedCard::Advance(2048);
        ProcessPostedMessages();
    }
    return !Recording && !Playing;
}

void SettingsTest::useCard(const std::string& model, double gain, int latency, double rightGain) {
    Settings().WriteString("SimulatedCard", "Model", model);
    Settings().WriteFloat("SimulatedCard", "Gain", gain);
    Settings().WriteInteger("SimulatedCard", "Latency", latency);
    Settings().WriteFloat("SimulatedCard", "RightGain", rightGain);
    Settings().WriteFloat("SimulatedCard", "NoiseLevel", -300);
}

}  // namespace velquor::test
