#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "core/signal/PrelithBinding.h"
#include "core/signal/StimulusBuilder.h"
#include "platform/NumberFormat.h"
#include "tests/core/signal/StimulusFixture.h"

namespace velquor {
namespace {

using test::StimulusFixture;
constexpr long double Pi = std::numbers::pi_v<long double>;

struct FormatCase {
    int channels, bits;
    std::int64_t halfScale;  // peak at 50 %: half the full scale, halves rounded to even
    std::vector<std::uint8_t> positive, negative;  // bytes of +peak and -peak
};

class StimulusFormatTest : public StimulusFixture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(StimulusFormatTest, MlsPeriodHasTheFormatsLayoutAndLevel) {
    const FormatCase c = GetParam();
    SetOutput(c.channels, c.bits);
    SetSignal(0, 10);
    SetMlsSequence(10);
    BuildOutputSignal();

    const int frame = c.channels * c.bits / 8;
    ASSERT_EQ(SignalBytes, frame * 1023);
    EXPECT_EQ(Settings().ReadInteger("PCM_OUT", "Bytes in Buffer", 0), SignalBytes);
    for (int i = 0; i < 1023; ++i) {
        const std::int64_t expected = MLSSequence[i + 1] == -1 ? c.halfScale : -c.halfScale;
        ASSERT_EQ(Sample(i, 0), expected) << i;
        if (c.channels == 2) {
            ASSERT_EQ(Sample(i, 1), expected) << i;
        }
    }
    // Raw bytes of the first positive and the first negative frame.
    const auto firstWith = [](int polarity) {
        int i = 0;
        while (MLSSequence[i + 1] != polarity) ++i;
        return i;
    };
    for (const auto& [index, bytes] : {std::pair{firstWith(-1), c.positive}, std::pair{firstWith(1), c.negative}}) {
        for (int ch = 0; ch < c.channels; ++ch)
            for (std::size_t b = 0; b < bytes.size(); ++b)
                EXPECT_EQ(SignalBuffer[index * frame + ch * bytes.size() + b], bytes[b]) << index << " " << b;
    }
    // Nothing written past the period, nothing stale left there.
    for (int b = SignalBytes; b < SignalBytes + 8; ++b) EXPECT_EQ(SignalBuffer[b], 0) << b;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, StimulusFormatTest,
    ::testing::Values(FormatCase{1, 8, 64, {0xC0}, {0x40}}, FormatCase{2, 8, 64, {0xC0}, {0x40}},
                      FormatCase{1, 16, 16384, {0x00, 0x40}, {0x00, 0xC0}},
                      FormatCase{2, 16, 16384, {0x00, 0x40}, {0x00, 0xC0}},
                      FormatCase{1, 24, 4194304, {0x00, 0x00, 0x40}, {0x00, 0x00, 0xC0}},
                      FormatCase{2, 24, 4194304, {0x00, 0x00, 0x40}, {0x00, 0x00, 0xC0}},
                      FormatCase{1, 32, 1073741824, {0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0xC0}},
                      FormatCase{2, 32, 1073741824, {0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0xC0}}));

struct LevelCase {
    int bits, level;
    std::int64_t peak;
};

class StimulusLevelTest : public StimulusFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StimulusLevelTest, PeakIsTheLevelsShareOfFullScale) {
    const LevelCase c = GetParam();
    SetOutput(1, c.bits);
    SetSignal(0, 10);
    SetMlsSequence(10);
    MLSLevel = c.level;
    BuildOutputSignal();
    const auto samples = Samples();
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), c.peak);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -c.peak);
}

INSTANTIATE_TEST_SUITE_P(Levels, StimulusLevelTest,
                         ::testing::Values(LevelCase{8, 100, 127}, LevelCase{16, 100, 32767},
                                           LevelCase{24, 100, 8388607}, LevelCase{32, 100, 2147483647},
                                           LevelCase{32, 10, 214748365}, LevelCase{16, 1, 328},
                                           LevelCase{16, 0, 0}, LevelCase{16, 250, 32767}));

TEST_F(StimulusFixture, SnappedSineFallsInOneFftBin) {
    SetSignal(21, 12);  // period 4096 at 48000 Hz with a 4096-point FFT: bins of 11.71875 Hz
    BuildOutputSignal();
    ASSERT_EQ(Period(), 4096);
    const auto x = Samples();
    for (int i : {1, 7, 100, 4095}) {
        const long double expected = 16384 * std::sin(2 * Pi * 996.09375L * i / 48000);
        EXPECT_EQ(x[i], Round(expected)) << i;
    }
    std::vector<long double> magnitude(2049);
    for (int k = 0; k <= 2048; ++k) {
        std::complex<long double> sum = 0;
        for (int n = 0; n < 4096; ++n) sum += static_cast<long double>(x[n]) * std::polar(1.0L, -2 * Pi * k * n / 4096);
        magnitude[k] = std::abs(sum);
    }
    const auto peak = std::max_element(magnitude.begin(), magnitude.end()) - magnitude.begin();
    EXPECT_EQ(peak, 85);  // 996.09375 Hz = 85 bins
    // Rounding to integers leaves a noise floor far below a leaking bin (which would be ~1 % of the peak).
    for (int k = 0; k <= 2048; ++k)
        if (k != 85) {
            EXPECT_LT(magnitude[k], magnitude[85] * 1e-5L) << k;
        }
}

