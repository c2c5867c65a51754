// Averaging and repeat modes, the asynchronous mode, the halt guards, device
// errors in a running cycle and the finished notice.

#include <unistd.h>

#include <vector>

#include "core/engine/InputBufferPlan.h"
#include "core/engine/PassProcessing.h"
#include "core/engine/SamplingInfo.h"
#include "core/signal/SignalBuffer.h"
#include "platform/ColourTable.h"
#include "platform/ProgramMessages.h"
#include "platform/wave/WaveApi.h"
#include "tests/core/engine/MeasurementFixture.h"

namespace velquor::test {
namespace {

// Records the messages posted to it.
class MessageRecorder : public MessageWindow {
public:
    struct Message { unsigned message; std::intptr_t wParam, lParam; };
    std::vector<Message> received;

protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
        received.push_back({message, wParam, lParam});
    }
};

// The remote program is this process: its socket carries the notices to a window of the test. A cycle that
// ends early tells it so, before the box that says why: it would otherwise wait for the end.
TEST_F(MeasurementCycleTest, TheRemoteProgramHearsHowTheCycleEnded) {
    struct Case {
        const char* what;
        bool deviceError;
        std::intptr_t code;
    };
    for (const Case& c : {Case{"run to its end", false, 128}, Case{"ended by a device error", true, 130}}) {
        MessageRecorder remote;
        ProgramMessageReceiver socket("test", remote.handle(), IsCycleNotice);
        ASSERT_TRUE(socket.listening());
        Settings().WriteInteger("Shared", "RemoteHandle", static_cast<int>(::getpid()));
        ASSERT_TRUE(startCycle());
        if (c.deviceError) {
            advance(4096);
            SimulatedCard::FailNextCall(WaveCall::Queue, WaveDirection::Input, MMSYSERR_NOMEM);
        }
        for (int step = 0; step < 2000 && (Recording || Playing); ++step) advance(2048);
        ASSERT_FALSE(Recording || Playing) << c.what;
        socket.ReadPending();
        ProcessPostedMessages();
        ASSERT_EQ(remote.received.size(), 1u) << c.what;
        EXPECT_EQ(remote.received[0].message, 0x0440u);
        EXPECT_EQ(remote.received[0].wParam, 0x0440);
        EXPECT_EQ(remote.received[0].lParam, c.code) << c.what;
        testing_hooks::ClearShownMessages();
    }
}

TEST_F(MeasurementCycleTest, AnInProcessHandleNeverReceivesTheFinishedNotice) {
    MessageRecorder window;
    Settings().WriteInteger("Shared", "RemoteHandle", static_cast<int>(window.handle()));
    ASSERT_TRUE(runCycle());
    ProcessPostedMessages();
    EXPECT_TRUE(window.received.empty());
}

TEST_F(MeasurementCycleTest, CycleEndTellsTheCalibrationsAndReleasesTheWindow) {
    int levelDone = 0, latencyDone = 0, buttonsDisabled = 0;
    SettingsWindowDouble settingsWindow;
    settingsWindow.ampliCalibrationDone = [&] { ++levelDone; };
    settingsWindow.latencyCalibrationDone = [&] { ++latencyDone; };
    settingsWindow.disableCalibrationButtons = [&] { ++buttonsDisabled; };
    SetSettingsWindowHost(&settingsWindow);
    // (A pending level calibration would shorten the output to its own loop count.)
    LatencyCalibrationPending = true;
    LatencyCalibrationRunning = LevelCalibrationRunning = true;
    IrWindowCount = 0;  // the latency calibration alone asks for the response
    ASSERT_TRUE(runCycle());
    LatencyCalibrationRunning = LevelCalibrationRunning = false;
    EXPECT_FALSE(LatencyCalibrationPending);
    EXPECT_EQ(levelDone, 1);
    EXPECT_EQ(latencyDone, 1);
    EXPECT_EQ(buttonsDisabled, 1);
    EXPECT_GT(IrPeak1, 0.4L);  // computed although no window shows it
    EXPECT_TRUE(display_.controlsEnabled);
}

TEST_F(MeasurementCycleTest, ResponsesAreNotComputedWhenNobodyNeedsThem) {
    IrWindowCount = 0;
    ASSERT_TRUE(runCycle());
    EXPECT_EQ(IrPeak1, 0);
    EXPECT_EQ(AveragesDone, 4);
    EXPECT_GT(ScopePeakLeft, 0.4L);  // the scope trace is always measured
}

// A frequency window shows the spectra of the responses' selections (and a
// plug-in window is fed from them): with no time window open the responses
// are still measured. A loopback of unity gain at 50 % is flat at 0.5.
TEST_F(MeasurementCycleTest, AFrequencyWindowAloneGetsTheMeasuredResponse) {
    RemoveOffset = false;
    const int latency = latencyToFirstElement();
    useCard("Loopback", 1.0, latency);
    IrWindowCount = 0;
    SpecWindowCount = 1;
    const int n = MLSLength;
    IrSelectionA = {0, n - 1, true, 0, 0};
    ASSERT_TRUE(runCycle());
    EXPECT_NEAR(static_cast<double>(IrPeak1), 0.5, 2e-5);
    EXPECT_LT(spectrumDeviationDb({0.5}, n), 0.01);
}

// The averaging weight: with gains g1 and g2 in two passes the average mode
// keeps (g1 + g2) / 2, the repeat mode g2.
TEST_F(MeasurementCycleTest, AveragingWeighsPassesEquallyAndRepeatReplaces) {
    RemoveOffset = false;
    ApplyMeasurementSettings();
    const int period = MLSLength - 1;
    auto record = [&](double gain) {
        // A loopback recording of the played period, in the data window's layout.
        for (int i = 0; i < PcmInBytesInBuffer / 2; ++i) {
            const int at = 2 * (i % period);
            const auto played = static_cast<std::int16_t>(SignalBuffer[at] | (SignalBuffer[at + 1] << 8));
            const auto v = static_cast<std::int16_t>(std::lround(played * gain));
            RecBuffer[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
            RecBuffer[2 * i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        }
    };
    for (bool average : {true, false}) {
        AverageRepeat = average;
        ImpulseResponse1.fill(0);
        AveragesDone = 0;
        record(1.0);
        MeasureScope();
        ComputeImpulseResponses();
        AveragesDone = 1;
        record(0.5);
        MeasureScope();
        ComputeImpulseResponses();
        const Peak p = peakOf(ImpulseResponse1, MLSLength);
        EXPECT_NEAR(static_cast<double>(p.value), average ? 0.375 : 0.25, 1e-4) << (average ? "average" : "repeat");
        EXPECT_LT(p.restDb, -80);
    }
}

TEST_F(MeasurementCycleTest, AsynchronousModeRestartsAfterEveryPassUntilStopped) {
    AsyncMode = true;
    ASSERT_TRUE(startCycle());
    int restarts = 0;
    for (int step = 0; step < 4000 && AveragesDone < 3; ++step) {
        advance(2048);
        if (AsyncRestartEnabled()) {
            EXPECT_FALSE(Playing);
            restarts += AsyncRestartTick() ? 1 : 0;
        }
    }
    EXPECT_GE(AveragesDone, 3);
    EXPECT_GE(restarts, 2);
    EXPECT_TRUE(Recording);
    EXPECT_EQ(display_.averaging, "Async.");
    EXPECT_EQ(display_.blocksCombo, 22);
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());  // the deliberate closes are no errors

    EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Stopped);
    EXPECT_FALSE(Recording || Playing);
    EXPECT_FALSE(AsyncRestartEnabled());
    EXPECT_TRUE(display_.controlsEnabled);
}

// Runs an asynchronous run in virtual time, standing in for the restart timer,
// until `passes` passes are processed; the pause after the last one stays.
void runAsynchronousPasses(int passes) {
    for (int step = 0; step < 4000 && AveragesDone < passes; ++step) {
        SimulatedCard::Advance(2048);
        ProcessPostedMessages();
        if (AveragesDone < passes && AsyncRestartEnabled()) AsyncRestartTick();
    }
}

// A restart of an asynchronous run opens recording again, but the run goes
// on: its passes average into the responses (a loopback of gain 0.8 at 50 %
// keeps its peak of 0.4), and a restart does not blank them.
TEST_F(MeasurementCycleTest, AsynchronousPassesAverageAcrossTheRestarts) {
    useCard("Loopback", 0.8, 0);
    RemoveOffset = false;
    AsyncMode = true;
    for (bool average : {true, false}) {
        SCOPED_TRACE(average ? "average" : "repeat");
        AverageRepeat = average;
        ASSERT_TRUE(startCycle());
        runAsynchronousPasses(4);
        ASSERT_EQ(AveragesDone, 4);
        const int n = MLSLength;
        const Peak before = peakOf(ImpulseResponse1, n);
        // 16-bit quantisation of 0.4 allows a fraction of a step.
        EXPECT_NEAR(static_cast<double>(before.value), 0.4, 2e-5);
        EXPECT_LT(before.restDb, -80);
        ASSERT_TRUE(AsyncRestartTick());
        EXPECT_EQ(peakOf(ImpulseResponse1, n).value, before.value) << "the restart keeps the response";
        EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Stopped);
    }
}

