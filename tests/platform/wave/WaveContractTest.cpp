// The wave layer's contract, on the simulated card in virtual time.

#include <cstring>
#include <deque>
#include <memory>

#include <gtest/gtest.h>

#include "platform/wave/PortAudioCard.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"
#include "platform/wave/WaveCard.h"
#include "tests/platform/wave/WaveTestSupport.h"

namespace velquor {
namespace {

using test::PcmFormat;
using test::RecordingWindow;

// Checks return codes, header flags, posted messages and recorded bytes of the wave calls. The
// clock is manual: audio moves when a test calls SimulatedCard::Advance, and completions reach the
// window when it calls ProcessPostedMessages, so a test can look at the state between the two. The
// WaveContract fixture opens both sides of device 0 on one recording window and owns the queued
// buffers, whose headers must stay at their addresses while the card holds them. SetUp replaces
// the card's static settings, and TearDown resets and closes both sides and expects no open
// handle. The tests at the end do without the fixture and cover error texts and device lists.
struct Buffer {
    std::vector<char> bytes;
    WaveHeader header;
    explicit Buffer(std::size_t n, char fill = 0) : bytes(n, fill) {
        header.Data = bytes.data();
        header.BufferLength = static_cast<std::uint32_t>(n);
    }
};

class WaveContract : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureCoreApplication();
        SimulatedCard::SetClock(SimulatedClock::Manual);
        SimulatedCardConfig config;
        config.NoiseLevel = NoiseOffLevel;
        SimulatedCard::Configure(config);
        SimulatedCard::ClearFaults();
    }
    void TearDown() override {
        // An injected failure that is still armed would otherwise hit the calls below and leave a
        // handle open.
        SimulatedCard::ClearFaults();
        // Reset comes before close because a close is refused while buffers are queued. The
        // results are ignored: a side that was never opened, or that the test closed itself,
        // answers MMSYSERR_INVALHANDLE.
        waveOutReset(out_);
        waveOutClose(out_);
        waveInReset(in_);
        waveInClose(in_);
        // Empties the message queue before the window is destroyed with the fixture.
        ProcessPostedMessages();
        EXPECT_EQ(WaveOpenHandleCount(), 0u);
    }