// A file load writes its rate (and a WAV file its channels) to PCM_OUT without a
// build: the signal is built again for that format before the output opens, and
// only then.
TEST_F(StimulusFixture, ChangedOutputFormatBuildsTheSignalAgain) {
    SetSignal(21, 12);
    BuildOutputSignal();
    SignalBuffer[2] = 0x55;  // marks the period as it stands
    RebuildOutputSignalIfFormatChanged();
    EXPECT_EQ(SignalBuffer[2], 0x55);

    SetOutput(2, 16, 44100);
    RebuildOutputSignalIfFormatChanged();
    ASSERT_EQ(Period(), 4096);
    // 1000 Hz on the 44100 Hz grid of 4096 points: bin 93, 1001.29 Hz, in both channels.
    for (int i : {1, 7, 100, 4095}) {
        const long double expected = 16384 * std::sin(2 * Pi * 93 * i / 4096.0L);
        EXPECT_EQ(Sample(i, 0), Round(expected)) << i;
        EXPECT_EQ(Sample(i, 1), Round(expected)) << i;
    }
}

TEST_F(StimulusFixture, SweepKeepsBothMarkersIntact) {
    SetSignal(20, 12);
    BuildOutputSignal();
    const int p = Period();
    ASSERT_EQ(p, 4096);
    const auto x = Samples();
    for (int i = 0; i <= 25; ++i) EXPECT_EQ(x[i], 31130) << i;  // round(1.9 x 16384)
    for (int i = 26; i <= 50; ++i) EXPECT_EQ(x[i], 0) << i;
    for (int i = p - 50; i <= p - 26; ++i) EXPECT_EQ(x[i], 0) << i;
    for (int i = p - 25; i < p; ++i) EXPECT_EQ(x[i], -31130) << i;
    for (int i : {51, 1000, 4000})
        EXPECT_EQ(x[i], Round(16384 * std::sin(2.0L * i * (i + 1000) / 44100))) << i;
}

TEST_F(StimulusFixture, LoudSweepMarkersSaturateInsteadOfWrapping) {
    MLSLevel = 100;
    for (int bits : {8, 16, 24, 32}) {
        SetOutput(2, bits);
        SetSignal(20, 12);
        BuildOutputSignal();
        const std::int64_t full = (std::int64_t{1} << (bits - 1)) - 1;
        EXPECT_EQ(Sample(0, 0), full) << bits;
        EXPECT_EQ(Sample(0, 1), full) << bits;
        EXPECT_EQ(Sample(Period() - 1, 1), -full - 1) << bits;
    }
}

TEST_F(StimulusFixture, StartOffsetRotatesThePeriod) {
    SetSignal(20, 12);
    BuildOutputSignal();
    const auto base = Samples();
    const int p = static_cast<int>(base.size());
    struct Case { int wrap; bool manual; int shift; };
    for (const Case c : {Case{7, true, 7}, Case{-7, true, p - 7}, Case{3 * p + 7, true, 7}, Case{-3 * p - 7, true, p - 7},
                         Case{7, false, 0}}) {
        Wrap = c.wrap;
        LatencyTimeCalibManual = c.manual;
        BuildOutputSignal();
        const auto x = Samples();
        for (int i = 0; i < p; ++i) ASSERT_EQ(x[(i + c.shift) % p], base[i]) << c.wrap << " " << i;
    }
}

TEST_F(StimulusFixture, MlsPolarityAndOffsetWriteEachSampleOnce) {
    SetSignal(0, 10);
    SetMlsSequence(10);
    InvertMLSpol = true;
    Wrap = 5;
    BuildOutputSignal();
    for (int i = 0; i < 1023; ++i)
        ASSERT_EQ(Sample((i + 5) % 1023), MLSSequence[i + 1] == -1 ? -16384 : 16384) << i;
}

TEST_F(StimulusFixture, CustomSinesAddWithTheirLevels) {
    SetSignal(22, 12);
    EnabCustomSignFr1 = EnabCustomSignFr3 = true;
    PercCustomSignFr3 = 50;
    BuildOutputSignal();
    const long double f1 = 996.09375L, f3 = 1621 * 11.71875L;  // 19000 Hz snapped
    for (int i : {0, 3, 50, 2222}) {
        const long double v = std::sin(2 * Pi * f1 * i / 48000) * 8192 + std::sin(2 * Pi * f3 * i / 48000) * 0.5L * 8192;
        EXPECT_EQ(Sample(i), Round(v)) << i;
    }
}