// Between two passes of an asynchronous run the devices are closed for a
// moment; Start/Stop pressed then stops the run like at any other moment, and
// the Sampling Info window says so instead of announcing a fresh start.
TEST_F(MeasurementCycleTest, AStopInTheAsynchronousPauseIsLoggedAsAStop) {
    RecordingInfo info;
    SetSamplingInfoHost(&info);
    AsyncMode = true;
    ASSERT_TRUE(startCycle());
    runAsynchronousPasses(2);
    ASSERT_EQ(AveragesDone, 2);
    ASSERT_TRUE(AsyncRestartEnabled()) << "the pause after the second pass";
    ASSERT_FALSE(Playing);

    EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Stopped);
    EXPECT_FALSE(Recording || Playing || AsyncRestartEnabled());
    ASSERT_GE(info.log.size(), 2u);
    EXPECT_EQ(info.log[info.log.size() - 1].text, "Manual Stop of Measurement Cycle");
    EXPECT_EQ(info.log[info.log.size() - 2].text, "");
    EXPECT_EQ(info.labels[23], "Manual Stop of Measurement Cycle");
    const bool passesKept = std::any_of(info.log.begin(), info.log.end(), [](const RecordingInfo::Line& l) {
        return l.text.rfind("Repeated 2/", 0) == 0;
    });
    EXPECT_TRUE(passesKept) << "the run's history stays in the log";
}