    // A failed assertion in here leaves just this helper; the calling test goes on with whatever
    // was opened.
    void openBoth(int channels = 1, int bits = 16) {
        const WaveFormat f = PcmFormat(channels, 48000, bits);
        ASSERT_EQ(waveOutOpen(&out_, 0, &f, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInOpen(&in_, 0, &f, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    }
    Buffer& input(std::size_t bytes) {
        // The 0x55 fill tells bytes the card never wrote from recorded silence, which is zero.
        buffers_.push_back(std::make_unique<Buffer>(bytes, char(0x55)));
        Buffer& b = *buffers_.back();
        EXPECT_EQ(waveInPrepareHeader(in_, &b.header, sizeof(WaveHeader)), MMSYSERR_NOERROR);
        EXPECT_EQ(waveInAddBuffer(in_, &b.header, sizeof(WaveHeader)), MMSYSERR_NOERROR);
        return b;
    }
    Buffer& output(const std::vector<char>& bytes, std::uint32_t loops = 0) {
        buffers_.push_back(std::make_unique<Buffer>(bytes.size()));
        Buffer& b = *buffers_.back();
        // The assignment may move the vector's storage, so Data is set again below. BufferLength
        // stays right because the buffer was built with the same size.
        b.bytes = bytes;
        b.header.Data = b.bytes.data();
        if (loops > 0) {
            // Both flags on one header make that buffer the whole loop. Loops is the total number
            // of passes: 3 plays the data three times, not once plus three.
            b.header.Flags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
            b.header.Loops = loops;
        }
        EXPECT_EQ(waveOutPrepareHeader(out_, &b.header, sizeof(WaveHeader)), MMSYSERR_NOERROR);
        EXPECT_EQ(waveOutWrite(out_, &b.header, sizeof(WaveHeader)), MMSYSERR_NOERROR);
        return b;
    }
    // The headers in the order their messages were delivered, including messages that are no
    // longer live.
    std::vector<WaveHeader*> inputMessages() const {
        std::vector<WaveHeader*> result;
        for (const auto& m : window_.messages)
            if (m.message == MM_WIM_DATA) result.push_back(reinterpret_cast<WaveHeader*>(m.lParam));
        return result;
    }
    int outputMessages() const {
        int n = 0;
        for (const auto& m : window_.messages) n += m.message == MM_WOM_DONE;
        return n;
    }

    static std::vector<char> Ramp(int samples) {
        std::vector<char> bytes(2 * samples);
        for (int i = 0; i < samples; ++i) {
            // Neighbouring samples differ by 37, so a lost, repeated or shifted byte shows up in a
            // comparison. Sample 0 is -3000, F448 in hex, stored as 48 F4. The 200 samples used
            // here end at 4363, well inside 16 bits.
            const auto v = static_cast<std::int16_t>(i * 37 - 3000);
            bytes[2 * i] = char(v & 0xFF);
            bytes[2 * i + 1] = char((v >> 8) & 0xFF);
        }
        return bytes;
    }

    RecordingWindow window_;
    HWaveOut out_ = NoWaveHandle;
    HWaveIn in_ = NoWaveHandle;
    // Held by pointer so that adding a buffer never moves an earlier one. They live until the
    // fixture is destroyed, after TearDown has reset both sides.
    std::deque<std::unique_ptr<Buffer>> buffers_;
};

TEST_F(WaveContract, OddSizedBuffersRecordTheByteStreamInQueueOrder) {
    openBoth();
    const std::vector<char> played = Ramp(200);
    output(played);
    std::vector<Buffer*> ring;
    // The sizes add up to 400 bytes, the 200 samples played. The first buffer ends in the middle
    // of a sample: its seventh byte is the low half of sample 3, and the high half opens the next
    // buffer.
    for (std::size_t size : {7u, 5u, 9u, 301u, 78u}) ring.push_back(&input(size));
    ASSERT_EQ(waveInStart(in_), MMSYSERR_NOERROR);

    EXPECT_EQ(SimulatedCard::Advance(200), 200u);
    ProcessPostedMessages();

    // Stops here on a wrong count, since the loop below indexes the messages by buffer.
    ASSERT_EQ(inputMessages().size(), ring.size());
    std::vector<char> recorded;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(inputMessages()[i], &ring[i]->header) << "completion " << i;
        EXPECT_EQ(ring[i]->header.BytesRecorded, ring[i]->header.BufferLength);
        // A finished buffer carries the done flag and has lost the in-queue flag.
        EXPECT_EQ(WaveHeaderFlags(ring[i]->header) & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
        recorded.insert(recorded.end(), ring[i]->bytes.begin(), ring[i]->bytes.end());
    }
    EXPECT_EQ(recorded, played);
    EXPECT_EQ(outputMessages(), 1);
    for (const auto& m : window_.messages) EXPECT_TRUE(m.live);
}

TEST_F(WaveContract, ResetReturnsEveryQueuedBufferAsDone) {
    openBoth();
    Buffer& first = input(100);
    Buffer& second = input(100);
    Buffer& third = input(100);
    waveInStart(in_);
    SimulatedCard::Advance(3);  // six bytes into the first buffer

    ASSERT_EQ(waveInReset(in_), MMSYSERR_NOERROR);
    ProcessPostedMessages();

    // The buffers come back in queue order: the partly filled one with its 6 bytes, then the
    // untouched ones with a count of 0.
    EXPECT_EQ(inputMessages(), (std::vector<WaveHeader*>{&first.header, &second.header, &third.header}));
    EXPECT_EQ(first.header.BytesRecorded, 6u);
    EXPECT_EQ(second.header.BytesRecorded, 0u);
    for (Buffer* b : {&first, &second, &third}) EXPECT_TRUE(WaveHeaderFlags(b->header) & WHDR_DONE);
    // Recording stopped with the reset: nothing more is taken.
    SimulatedCard::Advance(100);
    EXPECT_EQ(first.header.BytesRecorded, 6u);
    // The close succeeds because the reset left nothing queued. TearDown then meets a closed
    // handle, which it tolerates.
    EXPECT_EQ(waveInClose(in_), MMSYSERR_NOERROR);
}

TEST_F(WaveContract, QueuedBuffersBlockCloseAndUnprepare) {
    openBoth();
    // The input is not started and the clock does not advance: being queued is enough for the
    // refusals below.
    Buffer& in = input(64);
    Buffer& out = output(std::vector<char>(64));
    EXPECT_EQ(waveInClose(in_), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(out_), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInUnprepareHeader(in_, &in.header, sizeof(WaveHeader)), WAVERR_STILLPLAYING);
    // Queueing a header a second time is refused too, while it is still in the queue.
    EXPECT_EQ(waveInAddBuffer(in_, &in.header, sizeof(WaveHeader)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(out_, &out.header, sizeof(WaveHeader)), WAVERR_STILLPLAYING);

    Buffer unprepared(16);
    EXPECT_EQ(waveInAddBuffer(in_, &unprepared.header, sizeof(WaveHeader)), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutWrite(out_, &unprepared.header, sizeof(WaveHeader)), WAVERR_UNPREPARED);
}

TEST_F(WaveContract, LoopedOutputPlaysItsLoopsThenReturnsOnce) {
    openBoth();
    const std::vector<char> period = Ramp(4);
    Buffer& looped = output(period, 3);
    // The period is 4 samples of 2 bytes, so three passes fill 24 of these 40 bytes.
    Buffer& recording = input(40);  // 20 samples: 12 looped, then silence
    waveInStart(in_);

    SimulatedCard::Advance(20);
    ProcessPostedMessages();

    EXPECT_EQ(outputMessages(), 1);
    EXPECT_TRUE(WaveHeaderFlags(looped.header) & WHDR_DONE);
    std::vector<char> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), period.begin(), period.end());
    // Growing the vector from 24 to 40 bytes appends zeros, the silence expected after the last
    // pass.
    expected.resize(40, 0);
    EXPECT_EQ(recording.bytes, expected);

    MMTime outTime, inTime;
    ASSERT_EQ(waveOutGetPosition(out_, &outTime, sizeof(MMTime)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInGetPosition(in_, &inTime, sizeof(MMTime)), MMSYSERR_NOERROR);
    // The output position counts bytes taken from buffers and stops at 3 * 8 = 24. The input
    // position goes on through the silence to 40.
    EXPECT_EQ(outTime.Bytes, 24u);
    EXPECT_EQ(inTime.Bytes, 40u);
}

TEST_F(WaveContract, CompletionsOfReleasedOrRequeuedBuffersAreNotLive) {
    openBoth();
    Buffer& requeued = input(10);
    Buffer& released = input(10);
    waveInReset(in_);  // posts both completions
    // The messages are posted but not yet delivered, so each one is overtaken by what happens to
    // its header here. Whether a completion is live has to follow from the state at delivery, not
    // at posting.
    ASSERT_EQ(waveInAddBuffer(in_, &requeued.header, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInUnprepareHeader(in_, &released.header, sizeof(WaveHeader)), MMSYSERR_NOERROR);
    ProcessPostedMessages();
    ASSERT_EQ(window_.messages.size(), 2u);
    EXPECT_FALSE(window_.messages[0].live) << "a re-queued buffer is not done";
    EXPECT_FALSE(window_.messages[1].live) << "an unprepared buffer is gone";

    // After a close the handle is gone, even for a prepared, done header.
    window_.messages.clear();
    // Returns the re-queued buffer and so posts one more completion. The released buffer is not in
    // the queue and gets none.
    waveInReset(in_);
    const HWaveIn old = in_;
    ASSERT_EQ(waveInClose(in_), MMSYSERR_NOERROR);
    // Keeps TearDown from using the closed handle; the copy in `old` serves the check below.
    in_ = NoWaveHandle;
    ProcessPostedMessages();
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_FALSE(window_.messages[0].live);
    EXPECT_FALSE(waveInCompletionIsLive(static_cast<std::intptr_t>(old), reinterpret_cast<std::intptr_t>(&requeued.header)));
}

TEST_F(WaveContract, CallsOnBadHandlesAndRecordsFailCleanly) {
    Buffer b(8);
    MMTime t;
    // Tries the null handle and a number that did not come from an open. The header is unprepared,
    // yet the queueing calls must report the handle: it is checked before the header.
    for (std::uint32_t h : {NoWaveHandle, 987654u}) {
        EXPECT_EQ(waveOutPrepareHeader(h, &b.header, sizeof(WaveHeader)), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutWrite(h, &b.header, sizeof(WaveHeader)), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutReset(h), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutClose(h), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutGetPosition(h, &t, sizeof(t)), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveInAddBuffer(h, &b.header, sizeof(WaveHeader)), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveInStart(h), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveInReset(h), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveInClose(h), MMSYSERR_INVALHANDLE);
    }
    openBoth();
    // The record size has to match exactly: one byte too few is refused here, and four too many
    // for MMTime below.
    EXPECT_EQ(waveInPrepareHeader(in_, &b.header, sizeof(WaveHeader) - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInPrepareHeader(in_, nullptr, sizeof(WaveHeader)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetPosition(out_, &t, sizeof(t) + 4), MMSYSERR_INVALPARAM);

    // The same side of a card opens once; both sides of a card share one rate.
    HWaveOut second = 77;
    const WaveFormat f = PcmFormat(1, 48000, 16);
    EXPECT_EQ(waveOutOpen(&second, 0, &f, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_ALLOCATED);
    EXPECT_EQ(second, NoWaveHandle);
    // With the input closed, the next open cannot fail as already allocated. The output still runs
    // at 48000, and the refusal comes from the 44100 asked for beside it.
    waveInClose(in_);
    const WaveFormat other = PcmFormat(1, 44100, 16);
    EXPECT_EQ(waveInOpen(&in_, 0, &other, window_.handle(), 0, CALLBACK_WINDOW), WAVERR_BADFORMAT);

    // A closed handle stays invalid.
    const HWaveOut closed = out_;
    ASSERT_EQ(waveOutClose(out_), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutReset(closed), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveContract, LossesAreCountedPerSideFromTheOpen) {
    WaveDataLoss loss;
    EXPECT_EQ(waveInGetDataLoss(NoWaveHandle, &loss, sizeof loss), MMSYSERR_INVALHANDLE);
    openBoth();
    EXPECT_EQ(waveOutGetDataLoss(out_, &loss, sizeof loss - 1), MMSYSERR_INVALPARAM);
    WaveCard& card = SimulatedCardDevice();
    // Feeds the counters of the card's stream directly, as events and then frames. The sides get
    // different numbers, so a mix-up between them would show.
    card.stream().countLoss(WaveDirection::Output, 2, 300);
    card.stream().countLoss(WaveDirection::Input, 1, 64);
    ASSERT_EQ(waveOutGetDataLoss(out_, &loss, sizeof loss), MMSYSERR_NOERROR);
    EXPECT_EQ(loss.events, 2u);
    EXPECT_EQ(loss.frames, 300u);
    ASSERT_EQ(waveInGetDataLoss(in_, &loss, sizeof loss), MMSYSERR_NOERROR);
    EXPECT_EQ(loss.frames, 64u);
    ASSERT_EQ(waveInClose(in_), MMSYSERR_NOERROR);
    card.stream().countLoss(WaveDirection::Input, 1, 1);  // a closed side counts nothing
    // The new open must start from zero, with neither the 64 frames of the previous one nor the
    // loss reported while the side was closed.
    const WaveFormat f = PcmFormat(1, 48000, 16);
    ASSERT_EQ(waveInOpen(&in_, 0, &f, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInGetDataLoss(in_, &loss, sizeof loss), MMSYSERR_NOERROR);
    EXPECT_EQ(loss.events, 0u);
    EXPECT_EQ(loss.frames, 0u);
}

TEST_F(WaveContract, FormatsTheLayerCannotCarryAreRefused) {
    struct Case { const char* what; WaveFormat format; };
    // Each of these starts as a valid format and has one field broken. Two 16-bit channels need a
    // block align of 4, and 48000 mono 16-bit frames make 96000 bytes a second.
    WaveFormat tag = PcmFormat(1, 48000, 16);
    tag.FormatTag = 3;
    WaveFormat align = PcmFormat(2, 48000, 16);
    align.BlockAlign = 2;
    WaveFormat rate = PcmFormat(1, 48000, 16);
    rate.AvgBytesPerSec = 1;
    const Case cases[] = {{"tag", tag},
                          {"channels", PcmFormat(3, 48000, 16)},
                          {"bits", PcmFormat(1, 48000, 12)},
                          {"block align", align},
                          {"byte rate", rate},
                          {"sample rate", PcmFormat(1, 500, 16)},
                          {"rate above the program's range", PcmFormat(1, 192000, 16)}};
    for (const Case& c : cases) {
        // Preset to a value other than NoWaveHandle to show that a refused open clears the handle.
        HWaveOut h = 5;
        EXPECT_EQ(waveOutOpen(&h, 0, &c.format, window_.handle(), 0, CALLBACK_WINDOW), WAVERR_BADFORMAT) << c.what;
        EXPECT_EQ(h, NoWaveHandle) << c.what;
    }
    const WaveFormat ok = PcmFormat(1, 48000, 16);
    HWaveOut h;
    EXPECT_EQ(waveOutOpen(&h, 0, &ok, window_.handle(), 0, 0x40), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(nullptr, 0, &ok, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
}

TEST_F(WaveContract, EveryInjectedCallFailureFailsOnceWithItsCode) {
    struct Case { WaveCall call; WaveDirection dir; };
    const Case cases[] = {{WaveCall::Prepare, WaveDirection::Input}, {WaveCall::Queue, WaveDirection::Input},
                          {WaveCall::Start, WaveDirection::Input},   {WaveCall::Reset, WaveDirection::Input},
                          {WaveCall::Unprepare, WaveDirection::Input}, {WaveCall::Close, WaveDirection::Input},
                          {WaveCall::Prepare, WaveDirection::Output}, {WaveCall::Queue, WaveDirection::Output},
                          {WaveCall::Reset, WaveDirection::Output},  {WaveCall::Close, WaveDirection::Output}};
    for (const Case& c : cases) {
        openBoth();
        Buffer b(16);
        // Makes the one call under test. It runs twice per case: first with the failure armed,
        // then again to show that the failure was used up and left the handle usable.
        auto run = [&] {
            const bool in = c.dir == WaveDirection::Input;
            switch (c.call) {
            case WaveCall::Prepare:
                return in ? waveInPrepareHeader(in_, &b.header, sizeof(WaveHeader))
                          : waveOutPrepareHeader(out_, &b.header, sizeof(WaveHeader));
            case WaveCall::Unprepare:
                return in ? waveInUnprepareHeader(in_, &b.header, sizeof(WaveHeader))
                          : waveOutUnprepareHeader(out_, &b.header, sizeof(WaveHeader));
            case WaveCall::Queue:
                // Queueing needs a prepared header, otherwise WAVERR_UNPREPARED would hide the
                // result under test. The second run prepares the header again and ignores what
                // that returns.
                if (in) waveInPrepareHeader(in_, &b.header, sizeof(WaveHeader));
                else waveOutPrepareHeader(out_, &b.header, sizeof(WaveHeader));
                return in ? waveInAddBuffer(in_, &b.header, sizeof(WaveHeader))
                          : waveOutWrite(out_, &b.header, sizeof(WaveHeader));
            case WaveCall::Start: return waveInStart(in_);
            case WaveCall::Reset: return in ? waveInReset(in_) : waveOutReset(out_);
            case WaveCall::Close: return in ? waveInClose(in_) : waveOutClose(out_);
            default: return MMSYSERR_ERROR;
            }
        };
        SimulatedCard::FailNextCall(c.call, c.dir, MMSYSERR_NOMEM);
        EXPECT_EQ(run(), MMSYSERR_NOMEM) << int(c.call) << "/" << int(c.dir);
        // Brings both sides to rest between the runs. In the Unprepare case the header was never
        // prepared, so its second run also shows that unpreparing such a header succeeds.
        waveInReset(in_);
        waveOutReset(out_);
        EXPECT_EQ(run(), MMSYSERR_NOERROR) << int(c.call) << "/" << int(c.dir);
        // The header is local to this pass of the loop, so it has to be out of the queue before
        // the pass ends. Results are ignored because the Close cases have already closed one side.
        waveInReset(in_);
        waveOutReset(out_);
        waveInUnprepareHeader(in_, &b.header, sizeof(WaveHeader));
        waveOutUnprepareHeader(out_, &b.header, sizeof(WaveHeader));
        waveInClose(in_);
        waveOutClose(out_);
        ProcessPostedMessages();
        // The next pass opens both sides again, which fails while either is still open.
        ASSERT_EQ(WaveOpenHandleCount(), 0u);
    }
}

TEST_F(WaveContract, FailedOpenLeavesNothingOpen) {
    // Nothing else is open, so MMSYSERR_ALLOCATED can come only from the injected failure.
    SimulatedCard::FailNextCall(WaveCall::Open, WaveDirection::Output, MMSYSERR_ALLOCATED);
    const WaveFormat f = PcmFormat(1, 48000, 16);
    EXPECT_EQ(waveOutOpen(&out_, 0, &f, window_.handle(), 0, CALLBACK_WINDOW), MMSYSERR_ALLOCATED);
    EXPECT_EQ(out_, NoWaveHandle);
    EXPECT_EQ(WaveOpenHandleCount(), 0u);
}

TEST_F(WaveContract, StalledCardRecordsNothingUntilReleased) {
    openBoth();
    Buffer& b = input(20);
    waveInStart(in_);
    SimulatedCard::Stall(true);
    // Advance reports the frames that really moved. The 100 asked for during the stall are not
    // made up later: after the release, 10 frames fill the 20-byte buffer exactly.
    EXPECT_EQ(SimulatedCard::Advance(100), 0u);
    ProcessPostedMessages();
    EXPECT_TRUE(window_.messages.empty());
    SimulatedCard::Stall(false);
    EXPECT_EQ(SimulatedCard::Advance(10), 10u);
    ProcessPostedMessages();
    EXPECT_EQ(inputMessages(), std::vector<WaveHeader*>{&b.header});
}

TEST_F(WaveContract, DroppedCompletionComesBackDoneButUnposted) {
    openBoth();
    Buffer& lost = input(20);
    Buffer& kept = input(20);
    // Applies to the first completion only. The 20 frames below are 40 bytes and fill both
    // buffers, yet one message arrives; the other buffer shows that it is finished by its done
    // flag alone.
    SimulatedCard::DropInputCompletions(1);
    waveInStart(in_);
    SimulatedCard::Advance(20);
    ProcessPostedMessages();
    EXPECT_EQ(inputMessages(), std::vector<WaveHeader*>{&kept.header});
    EXPECT_TRUE(WaveHeaderFlags(lost.header) & WHDR_DONE);
}

TEST(WaveErrorTexts, TextsAreBoundedByTheirBuffer) {
    char text[MaxErrorText];
    ASSERT_EQ(waveOutGetErrorText(WAVERR_BADFORMAT, text, sizeof(text)), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "The device does not support this format.");
    char small[5];
    // Without the fill, a missing terminator could go unnoticed. Five bytes leave room for four
    // characters and the zero.
    std::memset(small, 'x', sizeof(small));
    waveInGetErrorText(MMSYSERR_INVALHANDLE, small, sizeof(small));
    EXPECT_STREQ(small, "The ");
    EXPECT_EQ(waveOutGetErrorText(MMSYSERR_NOMEM, nullptr, 10), MMSYSERR_INVALPARAM);
    // An unknown code is reported as an error, and the buffer is filled with a text all the same.
    EXPECT_EQ(waveOutGetErrorText(9999, text, sizeof(text)), MMSYSERR_BADDEVICEID);
    EXPECT_STREQ(text, "Unknown error 9999.");
}

TEST(WaveDevices, TheSimulatedCardIsDeviceZeroOfBothLists) {
    ASSERT_GE(waveOutGetNumDevs(), 1u);
    ASSERT_GE(waveInGetNumDevs(), 1u);
    WaveOutCaps out;
    WaveInCaps in;
    ASSERT_EQ(waveOutGetDevCaps(0, &out, sizeof(out)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInGetDevCaps(0, &in, sizeof(in)), MMSYSERR_NOERROR);
    EXPECT_STREQ(out.ProductName, "Simulated Sound Card");
    EXPECT_STREQ(in.ProductName, "Simulated Sound Card");
    EXPECT_EQ(in.Channels, 2);
    // Device numbers run from 0, so the count itself is the first invalid one.
    EXPECT_EQ(waveOutGetDevCaps(waveOutGetNumDevs(), &out, sizeof(out)), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveInGetDevCaps(0, &in, sizeof(in) - 1), MMSYSERR_INVALPARAM);
}

// Each start of PortAudio keeps some kilobytes it never gives back (and probes
// every card): a device list read entry by entry, as the Settings window and
// the device-info button do each time, starts it once per count, not per entry.
TEST(WaveDevices, ReadingTheDeviceListsStartsPortAudioOncePerCount) {
    // The counter covers the whole process and other tests may have raised it, so only the
    // difference is checked.
    const unsigned before = testing_hooks::PortAudioScanCount();
    constexpr unsigned Listings = 5;
    for (unsigned listing = 0; listing < Listings; ++listing) {
        const unsigned outputs = waveOutGetNumDevs(), inputs = waveInGetNumDevs();
        WaveOutCaps out;
        WaveInCaps in;
        for (unsigned d = 0; d < outputs; ++d) EXPECT_EQ(waveOutGetDevCaps(d, &out, sizeof(out)), MMSYSERR_NOERROR);
        for (unsigned d = 0; d < inputs; ++d) EXPECT_EQ(waveInGetDevCaps(d, &in, sizeof(in)), MMSYSERR_NOERROR);
    }
    // Each listing asks for two counts, one per direction, which makes 10 starts for 5 listings.
    // The capability calls in between must add none.
    EXPECT_EQ(testing_hooks::PortAudioScanCount() - before, 2 * Listings);
}

}  // namespace
}  // namespace velquor
