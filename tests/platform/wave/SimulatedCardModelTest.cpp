// What the simulated card records through its device-under-test models, on
// the fast clock.

#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"
#include "tests/platform/wave/WaveTestSupport.h"

namespace velquor {
namespace {

using test::PcmFormat;

// Sends known samples through the simulated card and compares what comes back with values worked
// out in the test. Most of the work is in RecordThrough: it sets up the card, opens device 0 for
// output and input, plays the samples once, waits for a single record buffer to fill and decodes
// it to integers at the scale of the recording's bit width. The card's clock, configuration,
// faults and device models are static state of SimulatedCard, shared by the tests. RecordThrough
// sets the first three before it opens anything but leaves the models alone, so a test that
// installs models has to remove them again.
std::vector<char> Encode16(const std::vector<std::int16_t>& samples) {
    std::vector<char> bytes(2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = char(samples[i] & 0xFF);
        bytes[2 * i + 1] = char((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

// Puts the little-endian bytes at the top of a 32-bit word, then shifts back down so that the sign
// bit fills the upper part. With 16 bits, the bytes 18 FC (hex) go to shifts 16 and 24, giving
// FC180000, and the shift right by 16 yields -1000. The same code serves 24 bits with shifts 8, 16
// and 24.
std::vector<std::int32_t> Decode(const std::vector<char>& bytes, int bits) {
    const int s = bits / 8;
    std::vector<std::int32_t> out(bytes.size() / s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t v = 0;
        for (int b = 0; b < s; ++b) v |= std::uint32_t(std::uint8_t(bytes[i * s + b])) << (8 * (4 - s + b));
        out[i] = static_cast<std::int32_t>(v) >> (8 * (4 - s));
    }
    return out;
}

// Plays `played` once (16-bit) and records `frames` frames in the input
// format; returns the recorded samples, channels interleaved.
std::vector<std::int32_t> RecordThrough(const SimulatedCardConfig& config, int outChannels,
                                        const std::vector<std::int16_t>& played, int inChannels, int inBits,
                                        int frames, SimulatedClock clock = SimulatedClock::Fast) {
    test::EnsureCoreApplication();
    // Static settings survive from the test before, so they are replaced here while no device is
    // open. Models set with UseDeviceModels stay in force.
    SimulatedCard::ClearFaults();
    SimulatedCard::SetClock(clock);
    SimulatedCard::Configure(config);
    test::RecordingWindow window;
    const WaveFormat outFormat = PcmFormat(outChannels, 48000, 16);
    const WaveFormat inFormat = PcmFormat(inChannels, 48000, inBits);
    HWaveOut out = NoWaveHandle;
    HWaveIn in = NoWaveHandle;
    EXPECT_EQ(waveOutOpen(&out, 0, &outFormat, window.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInOpen(&in, 0, &inFormat, window.handle(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::vector<char> playBytes = Encode16(played);
    // One buffer holds the whole recording, so its done flag alone tells that all frames have
    // arrived.
    std::vector<char> recordBytes(static_cast<std::size_t>(frames) * inFormat.BlockAlign);
    WaveHeader play, record;
    play.Data = playBytes.data();
    play.BufferLength = static_cast<std::uint32_t>(playBytes.size());
    record.Data = recordBytes.data();
    record.BufferLength = static_cast<std::uint32_t>(recordBytes.size());
    // The tests count the latency from the first played sample, so the input starts last, when the
    // record buffer and the output are both queued.
    waveInPrepareHeader(in, &record, sizeof(WaveHeader));
    waveInAddBuffer(in, &record, sizeof(WaveHeader));
    waveOutPrepareHeader(out, &play, sizeof(WaveHeader));
    waveOutWrite(out, &play, sizeof(WaveHeader));
    waveInStart(in);
    // Polls the header's flag, as posted messages are not delivered until the end of this
    // function. The deadline turns a card that never finishes into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(WaveHeaderFlags(record) & WHDR_DONE) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(WaveHeaderFlags(record) & WHDR_DONE) << "the recording did not finish in time";
    // Reset hands back buffers that are still queued, for instance after a timeout. Without it,
    // unprepare and close would be refused with WAVERR_STILLPLAYING while the headers and their
    // data are locals about to go away.
    waveOutReset(out);
    waveInReset(in);
    waveOutUnprepareHeader(out, &play, sizeof(WaveHeader));
    waveInUnprepareHeader(in, &record, sizeof(WaveHeader));
    waveOutClose(out);
    waveInClose(in);
    // Delivers the completions while the local window still exists to receive them.
    ProcessPostedMessages();
    return Decode(recordBytes, inBits);
}

// A fixed seed makes each call return the same pseudo-random sequence, a longer one starting with
// the shorter. The upper 16 bits of the state, less 32768, are halved to stay within
// -16384..16383, so a gain of 1 cannot clip. The first state has 1337 in its upper bits: 1337 -
// 32768 = -31431, halved towards zero to -15715.
std::vector<std::int16_t> TestSignal(int n) {
    std::vector<std::int16_t> x(n);
    std::uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        x[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(state >> 16) - 32768);
        x[i] = static_cast<std::int16_t>(x[i] / 2);
    }
    return x;
}

// With the noise off, recordings can be compared with exact values.
SimulatedCardConfig Quiet(const char* model) {
    SimulatedCardConfig c;
    c.Model = model;
    c.NoiseLevel = NoiseOffLevel;
    return c;
}

// One parameter set; latency is in frames, and rightGain multiplies gain on the second input
// channel, so it has no effect when inChannels is 1.
struct LoopbackCase {
    double gain;
    int latency;
    int inChannels;
    double rightGain;
};

class LoopbackRecording : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(LoopbackRecording, ReturnsThePlayedSamplesDelayedAndScaled) {
    const LoopbackCase c = GetParam();
    SimulatedCardConfig config = Quiet("Loopback");
    config.Gain = c.gain;
    config.Latency = c.latency;
    config.RightGain = c.rightGain;
    const auto played = TestSignal(3000);
    // Long enough for the 3000 played samples, the longest latency of 480 frames and some silence
    // after them.
    const int frames = 3500;
    const auto recorded = RecordThrough(config, 1, played, c.inChannels, 16, frames);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(frames * c.inChannels));
    for (int n = 0; n < frames; ++n) {
        // With a latency of 37, frame 36 gives k = -1 and must be silent, frame 37 holds
        // played[0], and frame 3037 is past the end and silent again.
        const int k = n - c.latency;
        const double x = k >= 0 && k < 3000 ? played[k] : 0.0;
        for (int ch = 0; ch < c.inChannels; ++ch) {
            // Under the default rounding mode nearbyint takes halves to the even neighbour: 5 *
            // 0.5 = 2.5 is expected as 2. The card has to round the same way for the exact
            // comparison to hold.
            const double expected = std::nearbyint(x * c.gain * (ch == 1 ? c.rightGain : 1.0));
            ASSERT_EQ(recorded[n * c.inChannels + ch], expected) << "frame " << n << " channel " << ch;
        }
    }
}

// The third case sends one output channel to two inputs: a played 1000 is expected 480 frames
// later as -250 on the left and -125 on the right.
INSTANTIATE_TEST_SUITE_P(Cases, LoopbackRecording,
                         ::testing::Values(LoopbackCase{1.0, 0, 1, 1.0}, LoopbackCase{0.5, 37, 1, 1.0},
                                           LoopbackCase{-0.25, 480, 2, 0.5}, LoopbackCase{1.0, 3, 2, 1.0}));

TEST(SimulatedCard, StereoInputsFollowTheirOwnOutputChannel) {
    SimulatedCardConfig config = Quiet("Loopback");
    config.RightGain = 0.5;
    std::vector<std::int16_t> played;  // left a ramp, right a constant
    for (int i = 0; i < 500; ++i) {
        // The ramp ends at 499 * 50 = 24950, below full scale, so no sample clips.
        played.push_back(static_cast<std::int16_t>(i * 50));
        played.push_back(-1000);
    }
    const auto recorded = RecordThrough(config, 2, played, 2, 16, 500);
    for (int n = 0; n < 500; ++n) {
        ASSERT_EQ(recorded[2 * n], n * 50) << n;
        ASSERT_EQ(recorded[2 * n + 1], -500) << n;
    }
}

TEST(SimulatedCard, LoudspeakerRecordsItsImpulseResponseConvolvedWithTheInput) {
    SimulatedCardConfig config = Quiet("Loudspeaker");
    config.Latency = 11;
    config.ReflectionDelay = 100;
    config.Reflection = 0.4;
    config.Gain = 0.7;
    const int n = 4000;
    const auto played = TestSignal(n);
    // Signal, recording and impulse response share the length n, because recorded sample i depends
    // on h[0] to h[i].
    const auto recorded = RecordThrough(config, 1, played, 1, 24, n);
    const auto h = SimulatedModelImpulseResponse(config, 48000, n);

    // The response starts at the latency; the reflection adds the direct
    // response, scaled, from latency + reflection delay on.
    SimulatedCardConfig direct = config;
    direct.Reflection = 0.0;
    const auto d = SimulatedModelImpulseResponse(direct, 48000, n);
    for (int k = 0; k < 11; ++k) EXPECT_EQ(h[k], 0.0) << k;
    EXPECT_NE(h[11], 0.0);
    // The reflection first arrives at 11 + 100 = 111; before that the two responses must be
    // identical, not just close.
    for (int k = 0; k < 111; ++k) ASSERT_EQ(h[k], d[k]) << k;
    for (int k = 111; k < 300; ++k) ASSERT_NEAR(h[k], d[k] + 0.4 * d[k - 100], 1e-12) << k;
    // The sum of an impulse response is its gain at 0 Hz. The response is cut off after n samples,
    // hence a tolerance instead of zero.
    double dc = 0.0;
    for (double v : h) dc += v;
    EXPECT_NEAR(dc, 0.0, 0.02) << "the high-pass removes DC";

    // 24-bit quantisation and the float path leave at most one step.
    for (int i = 0; i < n; ++i) {
        double y = 0.0;
        // Direct convolution on samples scaled to 1.0 at full scale; the comparison below
        // multiplies by 2^23 to count in 24-bit steps.
        for (int k = 0; k <= i; ++k) y += h[k] * played[i - k] / 32768.0;
        ASSERT_NEAR(recorded[i], y * 8388608.0, 1.01) << "sample " << i;
    }
}

// A model from a layer above: channel c scales by -(c + 1).
class Scaling : public DeviceUnderTest {
public:
    explicit Scaling(double factor) : factor_(factor) {}
    // The input is read at every stride-th value while the output is written without gaps: with a
    // stride of 2, in[0], in[2] and in[4] become out[0], out[1] and out[2].
    void process(const float* in, std::size_t stride, double* out, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) out[i] = factor_ * in[i * stride];
    }

private:
    double factor_;
};

TEST(SimulatedCard, ModelsFromAboveReplaceTheConfiguredOneAndCanRefuseTheOpen) {
    // Channel 0 gets the factor -0.25 and channel 1 gets -0.5, so 4000 comes back as -1000 and
    // -2000. The configured loopback would have returned it unchanged.
    SimulatedCard::UseDeviceModels(
        [](int channel, int) { return std::make_unique<Scaling>(-(channel + 1) / 4.0); });
    const std::vector<std::int16_t> played = {4000, -800, 12};
    EXPECT_EQ(RecordThrough(Quiet("Loopback"), 1, played, 2, 16, 3),
              (std::vector<std::int32_t>{-1000, -2000, 200, 400, -3, -6}));

    // A factory that returns no model makes the open fail, and the handle must still be
    // NoWaveHandle afterwards.
    SimulatedCard::UseDeviceModels([](int, int) { return std::unique_ptr<DeviceUnderTest>(); });
    test::EnsureCoreApplication();
    test::RecordingWindow window;
    const WaveFormat format = PcmFormat(1, 48000, 16);
    HWaveIn in = NoWaveHandle;
    EXPECT_EQ(waveInOpen(&in, 0, &format, window.handle(), 0, CALLBACK_WINDOW), MMSYSERR_ERROR);
    EXPECT_EQ(in, NoWaveHandle);

    // An empty function brings the configured model back. Left out, the refusing factory would
    // make later opens in this process fail.
    SimulatedCard::UseDeviceModels({});
    EXPECT_EQ(RecordThrough(Quiet("Loopback"), 1, played, 1, 16, 3), (std::vector<std::int32_t>{4000, -800, 12}));
}

TEST(SimulatedCard, ClipsAtFullScale) {
    SimulatedCardConfig config = Quiet("Loopback");
    config.Gain = 4.0;
    // Times 4, 20000 would be 80000 and is held at 32767. 8191 gives 32764 and -8192 gives exactly
    // -32768, so both just fit.
    const std::vector<std::int16_t> played = {20000, -20000, 1000, 8191, -8192};
    const auto recorded = RecordThrough(config, 1, played, 1, 16, 5);
    EXPECT_EQ(recorded, (std::vector<std::int32_t>{32767, -32768, 4000, 32764, -32768}));
}

TEST(SimulatedCard, NoiseHasTheSetLevel) {
    SimulatedCardConfig config;
    config.NoiseLevel = -40.0;
    // Nothing is played, so the recording is noise alone. -40 dB relative to full scale is a
    // factor of 0.01, an RMS of about 328 steps.
    const auto recorded = RecordThrough(config, 1, {}, 1, 16, 48000);
    double sum = 0.0;
    for (auto v : recorded) sum += double(v) * v;
    const double rms = std::sqrt(sum / recorded.size()) / 32768.0;
    EXPECT_NEAR(20.0 * std::log10(rms), -40.0, 0.5);
}

// Each open goes on with the noise sequence: two recordings of silence are
// uncorrelated, so averaging passes of reopened runs lowers the noise.
TEST(SimulatedCard, NoiseOfTheNextOpenIsNotARepeat) {
    SimulatedCardConfig config;
    config.NoiseLevel = -40.0;
    const auto first = RecordThrough(config, 1, {}, 1, 16, 8192);
    const auto second = RecordThrough(config, 1, {}, 1, 16, 8192);
    ASSERT_EQ(first.size(), second.size());
    // If the second open repeated the first sequence, cross would equal power and the ratio would
    // be 1.
    double cross = 0.0, power = 0.0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        cross += double(first[i]) * second[i];
        power += double(first[i]) * first[i];
    }
    // Guards the division below and rules out two silent recordings passing as uncorrelated.
    ASSERT_GT(power, 0.0);
    EXPECT_LT(std::fabs(cross / power), 0.05);  // about 1/sqrt(8192) for independent noise
}

TEST(SimulatedCard, RealTimeClockKeepsToTheSampleRate) {
    const auto start = std::chrono::steady_clock::now();
    const auto recorded = RecordThrough(Quiet("Loopback"), 1, TestSignal(100), 1, 16, 4800, SimulatedClock::RealTime);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 4800 frames at 48000 per second last 0.1 s; the bound allows 5 ms less. There is no upper
    // bound, since a busy machine may take longer.
    EXPECT_GE(seconds, 0.095) << "a tenth of a second of audio cannot arrive sooner";
    EXPECT_EQ(recorded.size(), 4800u);
}

}  // namespace
}  // namespace velquor
