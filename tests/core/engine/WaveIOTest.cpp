/*
 * Exercises the wave device layer on a simulated card: formats, status texts, the ring of input
 * buffers, held peaks, clearing and the full-duplex check. The fixture opens, queues and starts
 * the ring, then advances the card until a buffer returns and hands it to WaveInBlockDone, which
 * queues the previous buffer again, copies data buffers into RecBuffer and moves the counters.
 * Ring buffers are numbered from 1. Results are read from globals, chiefly WaveIOStatus, which
 * holds "OK" or the failed operation with the system's text.
 */
#include "core/engine/WaveIO.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "core/engine/InputBufferPlan.h"
#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/SignalBuffer.h"
#include "tests/core/engine/EngineTestSupport.h"

namespace velquor {
namespace {

class WaveIOTest : public test::EngineTest {
protected:
    // Input open on the simulated card with the planned ring queued and started.
    void startRing() {
        // Releasing first lets a test start the ring more than once.
        ReleaseInput();
        AllocateInput();
        SetPcmFormat(WaveInFormat, 1, 48000, 16);
        OpenWaveIn(WaveInHandle, WaveInFormat, WaveInCallbackWnd);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with a
        // ring that is not running.
        ASSERT_EQ(WaveIOStatus, "OK");
        PrepareAllWaveIn(WaveInHandle);
        ASSERT_EQ(WaveIOStatus, "OK");
        StartWaveIn(WaveInHandle);
        ASSERT_EQ(WaveIOStatus, "OK");
    }
    // Runs the card until the next buffer returns and hands it to WaveInBlockDone.
    int nextBlock() {
        WaveHeader* returned = nullptr;
        // Stores the header only; WaveInBlockDone is called after the loop, so one call of
        // nextBlock handles one buffer.
        SetInputBlockHandler([&](WaveHeader* h) { returned = h; });
        // At most 100 steps, so a card that returns nothing fails the test instead of hanging it.
        // Small steps matter: of two buffers returned within one step, only the later would be
        // kept.
        for (int i = 0; i < 100 && !returned; ++i) {
            SimulatedCard::Advance(512);
            // Advancing the card only posts the message of a finished buffer; the handler runs
            // when messages are processed.
            ProcessPostedMessages();
        }
        EXPECT_NE(returned, nullptr);
        // 0 is no buffer number, so callers comparing with 1 or more see the failure.
        if (!returned) return 0;
        std::int64_t inBytes = 0, outBytes = 0;
        WaveInBlockDone(WaveInHandle, RecBuffer, returned, inBytes, outBytes, WaveOutHandle, WaveInPosition,
                        WaveOutPosition, 1, 16, InputPeakLeft, InputPeakRight);
        return CurrentInputBuffer;
    }
};

// The derived fields follow from the arguments: 2 channels * 24 bits / 8 = 6 bytes per block, and
// 44100 * 6 = 264600 bytes per second.
TEST_F(WaveIOTest, PcmFormatRecord) {
    WaveFormat f;
    SetPcmFormat(f, 2, 44100, 24);
    EXPECT_EQ(f.FormatTag, 1);
    EXPECT_EQ(f.Channels, 2);
    EXPECT_EQ(f.BlockAlign, 6);
    EXPECT_EQ(f.AvgBytesPerSec, 264600u);
    EXPECT_EQ(f.BitsPerSample, 24);
    EXPECT_EQ(f.Size, 0);
}

TEST_F(WaveIOTest, FailedCallsLeaveTheOperationAndTheSystemText) {
    SelectedAudioDeviceOUT = -1;
    SetPcmFormat(WaveOutFormat, 1, 48000, 16);
    OpenWaveOut(WaveOutHandle, WaveOutFormat, WaveOutCallbackWnd);
    EXPECT_EQ(WaveIOStatus, "OpenWaveOut ERROR\rThe device identifier is out of range.");
    ResetWaveIn(NoWaveHandle);
    EXPECT_EQ(WaveIOStatus, "ResetWaveIn ERROR\rThe device handle is invalid.");
}

// Closing goes on after a failed unprepare, and a later success overwrites the error. When the
// close itself fails, the error stays and the handle is kept, since the device is still open.
TEST_F(WaveIOTest, AFailedUnprepareFollowedByAGoodCloseLeavesOk) {
    startRing();
    SimulatedCard::FailNextCall(WaveCall::Unprepare, WaveDirection::Input, MMSYSERR_ERROR);
    StopCloseWaveIn(WaveInHandle);
    EXPECT_EQ(WaveIOStatus, "OK");
    EXPECT_EQ(WaveInHandle, NoWaveHandle);

    startRing();
    SimulatedCard::FailNextCall(WaveCall::Close, WaveDirection::Input, MMSYSERR_ERROR);
    StopCloseWaveIn(WaveInHandle);
    EXPECT_EQ(WaveIOStatus, "StopCloseWaveIn ERROR #3\rUnspecified error.");
    EXPECT_NE(WaveInHandle, NoWaveHandle);
}

// The ring starts with one buffer left out, which is queued when buffer 1 returns.
TEST_F(WaveIOTest, PrepareAllQueuesAllButTheLastBuffer) {
    startRing();
    for (int i = 1; i <= InputBufferCount; ++i)
        EXPECT_EQ(static_cast<bool>(WaveHeaderFlags(*InputHeaders[i]) & WHDR_INQUEUE), i < InputBufferCount) << i;
}

// One buffer is held while the others wait in the queue. With four buffers, the return of 1 queues
// 4 and holds 1, and the return of 2 queues 1 again; the held buffer's data is not overwritten
// meanwhile.
TEST_F(WaveIOTest, EachReturnedBufferRequeuesThePreviousOne) {
    startRing();
    const int n = InputBufferCount;
    ASSERT_EQ(nextBlock(), 1);
    EXPECT_TRUE(WaveHeaderFlags(*InputHeaders[n]) & WHDR_INQUEUE) << "buffer 1 re-queues buffer N";
    EXPECT_FALSE(WaveHeaderFlags(*InputHeaders[1]) & WHDR_PREPARED) << "the returned buffer is held";
    EXPECT_EQ(BufferCounter, 1);
    ASSERT_EQ(nextBlock(), 2);
    EXPECT_TRUE(WaveHeaderFlags(*InputHeaders[1]) & WHDR_INQUEUE);
}

TEST_F(WaveIOTest, APassEndingAtBlocksPerCycleClearsCycleRunningInTheSameCall) {
    startRing();
    BlocksPerCycle = 2;
    CycleRunning = true;
    const int n = InputBufferCount;
    // Two passes of n buffers take 2n calls. One short of that, the first pass is counted and the
    // cycle still runs; the next call ends it and resets both counters.
    for (int i = 0; i < 2 * n - 1; ++i) nextBlock();
    EXPECT_TRUE(CycleRunning);
    EXPECT_EQ(PassCounter, 1);
    nextBlock();
    EXPECT_FALSE(CycleRunning);
    EXPECT_EQ(PassCounter, 0);
    EXPECT_EQ(BufferCounter, 0);
}

TEST_F(WaveIOTest, DataBuffersLandBackToBackInTheAccumulationBuffer) {
    // Play the pattern so that every recorded byte is known.
    AllocWaveOutHeader();
    AllocWaveOutBuffer(4 * SignalBytes);
    SetPcmFormat(WaveOutFormat, 1, 48000, 16);
    OpenWaveOut(WaveOutHandle, WaveOutFormat, WaveOutCallbackWnd);
    std::memcpy(PlayBuffer, SignalBuffer.data(), SignalBytes);
    // 20 loops keep the stimulus sounding through the whole pass, so no recorded sample falls into
    // silence.
    PrepareWaveOut(WaveOutHandle, WaveOutHeader, PlayBuffer, SignalBytes, 20);
    ReleaseInput();
    AllocateInput();
    SetPcmFormat(WaveInFormat, 1, 48000, 16);
    OpenWaveIn(WaveInHandle, WaveInFormat, WaveInCallbackWnd);
    PrepareAllWaveIn(WaveInHandle);
    StartPlayAndRecord(WaveOutHandle, WaveOutHeader, WaveInHandle);
    ASSERT_EQ(WaveIOStatus, "OK");
    // Well above the single pass run here, so the cycle does not end and reset its counters
    // midway.
    BlocksPerCycle = 10;
    for (int i = 0; i < InputBufferCount; ++i) nextBlock();

    const int lead = (InputBufferSize[1] + InputBufferSize[2]) / 2;  // samples before the data window
    const int data = (InputBufferSize[3] + InputBufferSize[4]) / 2;
    for (int k = 0; k < data; ++k) {
        // Joins two bytes, low byte first, into a signed 16-bit sample.
        const auto v = static_cast<std::int16_t>(RecBuffer[2 * k] | RecBuffer[2 * k + 1] << 8);
        ASSERT_EQ(v, test::PatternSample((lead + k) % 4095)) << "sample " << k;
    }
    StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
}

struct PeakCase {
    const char* what;
    int channels, bits;
    std::vector<std::uint8_t> bytes;
    std::int64_t left, right;
};

// The value of largest magnitude is kept with its sign, and mono reports it on both sides. In
// "stereo 16" the left samples 16 and -28672 give -28672, the right ones -16 and 5 give -16. In
// "mono 24" the second sample is -256, times 256 = -65536. In "stereo 32" the right sample is -1,
// which becomes 0 where a shift would give -1.
TEST_F(WaveIOTest, HeldPeaksFollowEachSampleFormat) {
    const PeakCase cases[] = {
        {"mono 16", 1, 16, {0x10, 0x00, 0x00, 0x80, 0x20, 0x00}, -32768, -32768},
        {"stereo 16", 2, 16, {0x10, 0x00, 0xF0, 0xFF, 0x00, 0x90, 0x05, 0x00}, -28672, -16},
        // mono 24: sample k + 1 is scanned, times 256
        {"mono 24", 1, 24, {0x00, 0x00, 0x7F, 0x00, 0xFF, 0xFF, 0x10, 0x00, 0x00}, -65536, -65536},
        // stereo 32: divided by 65536 toward zero
        {"stereo 32", 2, 32, {0x00, 0x00, 0x01, 0x40, 0xFF, 0xFF, 0xFF, 0xFF}, 16385, 0},
    };
    for (const PeakCase& c : cases) {
        startRing();
        RecBuffer.fill(0);
        // Buffer 1 comes before the data window and is not copied to RecBuffer, so these bytes are
        // still there when the peaks are scanned.
        std::memcpy(RecBuffer.data(), c.bytes.data(), c.bytes.size());
        InputBufferSize[1] = 4096 * c.channels * c.bits / 8;  // long enough to reach every sample above
        std::int64_t left = 0, right = 0, inBytes, outBytes;
        SetInputBlockHandler([&](WaveHeader* h) {
            WaveInBlockDone(WaveInHandle, RecBuffer, h, inBytes, outBytes, WaveOutHandle, WaveInPosition,
                            WaveOutPosition, c.channels, c.bits, left, right);
        });
        ASSERT_TRUE(PumpUntil([&] {
            SimulatedCard::Advance(256);
            return CurrentInputBuffer == 1;
        })) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
        StopCloseWaveIn(WaveInHandle);
        // With 1 left standing, the wait of the next case could end before a block has arrived.
        CurrentInputBuffer = 0;
        UseMonoFormat();
    }
}

// A plan made while the ring runs (settings applied meanwhile) may ask for
// more bytes than a queued buffer was prepared with: only those are copied.
TEST_F(WaveIOTest, ADataBufferCopiesNoMoreThanItWasPreparedWith) {
    startRing();
    BlocksPerCycle = 10;
    const int prepared = InputBufferSize[FirstDataBuffer];
    RecBuffer.fill(0xAB);
    // Raised after the ring was queued, so the plan and the prepared length now disagree.
    InputBufferSize[FirstDataBuffer] = prepared + 4096;
    // A failed nextBlock returns 0, never the wanted number; the failure check keeps that from
    // looping forever.
    while (nextBlock() != FirstDataBuffer && !HasFailure()) {
    }
    InputBufferSize[FirstDataBuffer] = prepared;
    // The loop stopped at the first data buffer, so the next one has not yet written here and the
    // fill pattern must be intact.
    EXPECT_EQ(std::count(RecBuffer.begin() + prepared, RecBuffer.begin() + prepared + 4096, 0xAB), 4096);
}

TEST_F(WaveIOTest, ClearsStayInsideTheBuffer) {
    std::vector<std::uint8_t> buffer(100, 0xAA);
    ClearBuffer(buffer, 1000);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), 100);
    std::fill(buffer.begin(), buffer.end(), 0xAA);
    ClearBuffer(buffer, -5);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), 100);

    // From the position of the pass up to bytes div 2.
    CurrentInputBuffer = 3;
    // The position is 10 * 2 = 20 and the end 100 / 2 = 50, so bytes 20 to 49 are cleared.
    InputBufferSize[3] = 10;
    BufferCounter = 2;
    ClearRecBufferTail(buffer, 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(buffer[i], (i >= 20 && i < 50) ? 0 : 0xAA) << i;
    // A position past the half clears nothing; a length past the buffer stops at its end.
    std::fill(buffer.begin(), buffer.end(), 0xAA);
    // The position is now 10 * 7 = 70, beyond the end at 50. With a length of 1000000 the end is
    // cut to the buffer's 100 bytes, which clears the last 30.
    BufferCounter = 7;
    ClearRecBufferTail(buffer, 100);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), 100);
    ClearRecBufferTail(buffer, 1000000);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 70, 0xAA), 70);
    EXPECT_EQ(std::count(buffer.begin() + 70, buffer.end(), 0), 30);
}

TEST_F(WaveIOTest, FullDuplexCheckTouchesNoDeviceWhenSwitchedOff) {
    DoFDTest = false;
    // The injected failure serves as a probe: it waits for the next output open, so a check that
    // opened nothing leaves it for the one after.
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ALLOCATED);
    EXPECT_TRUE(CheckFullDuplexRate(48000));
    EXPECT_EQ(WaveIOStatus, "OK");
    DoFDTest = true;
    EXPECT_FALSE(CheckFullDuplexRate(48000)) << "the pending failure is still there: nothing was opened before";
    EXPECT_TRUE(CheckFullDuplexRate(48000));
    // Here the output opens first and the input fails; the check must close the output again and
    // still report the input's error.
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Input, MMSYSERR_ALLOCATED);
    EXPECT_FALSE(CheckFullDuplexRate(48000));
    EXPECT_EQ(WaveIOStatus, "OpenWaveIn ERROR\rThe device is already in use.");
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

}  // namespace
}  // namespace velquor
