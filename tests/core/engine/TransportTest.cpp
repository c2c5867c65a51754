/*
 * Runs playback, recording and the averaged measurement cycle on a simulated sound card, then
 * checks the engine's shared globals, the open device handles and the texts shown. The fixture
 * swaps in a recording display and, on request, an input handler that passes returned buffers to
 * WaveInBlockDone, saves the data window and stops both devices once the cycle ends. Where a test
 * drives the devices itself, it releases, allocates and opens them before starting. Waiting goes
 * through PumpUntil, because returned blocks and the end of playing arrive while it pumps.
 */
#include "core/engine/Transport.h"

#include <cstring>

#include <gtest/gtest.h>

#include "core/engine/EngineValues.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/SignalBuffer.h"
#include "platform/ColourTable.h"
#include "platform/MessageBox.h"
#include "tests/core/engine/EngineTestSupport.h"
#include "tests/support/HostDoubles.h"

namespace velquor {
namespace {

// Keeps the last values shown, so a test sees the state after the final call and not how often the
// display was updated.
struct FakeDisplay : TransportDisplay {
    bool playing = false, recording = false;
    std::string status, rate, bits, channels, length;
    std::uint32_t statusColour = 0;
    void ShowTransport(bool p, bool r) override { playing = p, recording = r; }
    void ShowStatus(const std::string& t, std::uint32_t c) override { status = t, statusColour = c; }
    void ShowFormat(const std::string& r, const std::string& b, const std::string& c) override {
        rate = r, bits = b, channels = c;
    }
    void ShowLength(const std::string& t) override { length = t; }
};

class TransportTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        SetTransportDisplay(&display_);
    }
    // Blocks go through WaveInBlockDone; at each processing buffer the data
    // window is kept; the cycle's end stops both devices.
    void installCycleHandler() {
        SetInputBlockHandler([this](WaveHeader* h) {
            std::int64_t inBytes, outBytes;
            // Must run before the two checks below: it moves the buffer position on and clears
            // CycleRunning when the last pass ends, so checking first would judge the previous
            // buffer.
            WaveInBlockDone(WaveInHandle, RecBuffer, h, inBytes, outBytes, WaveOutHandle, WaveInPosition,
                            WaveOutPosition, PcmInChannels, PcmInBits, InputPeakLeft, InputPeakRight);
            // The window is copied because the next pass writes its data to the start of RecBuffer
            // again.
            if (IsProcessingBuffer())
                windows_.emplace_back(RecBuffer.begin(), RecBuffer.begin() + (InputBufferSize[3] + InputBufferSize[4]));
            if (!CycleRunning) {
                StopRecording();
                StopPlaying();
            }
        });
    }
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    bool shown(const std::string& prefix) const {
        for (const auto& m : testing_hooks::ShownMessages())
            if (m.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
    FakeDisplay display_;
    std::vector<std::vector<std::uint8_t>> windows_;
};

// Three averaged passes over a looping stimulus must record identical data. That holds when a pass
// lasts a whole number of stimulus periods, here 2 + 2 = 4; any remainder would shift the phase
// from one pass to the next and spoil the average.
TEST_F(TransportTest, SynchronousCycleRecordsTheLoopedStimulusAtOnePhase) {
    SimulatedCard::SetClock(SimulatedClock::Fast);
    BlocksToBeAveraged = 3;
    StepBlocks = 2;
    const auto plan = ComputeInputBufferPlan(PcmInBytesInBuffer, 1, 16, StepBlocks, 0, 0);
    InputBufferSize = plan.size;
    installCycleHandler();

    ReleaseInput();
    AllocateInput();
    ASSERT_TRUE(OpenInput());
    ReleaseOutput();
    AllocateOutput();
    ASSERT_TRUE(OpenOutput());
    // A pass of (2 + 2) periods, three passes, two periods more.
    EXPECT_EQ(WaveOutHeader->Loops, 3u * 4 + 2);
    // Output and input start in one call, so that recorded sample 0 lines up with stimulus sample
    // 0; the phase check below depends on it.
    StartPlayAndRecord(WaveOutHandle, WaveOutHeader, WaveInHandle);
    ASSERT_EQ(WaveIOStatus, "OK");
    // The low-level start is used here instead of StartPlaying and StartRecording, so the test
    // sets the flags that the handler and the wait below look at.
    Playing = Recording = CycleRunning = true;

    ASSERT_TRUE(PumpUntil([] { return !Recording; }));
    EXPECT_FALSE(CycleRunning);
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    ASSERT_EQ(windows_.size(), 3u);
    // Buffers 1 and 2 pass before data is kept. Their bytes, halved for 16-bit mono, give the
    // stimulus sample at which the window begins, wrapped at the 4095-sample period.
    const int lead = (InputBufferSize[1] + InputBufferSize[2]) / 2;
    for (const auto& w : windows_) {
        EXPECT_EQ(w, windows_[0]) << "every pass starts at the same phase";
        for (std::size_t k = 0; k < w.size() / 2; ++k)
            ASSERT_EQ(static_cast<std::int16_t>(w[2 * k] | w[2 * k + 1] << 8),
                      test::PatternSample(static_cast<int>((lead + k) % 4095)))
                << k;
    }
    EXPECT_EQ(display_.status, "STOPPED     ");
    EXPECT_FALSE(display_.recording);
}

TEST_F(TransportTest, OutputLoopsCoverThePassesAndTwoPeriods) {
    ReleaseOutput();
    AllocateOutput();
    ASSERT_TRUE(OpenOutput());
    EXPECT_EQ(WaveOutHeader->Loops, 3u + 2) << "one block, no added cycle: [F / P] + 2";
    EXPECT_EQ(WaveOutHeader->BufferLength, static_cast<std::uint32_t>(SignalBytes));
    // The comparison runs two bytes past the period, so the copy must also hold the 16-bit sample
    // that follows it.
    EXPECT_EQ(std::memcmp(PlayBuffer, SignalBuffer.data(), SignalBytes + 2), 0);
    StopPlaying();

    // Calibration replaces the pass-based loop count: 7 loops times 2 bytes per 16-bit mono sample
    // gives 14.
    LevelCalibrationPending = true;
    CalibPlayLoops = 7;
    ReleaseOutput();
    AllocateOutput();
    ASSERT_TRUE(OpenOutput());
    EXPECT_EQ(WaveOutHeader->Loops, 14u) << "calibration loops times output bytes per sample";
}

// No stop is requested here: once the loops run out, the transport itself closes the device,
// clears Playing and updates the display.
TEST_F(TransportTest, PlayingEndsByItselfWhenTheLoopsAreDone) {
    SimulatedCard::SetClock(SimulatedClock::Fast);
    StartPlaying();
    ASSERT_TRUE(Playing);
    EXPECT_TRUE(display_.playing);
    ASSERT_TRUE(PumpUntil([] { return !Playing; }));
    EXPECT_EQ(WaveOutHandle, NoWaveHandle);
    EXPECT_FALSE(display_.playing);
}

TEST_F(TransportTest, StartPlayingReallocatesForTheCurrentSignal) {
    AllocateOutput();
    EXPECT_EQ(PlayBufferBytes, 4 * SignalBytes);
    // The buffer allocated above is four periods of the old signal. Starting must size it again
    // from SignalBytes, 4 * 100 = 400, and not reuse the old one.
    SignalBytes = 100;
    StartPlaying();
    EXPECT_EQ(PlayBufferBytes, 400);
    StopPlaying();
}

TEST_F(TransportTest, RecordingShowsItsFormatAndKeepsTheRealPassTime) {
    PcmInChannels = 2;
    PcmInBits = 24;
    // Stereo 24-bit takes 6 bytes per sample pair, so this is 8192 samples per channel: shown as
    // 8K, and 8192 / 48000 = 0.17 s rounds to 0.2 s.
    PcmInBytesInBuffer = 8192 * 6;
    int step = 2;
    PlanInputBuffers(PcmInBytesInBuffer, 2, 24, step);
    StartRecording();
    ASSERT_TRUE(Recording);
    EXPECT_TRUE(CycleRunning);
    EXPECT_EQ(display_.status, "RECORDING");
    EXPECT_EQ(display_.statusColour, Colour::Red);
    EXPECT_EQ(display_.rate, "Fs (Hz)   48000 Hz");
    EXPECT_EQ(display_.bits, "Bit/Sample  24");
    EXPECT_EQ(display_.channels, "Channels  2");
    EXPECT_EQ(display_.length, "Total 8K -  0.2 s.");
    // The pass time covers the bytes of all input buffers, including those before the data window,
    // so it is not the length shown above.
    int pass = 0;
    for (int i = 1; i <= InputBufferCount; ++i) pass += InputBufferSize[i];
    EXPECT_EQ(ExpectedPassMs, std::llround(pass / (48000.0 * 6) * 1000));
    StopRecording();
    EXPECT_EQ(display_.statusColour, Colour::Yellow);
}

TEST_F(TransportTest, StoppingClearsTheRecordingFromThePositionReached) {
    StartRecording();
    // Filled after the start, so any zero found later was written by StopRecording.
    RecBuffer.fill(0xAB);
    // Sets a position by hand: buffer 3 with counter 2 puts it at twice that buffer's size. Bytes
    // before it stay, and clearing ends at half of RecBufferBytes.
    CurrentInputBuffer = 3;
    BufferCounter = 2;
    StopRecording();
    const int from = InputBufferSize[3] * 2;
    EXPECT_EQ(RecBuffer[from - 1], 0xAB);
    EXPECT_EQ(RecBuffer[from], 0);
    EXPECT_EQ(RecBuffer[RecBufferBytes / 2 - 1], 0);
    EXPECT_EQ(RecBuffer[RecBufferBytes / 2], 0xAB);
}

struct StartFault {
    WaveCall call;
    WaveDirection dir;
    bool recording;      // StartRecording, else StartPlaying
    const char* status;  // the status text begins so
    const char* message;
};

class TransportFaults : public TransportTest, public ::testing::WithParamInterface<StartFault> {};

// Fails one device call per case and checks that the start is undone completely, even where the
// device had already been opened when the later step failed.
TEST_P(TransportFaults, AFailedStartLeavesAStatusAndNoOpenDevice) {
    const StartFault f = GetParam();
    // Every box is shown with the plug-in windows out of its way.
    int minimised = 0, restored = 0, boxesWhileMinimised = 0;
    test::PluginHostDouble pluginHost;
    pluginHost.minimizePluginForms = [&] { ++minimised; };
    // Notes how many boxes exist at the moment of restoring. If the windows came back before the
    // last box was shown, this count would fall short of the final one.
    pluginHost.restorePluginForms = [&] {
        boxesWhileMinimised = static_cast<int>(testing_hooks::ShownMessages().size());
        ++restored;
    };
    SetPluginHost(&pluginHost);
    SimulatedCard::FailNextCall(f.call, f.dir, MMSYSERR_NOMEM);
    if (f.recording) StartRecording();
    else StartPlaying();
    // Compares the beginning only, since the system's error text follows the operation name.
    EXPECT_EQ(WaveIOStatus.rfind(f.status, 0), 0u) << WaveIOStatus;
    EXPECT_TRUE(shown(f.message)) << f.message;
    const int boxes = static_cast<int>(testing_hooks::ShownMessages().size());
    EXPECT_EQ(minimised, boxes);
    EXPECT_EQ(restored, boxes);
    EXPECT_EQ(boxesWhileMinimised, boxes);
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    EXPECT_FALSE(Playing);
    EXPECT_FALSE(Recording);
    EXPECT_FALSE(CycleRunning);
}

// Status and box text are separate columns because they can differ: a failed output prepare shows
// a PrepareWaveOut box but leaves "Play ERROR" as the status.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransportFaults,
    ::testing::Values(
        StartFault{WaveCall::Open, WaveDirection::Output, false, "OpenWaveOut ERROR", "Playing Failed\rPossible causes:"},
        StartFault{WaveCall::Prepare, WaveDirection::Output, false, "Play ERROR", "PrepareWaveOut ERROR"},
        StartFault{WaveCall::Queue, WaveDirection::Output, false, "Play ERROR", "Play ERROR"},
        StartFault{WaveCall::Open, WaveDirection::Input, true, "OpenWaveIn ERROR", "Recording Failed\rPossible causes:"},
        StartFault{WaveCall::Prepare, WaveDirection::Input, true, "PrepareWaveIn ERROR", "PrepareWaveIn ERROR"},
        StartFault{WaveCall::Queue, WaveDirection::Input, true, "PrepareBufferWaveIn ERROR", "PrepareBufferWaveIn ERROR"},
        StartFault{WaveCall::Start, WaveDirection::Input, true, "Record ERROR", "Record ERROR"}));

TEST_F(TransportTest, AStalledOrLossyCardStillStopsCleanly) {
    SimulatedCard::SetClock(SimulatedClock::Fast);
    int blocks = 0;
    // Counts blocks without passing them on, so returned buffers are not queued again.
    SetInputBlockHandler([&](WaveHeader*) { ++blocks; });
    SimulatedCard::Stall(true);
    StartRecording();
    ASSERT_TRUE(Recording);
    // The condition never holds, so this pumps for the full 50 ms to show that a stalled card
    // returns nothing.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(blocks, 0);
    // Buffers are still queued at this point; stopping must get them back and close the device
    // without an error.
    StopRecording();
    EXPECT_EQ(WaveIOStatus, "OK");
    EXPECT_EQ(WaveOpenHandleCount(), 0u);

    SimulatedCard::Stall(false);
    // Two returned buffers get lost, so the wait below ends with a later one from the ring.
    SimulatedCard::DropInputCompletions(2);
    StartRecording();
    ASSERT_TRUE(PumpUntil([&] { return blocks > 0; }));
    StopRecording();
    EXPECT_EQ(WaveIOStatus, "OK");
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

// The input is already open when the output fails to open. The cleanup must close it, or the next
// start would find the device still held.
TEST_F(TransportTest, AHalfStartedCycleIsClosedCompletely) {
    ReleaseInput();
    AllocateInput();
    ASSERT_TRUE(OpenInput());
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ALLOCATED);
    ReleaseOutput();
    AllocateOutput();
    ASSERT_FALSE(OpenOutput());
    CloseDevicesAfterFailedStart();
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
    EXPECT_FALSE(CycleRunning);
}

}  // namespace
}  // namespace velquor