// Stop Record pressed while an asynchronous run waits for its restart stops
// it for good: the restart must not open the input again behind the stop,
// and a synchronous run, whose output is closed in that pause, gives the
// window back since nothing runs any more.
TEST_F(MeasurementCycleTest, StopRecordInTheAsynchronousPauseIsNotUndoneByTheRestart) {
    AsyncMode = true;
    for (bool synchronous : {false, true}) {
        SCOPED_TRACE(synchronous ? "synchronous run" : "record-only run");
        AveragesDone = 0;
        if (synchronous) {
            ASSERT_TRUE(startCycle());
        } else {
            ApplyMeasurementSettings();
            SamplingOnOff();
        }
        runAsynchronousPasses(1);
        ASSERT_TRUE(AsyncRestartEnabled()) << "the pause after the first pass";
        SamplingOnOff();
        for (int tick = 0; tick < 3; ++tick) {
            if (AsyncRestartEnabled()) AsyncRestartTick();
            advance(4096);
        }
        EXPECT_FALSE(Recording || Playing);
        EXPECT_FALSE(AsyncRestartEnabled());
        EXPECT_EQ(AveragesDone, 1);
        EXPECT_EQ(WaveOpenHandleCount(), 0u);
        EXPECT_TRUE(display_.controlsEnabled);
        EXPECT_FALSE(display_.mouseConfined);
        EXPECT_FALSE(TaskSwitchLocked());
    }
}

// Start/Stop MLS pressed in that pause acts on the run's output, as it does
// during a pass: the run goes on without it. It used to open a second output
// beside the one the restart opens: the restart failed with "Playing Failed"
// and the first output stayed open, so every later start failed too.
TEST_F(MeasurementCycleTest, StartStopMlsInTheAsynchronousPauseSwitchesTheRunsOutputOff) {
    AsyncMode = true;
    ASSERT_TRUE(startCycle());
    runAsynchronousPasses(1);
    ASSERT_TRUE(AsyncRestartEnabled());
    PlayOnOff();
    EXPECT_TRUE(AsyncRestartTick());
    EXPECT_TRUE(Recording);
    EXPECT_FALSE(Playing);
    runAsynchronousPasses(2);
    EXPECT_EQ(AveragesDone, 2);
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
    EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Stopped);
    EXPECT_EQ(WaveOpenHandleCount(), 0u);

    AsyncMode = false;
    BlocksToBeAveraged = 1;
    EXPECT_TRUE(runCycle()) << "the card is free for the next cycle";
}

