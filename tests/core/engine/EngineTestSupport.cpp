/*
 * Puts the engine's global state into a known condition before each test and takes it down
 * afterwards. SetUp opens the settings, puts the card on a manual clock, creates the callback
 * windows and ends with the mono format. Tests then wait through PumpUntil, which delivers posted
 * messages on the calling thread. TearDown closes the devices before it releases the buffers.
 */
#include "tests/core/engine/EngineTestSupport.h"

#include <thread>

#include <QCoreApplication>

#include "core/engine/EngineValues.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/SignalBuffer.h"
#include "platform/wave/WaveApi.h"
#include "tests/support/HostDoubles.h"

namespace velquor::test {

namespace {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // Static because QCoreApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "core_engine_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

}  // namespace

// Gives -10000 to 9999 for i from 0: sample 0 is -10000, sample 3 is 23757 % 20000 - 10000 =
// -6243. As 7919 and 20000 share no factor, no value repeats within 20000 samples, so a shifted
// period shows up.
std::int16_t PatternSample(int i) { return static_cast<std::int16_t>((i * 7919) % 20000 - 10000); }

void EngineTest::SetUp() {
    IsolatedEnvironment::SetUp();
    EnsureApplication();
    OpenSettingsRegistry();
    Settings().WriteFloat("SimulatedCard", "NoiseLevel", NoiseOffLevel);
    SimulatedCard::ClearFaults();
    SimulatedCard::SetClock(SimulatedClock::Manual);
    outWindow_ = std::make_unique<TCallBackWinOut>();
    inWindow_ = std::make_unique<TCallBackWinIn>();
    WaveOutCallbackWnd = outWindow_->handle();
    WaveInCallbackWnd = inWindow_->handle();
    WaveIOStatus = "OK";
    Playing = Recording = CycleRunning = false;
    DoFDTest = true;
    LevelCalibrationPending = false;
    UseMonoFormat();
}

void EngineTest::TearDown() {
    // Cleared first so that a failure still pending cannot hit the closing calls below.
    SimulatedCard::ClearFaults();
    SetInputBlockHandler(nullptr);
    ClearHosts();
    StopCloseWaveIn(WaveInHandle);
    StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
    ReleaseInput();
    ReleaseOutput();
    // The fixture still owns both windows here, so leftover messages are delivered before their
    // targets go away.
    ProcessPostedMessages();
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    IsolatedEnvironment::TearDown();
}

bool EngineTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so one met by the last delivery still counts after
    // the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void EngineTest::UseMonoFormat() {
    SelectedAudioDeviceIN = SelectedAudioDeviceOUT = 0;
    PcmInChannels = PcmOutChannels = 1;
    PcmInSamplingFrequency = PcmOutSamplingFrequency = 48000;
    PcmInBits = PcmOutBits = 16;
    PcmInBytesInBuffer = 8192;
    MLSType = 2;  // order 12: a period of 4095 samples
    AddedInputSamples = AddedSignalSamples = 0;
    StepBlocks = 1;
    BlocksToBeAveraged = 1;
    AddedPlayCycles = 0;
    SignalBytes = 2 * 4095;
    // Writes one sample past the period, a repeat of sample 0 in bytes 8190 and 8191, which
    // SignalBytes leaves out.
    for (int i = 0; i < 4095 + 1; ++i) {
        const std::int16_t v = PatternSample(i % 4095);
        // Low byte first: -10000 is 0xD8F0, stored as F0 D8.
        SignalBuffer[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        SignalBuffer[2 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    InputBufferLayout plan = ComputeInputBufferPlan(PcmInBytesInBuffer, 1, 16, StepBlocks, 0, 0);
    InputBufferCount = plan.count;
    FirstDataBuffer = plan.first;
    LastDataBuffer = plan.last;
    InputBufferSize = plan.size;
}

}  // namespace velquor::test