TEST_F(StimulusFixture, CustomSquareIsSilentInTheSecondHalf) {
    SetSignal(22, 14);
    AddedSignalSamples = 0;
    EnabCustomSignFr5 = true;
    BuildOutputSignal();
    const int p = Period();
    ASSERT_EQ(p, 16383);
    const auto x = Samples();
    std::set<std::int64_t> firstHalf(x.begin(), x.begin() + p / 2 + 1);
    EXPECT_EQ(firstHalf, (std::set<std::int64_t>{-16384, 16384}));
    for (int i = p / 2 + 1; i < p; ++i) ASSERT_EQ(x[i], 0) << i;
    // The first level change comes after H = P div round(2 f P / rate) samples.
    const long double f = 85 * 11.71875L;
    const int h = p / static_cast<int>(Round(2 * f * p / 48000));
    for (int i = 0; i < h; ++i) ASSERT_EQ(x[i], 16384) << i;
    EXPECT_EQ(x[h], -16384);
}

TEST_F(StimulusFixture, SquareOrRampSnappedToZeroHertzIsLeftOut) {
    SetSignal(22, 12);
    CustomSignFr5 = 1;  // nearest bin is 0 Hz
    for (bool square : {true, false}) {
        EnabCustomSignFr5 = square;
        EnabCustomSignFr6 = !square;
        BuildOutputSignal();
        const auto x = Samples();
        EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](std::int64_t v) { return v == 0; })) << square;
    }
}

TEST_F(StimulusFixture, RampDoublesItsAmplitudeStepByStep) {
    SetSignal(22, 14);
    AddedSignalSamples = 0;
    CustomSignFr5 = 100;  // 105.47 Hz: a step every round(2 pi f T / 5) = 45 samples
    EnabCustomSignFr6 = true;
    BuildOutputSignal();
    const auto x = Samples();
    std::vector<std::int64_t> levels;  // magnitudes in order of appearance
    for (std::int64_t v : x)
        if (levels.empty() || std::llabs(v) != levels.back()) levels.push_back(std::llabs(v));
    std::vector<std::int64_t> expected = {0};
    for (int k = 1; k <= 15; ++k) expected.push_back((std::int64_t{1} << k) - 1);
    expected.push_back(0);
    expected.push_back(1);
    ASSERT_GE(levels.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), levels.begin()));
    // The first step comes after 45 samples; the sign follows the ramp frequency's sine.
    EXPECT_EQ(x[43], 0);
    EXPECT_EQ(x[44], 1);
    EXPECT_EQ(x[300], -63);
}

// The ramp's sign is that of sin(2 pi f i / rate) with f = k rate / n on the
// grid of n = 4096 bins: exactly sin(2 pi k i / n), >= 0 (so +Q) where
// k i mod n lies in 0..n/2, zeros included. At 24000 Hz (k = 2048) every
// sample sits on a zero of the sine.
TEST_F(StimulusFixture, RampSignFollowsTheExactSineAlsoOnItsZeros) {
    for (const int k : {9, 2048, 341}) {  // 105.47, 24000 and 3996.09 Hz
        SetSignal(22, 14);
        AddedSignalSamples = 0;
        CustomSignFr5 = static_cast<int>(k * 11.71875);
        EnabCustomSignFr6 = true;
        BuildOutputSignal();
        const auto x = Samples();
        int wrong = 0, zeros = 0;
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(x.size()); ++i) {
            const std::int64_t phase = k * i % 4096;
            zeros += phase == 0 || phase == 2048;
            const bool positive = 2 * phase <= 4096;
            if (x[i] != 0 && (x[i] > 0) != positive) ++wrong;
        }
        EXPECT_GT(zeros, 1) << k;
        EXPECT_EQ(wrong, 0) << k;
    }
}

TEST_F(StimulusFixture, CustomSignalWithNothingChosenIsSilence) {
    SetSignal(22, 12);
    BuildOutputSignal();
    const auto x = Samples();
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](std::int64_t v) { return v == 0; }));
}

TEST_F(StimulusFixture, LongestPeriodStaysInsideTheSignalBuffer) {
    SetOutput(2, 32);
    SetSignal(19, 18);
    SetMlsSequence(18);
    for (int added : {0, 1, 50}) {
        AddedSignalSamples = added;
        BuildOutputSignal();
        EXPECT_EQ(SignalBytes, 8 * std::min((1 << 18) - 1 + added, 1 << 18)) << added;
        EXPECT_EQ(Sample((1 << 18) - 2, 1), MLSSequence[(1 << 18) - 1] == -1 ? 1073741824 : -1073741824);
    }
}

TEST_F(StimulusFixture, UnsupportedOutputFormatBuildsNothing) {
    SetOutput(1, 12);
    BuildOutputSignal();
    EXPECT_EQ(SignalBytes, 0);
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_NE(ShownTexts()[0].find("OUTPUT format not supported"), std::string::npos);
    EXPECT_EQ(Settings().ReadInteger("PCM_OUT", "Bytes in Buffer", 0), 8190);
}

}  // namespace
}  // namespace velquor