// Stop Record during a synchronous cycle leaves its output playing to the
// end of its loops; once that has ended nothing runs, and the window locked
// for the cycle is given back.
TEST_F(MeasurementCycleTest, TheWindowIsGivenBackWhenTheOutputEndsAfterRecordWasStopped) {
    BlocksToBeAveraged = 2;
    ASSERT_TRUE(startCycle());
    for (int step = 0; step < 4000 && AveragesDone < 1; ++step) advance(2048);
    SamplingOnOff();
    ASSERT_FALSE(Recording);
    ASSERT_TRUE(Playing);
    EXPECT_FALSE(display_.controlsEnabled) << "the cycle's output still plays";
    for (int step = 0; step < 4000 && Playing; ++step) advance(2048);
    EXPECT_FALSE(Playing);
    EXPECT_TRUE(display_.controlsEnabled);
    EXPECT_FALSE(display_.mouseConfined);
    EXPECT_FALSE(TaskSwitchLocked());
}

// A block count below 1 (a settings file edited by hand) records one pass, so
// the output must cover that pass too: with two periods only, it stopped
// before the data window ended and the response of a clean loopback carried
// the missing samples (-66 dB beside its peak), with "1/0 Blocks" in the log.
TEST_F(MeasurementCycleTest, ABlockCountBelowOneMeasuresOneWholePass) {
    for (int blocks : {0, -3}) {
        SCOPED_TRACE(blocks);
        RecordingInfo info;
        SetSamplingInfoHost(&info);
        averageLoopback(1.0, blocks);
        ASSERT_TRUE(runCycle());
        EXPECT_EQ(AveragesDone, 1);
        const Peak p = peakOf(ImpulseResponse1, MLSLength);
        EXPECT_NEAR(static_cast<double>(p.value), 0.5, 2e-5);
        EXPECT_LT(p.restDb, -80);
        const bool onePassOfOne = std::any_of(info.log.begin(), info.log.end(), [](const RecordingInfo::Line& l) {
            return l.text.rfind("Averaged 1/1 Blocks", 0) == 0;
        });
        EXPECT_TRUE(onePassOfOne);
        SetSamplingInfoHost(nullptr);
    }
}

// The responses are computed only while someone looks at them. A window
// opened during a run (the Sampling Info window is at hand while a cycle
// runs) starts the mean with the next pass: a loopback of gain 0.8 at 50 %
// still shows 0.4, not the share of the passes it missed.
TEST_F(MeasurementCycleTest, AResponseFirstComputedMidRunAveragesOnlyItsOwnPasses) {
    averageLoopback(0.8, 4);
    IrWindowCount = 0;
    ASSERT_TRUE(startCycle());
    for (int step = 0; step < 4000 && AveragesDone < 2; ++step) advance(2048);
    ASSERT_EQ(AveragesDone, 2);
    EXPECT_EQ(peakOf(ImpulseResponse1, MLSLength).value, 0) << "nothing computed yet";
    IrWindowCount = 1;
    for (int step = 0; step < 4000 && (Recording || Playing); ++step) advance(2048);
    ASSERT_EQ(AveragesDone, 4);
    const Peak p = peakOf(ImpulseResponse1, MLSLength);
    EXPECT_NEAR(static_cast<double>(p.value), 0.4, 2e-5);
    EXPECT_LT(p.restDb, -80);
}

struct GuardCase {
    const char* name;
    std::function<void(RecordingDisplay&)> arm;
    const char* message;
    int passesKept;
};

class HaltGuardTest : public MeasurementCycleTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(HaltGuardTest, HaltsGivesTheControlsBackAndKeepsTheHaltedPassOut) {
    const GuardCase& c = GetParam();
    c.arm(display_);
    ASSERT_TRUE(startCycle());
    if (std::string(c.name) == "cpu") ExpectedPassMs = -1000;  // a machine that cannot keep up
    for (int step = 0; step < 4000 && (Recording || Playing); ++step) advance(2048);
    EXPECT_FALSE(Recording || Playing);
    EXPECT_TRUE(display_.controlsEnabled);
    EXPECT_FALSE(display_.mouseConfined);
    EXPECT_FALSE(TaskSwitchLocked());
    EXPECT_EQ(AveragesDone, c.passesKept);
    const auto shown = testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind(c.message, 0), 0u) << shown[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Guards, HaltGuardTest,
    ::testing::Values(
        GuardCase{"focus", [](RecordingDisplay& d) { d.active = false; HaltLoosefoc = true; },
                  "Operation Halted...\r(See Advanced Settings)", 0},
        GuardCase{"delay", [](RecordingDisplay&) { HaltInOutDiff = true; InOutMaxDiffValue = -1; },
                  "Error! IN/OUT Audio data delay too large (", 0},
        GuardCase{"cpu", [](RecordingDisplay&) { DiscardifCPUOVERLOAD = true; }, "CPU OVERLOAD\rCurrent measurement", 2}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

TEST_F(MeasurementCycleTest, DelayGuardWithinItsLimitOnlyReportsTheDifference) {
    HaltInOutDiff = true;
    InOutMaxDiffValue = 100000;
    ASSERT_TRUE(runCycle());
    EXPECT_EQ(AveragesDone, 4);
    EXPECT_EQ(display_.statusBar.rfind("Difference IN/OUT = ", 0), 0u);
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
}

TEST_F(MeasurementCycleTest, DeviceErrorInARunningCycleEndsItCleanly) {
    ASSERT_TRUE(startCycle());
    advance(4096);
    SimulatedCard::FailNextCall(WaveCall::Queue, WaveDirection::Input, MMSYSERR_NOMEM);
    for (int step = 0; step < 100 && (Recording || Playing); ++step) advance(2048);
    EXPECT_FALSE(Recording || Playing);
    EXPECT_TRUE(display_.controlsEnabled);
    EXPECT_FALSE(TaskSwitchLocked());
    EXPECT_EQ(display_.lastStatus, "DEVICE ERROR");
    EXPECT_EQ(WaveIOStatus.rfind("PrepareBufferWaveIn ERROR\rNot enough memory.", 0), 0u) << WaveIOStatus;
}

// Samples the card lost (an output underrun, an input overrun) put the
// recording out of step with the stimulus: the cycle ends at the next block,
// no further pass is averaged, and the status text says what was lost.
TEST_F(MeasurementCycleTest, SamplesLostByTheCardEndTheCycleAndAreReported) {
    struct Case { WaveDirection dir; const char* line; };
    for (const Case c : {Case{WaveDirection::Output, "Output underruns: 1 (512 frames of silence)"},
                         Case{WaveDirection::Input, "Input overruns: 1 (512 frames dropped)"}}) {
        SCOPED_TRACE(c.line);
        RecordingInfo info;
        SetSamplingInfoHost(&info);
        ASSERT_TRUE(startCycle());
        for (int step = 0; step < 4000 && AveragesDone < 1; ++step) advance(2048);
        ASSERT_EQ(AveragesDone, 1);
        SimulatedCardDevice().stream().countLoss(c.dir, 1, 512);
        for (int step = 0; step < 100 && (Recording || Playing); ++step) advance(2048);
        EXPECT_FALSE(Recording || Playing);
        EXPECT_EQ(AveragesDone, 1);
        EXPECT_EQ(WaveIOStatus, std::string("Sampling ERROR\rThe audio device lost samples: its buffers ran empty or "
                                            "overflowed.\r") + c.line);
        EXPECT_EQ(display_.lastStatus, "DEVICE ERROR");
        EXPECT_NE(display_.statusBar.find(c.line), std::string::npos) << display_.statusBar;
        std::vector<std::string> log;
        for (const auto& line : info.log) log.push_back(line.text);
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
                  (std::vector<std::string>{"Sampling ERROR",
                                            "The audio device lost samples: its buffers ran empty or overflowed.",
                                            c.line, "Current measurement halted."}));
        EXPECT_EQ(info.log.back().colour, Colour::Red);
        EXPECT_TRUE(display_.controlsEnabled);
        SetSamplingInfoHost(nullptr);
    }
}

// A program too busy to hand the card new buffers (its messages wait) leaves
// the card recording into no buffer: those samples are gone, so the passes
// after them would average out of step. They count as overruns, like a full
// input ring.
TEST_F(MeasurementCycleTest, InputArrivingWithNoBufferQueuedCountsAsLost) {
    averageLoopback(1.0, 4);
    ASSERT_TRUE(startCycle());
    for (int step = 0; step < 4000 && AveragesDone < 1; ++step) advance(2048);
    ASSERT_EQ(AveragesDone, 1);
    const Extended firstPeak = peakOf(ImpulseResponse1, MLSLength).value;
    std::int64_t queued = 0;
    for (int i = 1; i <= InputBufferCount; ++i) queued += InputBufferSize[i];
    // More frames than every buffer holds, whatever the format; no message delivered meanwhile.
    SimulatedCard::Advance(static_cast<std::size_t>(queued / 2 + 4096));
    for (int step = 0; step < 400 && (Recording || Playing); ++step) advance(2048);
    EXPECT_FALSE(Recording || Playing);
    EXPECT_EQ(AveragesDone, 1);
    EXPECT_EQ(WaveIOStatus.rfind("Sampling ERROR\rThe audio device lost samples", 0), 0u) << WaveIOStatus;
    EXPECT_NE(WaveIOStatus.find("Input overruns: "), std::string::npos) << WaveIOStatus;
    EXPECT_EQ(peakOf(ImpulseResponse1, MLSLength).value, firstPeak);
}

// A message box runs its own event loop, so blocks can arrive inside a pass:
// they wait until the pass is done instead of starting another one within it.
// Meanwhile no buffer is handed back to the card: a box open for longer than
// the queued buffers last loses input, and the cycle ends with that reported
// instead of averaging passes out of step.
TEST_F(MeasurementCycleTest, BlocksArrivingInsideAPassWaitForIt) {
    struct Case { const char* name; bool outlastsTheQueue; };
    for (const Case c : {Case{"a short box", false}, Case{"a box open longer than the queued buffers", true}}) {
        SCOPED_TRACE(c.name);
        PlugInfo& plugin = PluginTable[20];
        plugin.FileName = "auto.so";
        plugin.OpenCount = 1;
        plugin.RefreshType = "Auto";
        int nestedPasses = 0, calls = 0;
        Extended firstPeak = 0;
        PluginHostDouble pluginHost;
        pluginHost.runPluginAction = [&](const std::string&, int) {
            if (++calls == 1) firstPeak = peakOf(ImpulseResponse1, MLSLength).value;
            const int frameBytes = BytesPerFrame(PcmInChannels, PcmInBits);
            std::int64_t queued = 0;
            for (int i = 1; i <= InputBufferCount; ++i) queued += InputBufferSize[i];
            // One buffer's frames completes a block or two; the queue then still has room.
            const int frames = static_cast<int>(c.outlastsTheQueue ? queued / frameBytes + 8192 : InputBufferSize[1] / frameBytes);
            const int before = AveragesDone;
            advance(frames);
            nestedPasses += AveragesDone - before;
        };
        SetPluginHost(&pluginHost);
        averageLoopback(1.0, 4);
        runCycle();
        SetPluginHost(nullptr);
        plugin = PlugInfo{};
        EXPECT_FALSE(Recording || Playing);
        EXPECT_EQ(nestedPasses, 0);
        EXPECT_EQ(calls, c.outlastsTheQueue ? 1 : 4);
        EXPECT_EQ(AveragesDone, c.outlastsTheQueue ? 1 : 4);
        EXPECT_EQ(WaveIOStatus.find("Input overruns: ") != std::string::npos, c.outlastsTheQueue) << WaveIOStatus;
        EXPECT_NEAR(static_cast<double>(peakOf(ImpulseResponse1, MLSLength).value), static_cast<double>(firstPeak), 1e-9);
    }
}

// Blocks that waited inside a pass belong to their ring: when recording was
// restarted meanwhile, their headers are gone and the new ring must not see them.
TEST_F(MeasurementCycleTest, BlocksWaitingForAPassAreDroppedWhenTheRingWasReplaced) {
    PlugInfo& plugin = PluginTable[20];
    plugin.FileName = "auto.so";
    plugin.OpenCount = 1;
    plugin.RefreshType = "Auto";
    bool restarted = false;
    HWaveIn newRing = NoWaveHandle;
    PluginHostDouble pluginHost;
    pluginHost.runPluginAction = [&](const std::string&, int) {
        if (restarted) return;
        restarted = true;
        advance(8192);  // blocks of the old ring arrive and wait
        StopRecording();
        StartRecording();
        newRing = WaveInHandle;
    };
    SetPluginHost(&pluginHost);
    ASSERT_TRUE(startCycle());
    for (int step = 0; step < 200 && !restarted; ++step) advance(2048);
    plugin = PlugInfo{};
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(Recording);
    EXPECT_EQ(WaveInHandle, newRing);
    EXPECT_EQ(WaveIOStatus, "OK");
    StopRecording();
    StopPlaying();
}

TEST_F(MeasurementCycleTest, StatusAndProgressFollowTheRing) {
    ASSERT_TRUE(runCycle());
    // One pass: lead-in, data buffers, the last data buffer, the buffers after it.
    const std::vector<std::string> pass = {"ADJUSTING  ", "RECORDING", "COMPUTING ", "BUFFER OK  "};
    size_t found = 0;
    for (const std::string& status : display_.statuses)
        if (found < pass.size() && status == pass[found]) ++found;
    EXPECT_EQ(found, pass.size());
    EXPECT_EQ(display_.statuses.back(), "ENDED         ");
    EXPECT_EQ(display_.progress, "Done");
    EXPECT_EQ(display_.averaging, "Re. 4");  // repeat mode, by the blocks after the last pass
}

TEST_F(MeasurementCycleTest, PeakMetersHoldAndDecay) {
    SamplingInfoHost* none = nullptr;
    SetSamplingInfoHost(none);
    ASSERT_TRUE(startCycle());
    advance(16384);
    EXPECT_EQ(display_.progress.rfind("Done 4K - ", 0), 0u) << display_.progress;
    EXPECT_GT(display_.meter[1], 15000);  // the left meter follows the 50 % stimulus
    EXPECT_EQ(display_.meterColour[1], Colour::Navy);
    InputPeakLeft = -20000;  // a negative held peak drops to 0 at the next block
    advance(2048);
    EXPECT_GE(InputPeakLeft, 0);
    EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Stopped);
}

TEST_F(MeasurementCycleTest, DelayGuardOffReadsNoPositions) {
    HaltInOutDiff = false;
    InOutByteDifference = 12345;
    ASSERT_TRUE(runCycle());
    EXPECT_EQ(AveragesDone, 4);
    EXPECT_EQ(InOutByteDifference, 12345);
    EXPECT_EQ(display_.statusBar, "");
}

TEST_F(MeasurementCycleTest, PassWithinTheExpectedTimeResetsTheOverrunCount) {
    DiscardifCPUOVERLOAD = true;
    ASSERT_TRUE(startCycle());
    ExpectedPassMs = 1000000;  // every pass is well within its time
    CpuOverrunCount = 2;       // one more overrun would halt
    for (int step = 0; step < 4000 && (Recording || Playing); ++step) advance(2048);
    EXPECT_EQ(AveragesDone, 4);
    EXPECT_EQ(CpuOverrunCount, 0);
    EXPECT_EQ(display_.cpuLoad, 20);
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
}

struct LevelCase {
    double gain;
    const char* label;
    std::uint32_t meterColour;
};

class InputLevelTest : public MeasurementCycleTest, public ::testing::WithParamInterface<LevelCase> {};

// The stimulus plays at 50 % of full scale; the loopback gain sets the input level.
TEST_P(InputLevelTest, LevelLabelsAndMeterColour) {
    const LevelCase c = GetParam();
    RecordingInfo info;
    SetSamplingInfoHost(&info);
    useCard("Loopback", c.gain, 0);
    InputPeakLeft = InputPeakRight = 0;  // no peak held from before
    ASSERT_TRUE(startCycle());
    advance(16384);
    EXPECT_EQ(info.labels[4], c.label);
    EXPECT_EQ(info.labels[5], c.label);  // a mono input holds both peaks
    EXPECT_EQ(display_.meterColour[1], c.meterColour);
    EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Stopped);
}

INSTANTIATE_TEST_SUITE_P(Levels, InputLevelTest,
                         ::testing::Values(LevelCase{0.0, "0% (TOO LOW)", Colour::Navy},
                                           LevelCase{1.0, "50%", Colour::Navy},
                                           LevelCase{2.0, "100% (OVERLOAD)", Colour::Red}));

TEST_F(MeasurementCycleTest, HeldPeaksDecayAndNegativeOnesDropToZero) {
    RecordingInfo info;
    SetSamplingInfoHost(&info);
    useCard("Loopback", 0.0, 0);  // silence: the blocks raise no peak
    ASSERT_TRUE(startCycle());
    advance(4096);
    InputPeakLeft = 20000;
    InputPeakRight = -20000;
    const int before = info.labelWrites[4];  // one level write per block
    advance(2048);
    const int blocks = info.labelWrites[4] - before;
    ASSERT_GE(blocks, 1);
    ASSERT_LE(blocks, 13);
    EXPECT_EQ(InputPeakLeft, 20000 - 1500 * blocks);
    EXPECT_EQ(InputPeakRight, 0);
    EXPECT_EQ(SampAndMLSCycle(), CycleCommandResult::Stopped);
}

TEST_F(MeasurementCycleTest, SilentInputGivesUnitScopePeaksZeroPowersAndTheGainLimit) {
    useCard("Loopback", 0.0, 0);
    ASSERT_TRUE(startCycle());
    IrPeak2 = 7;  // a mono pass still searches channel 2's (cleared) response
    for (int step = 0; step < 4000 && (Recording || Playing); ++step) advance(2048);
    EXPECT_EQ(AveragesDone, 4);
    EXPECT_EQ(ScopePeakLeft, 1.0L);
    EXPECT_EQ(ScopePeakRight, 1.0L);
    EXPECT_EQ(TotPowerPeakLeft, 0);
    EXPECT_EQ(TotPowerRmsLeft, 0);
    // The largest gain: 2,147,483,640 / (32768 x 4096), a hair below the limit of 16.
    EXPECT_NEAR(static_cast<double>(InSamplesScale1), 16, 1e-6);
    EXPECT_EQ(IrPeak2, 0);
}

// What a cycle writes to the Sampling Info window: per pass the cycle
// information, the log lines and the history rows; at the end the closing lines.
TEST_F(MeasurementCycleTest, SamplingInfoFollowsThePassesAndTheEnd) {
    RecordingInfo info;
    SetSamplingInfoHost(&info);
    IrWindowCount = 0;  // the visible window alone asks for the response
    ASSERT_TRUE(runCycle());
    ASSERT_EQ(AveragesDone, 4);
    ASSERT_EQ(info.cyclePeaks.size(), 4u);
    for (int pass = 1; pass <= 4; ++pass) EXPECT_EQ(info.cyclePeaks[pass - 1], IrPeakPositions[pass]) << pass;
    EXPECT_GT(IrPeak1, 0.4L);

    const auto peakAt = [](int pass) { return "I.R. peak found at sample n." + std::to_string(IrPeakPositions[pass]); };
    EXPECT_EQ(info.labels[12], "Repeated 2/4 Blocks");
    EXPECT_EQ(info.labels[14], peakAt(2));
    EXPECT_EQ(info.labels[15], InfoDashLine);
    EXPECT_EQ(info.labels[16], "Repeated 3/4 Blocks");
    EXPECT_EQ(info.labels[17], peakAt(3));
    EXPECT_EQ(info.labels[18], InfoDashLine);
    EXPECT_EQ(info.labels[19], "Repeated 4/4 Blocks");
    EXPECT_EQ(info.labels[20], peakAt(4));
    EXPECT_EQ(info.labels[21], InfoDashLine);
    EXPECT_EQ(info.labels[22], "");
    EXPECT_EQ(info.labels[23], "End of Measurement Cycle");
    EXPECT_EQ(info.labels[10], "ENDED         ");
    EXPECT_EQ(info.labels[8], "Buffer size: 4K - ");  // 8192 bytes of 16-bit mono
    EXPECT_EQ(info.labels[9].rfind("Sampled Data: ", 0), 0u) << info.labels[9];
    EXPECT_TRUE(info.closeEnabled);
    EXPECT_TRUE(info.logEnabled);

    // The log: the start lines, then per pass a separator, the pass and its peak.
    ASSERT_GE(info.log.size(), 6u);
    EXPECT_EQ(info.log[0].text, "Start Measurement Cycle");
    EXPECT_EQ(info.log[1].text, "Mode: Repeat");
    int passLines = 0;
    for (std::size_t i = 0; i + 2 < info.log.size(); ++i) {
        if (info.log[i].text != InfoDashLine) continue;
        ++passLines;
        EXPECT_EQ(info.log[i].colour, Colour::White);
        const std::string head = "Repeated " + std::to_string(passLines) + "/4 Blocks - Processed ";
        EXPECT_EQ(info.log[i + 1].text.rfind(head, 0), 0u) << info.log[i + 1].text;
        EXPECT_EQ(info.log[i + 1].colour, Colour::Lime);
        EXPECT_EQ(info.log[i + 2].text,
                  "I.R. peak (L) found at sample n." + std::to_string(IrPeakPositions[passLines]));
    }
    EXPECT_EQ(passLines, 4);
    const auto& last = info.log.back();
    EXPECT_EQ(last.text, "End of Measurement Cycle");
    EXPECT_EQ(last.colour, Colour::Red);
    EXPECT_EQ(info.log[info.log.size() - 2].text, "");
}

}  // namespace
}  // namespace velquor::test
