#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <gtest/gtest.h>

#include "core/signal/StimulusBuilder.h"
#include "platform/NumberFormat.h"
#include "tests/core/signal/StimulusFixture.h"

namespace velquor {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

class StimulusFiltersTest : public test::StimulusFixture {
protected:
    // A flat equalisation file: count complex values 1 + 0i.
    void WriteFlatEqFile(int count) {
        std::string payload;
        for (int k = 0; k < count; ++k) {
            const double pair[2] = {1.0, 0.0};
            payload.append(reinterpret_cast<const char*>(pair), sizeof pair);
        }
        OutputEqFile = (temp_ / "flat.spe").string();
        test::WriteWavFile(OutputEqFile, 1, 48000, 128, payload);
        OutputEqFileSelect = true;
    }
};

// H(f) = 1 / (1 + (f / 1000 Hz)^2): real, so without delay, but its impulse
// response spreads over some 30 samples on both sides of each instant.
double ZeroPhaseLowPass(double f) { return 1 / (1 + (f / 1000) * (f / 1000)); }

// The equalisation is circular over MLSLength, the recording's length per
// channel, which for the sines holds several periods: the looped period must
// come out as the steady equalised sine, 16384 x H(f) / 4 (multiply), with no
// transient where the period starts, as when the period is the whole
// recording. The file's MLSLength + 1 bins are the spectrum of MLSLength
// points also when the input is stereo and MLSOrder counts both channels.
TEST_F(StimulusFiltersTest, EqualisedSineStaysOneSteadySineOverItsLoop) {
    struct Case { int channels, frames; };  // frames per channel
    for (const Case c : {Case{1, 8192}, Case{1, 65536}, Case{2, 8192}, Case{2, 32768}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames");
        SetSignal(22, 16);
        EnabCustomSignFr1 = true;
        PcmInChannels = c.channels;
        PcmInBytesInBuffer = 2 * c.channels * c.frames;
        MLSOrder = static_cast<int>(std::lround(std::log2(c.channels * c.frames)));  // as prepared for types 20..22
        MLSLength = c.frames;
        std::string payload;
        for (int k = 0; k <= c.frames; ++k) {
            const double pair[2] = {ZeroPhaseLowPass(48000.0 * std::min(k, c.frames - k) / c.frames), 0.0};
            payload.append(reinterpret_cast<const char*>(pair), sizeof pair);
        }
        OutputEqFile = (temp_ / "lowpass.spe").string();
        test::WriteWavFile(OutputEqFile, 1, 48000, 128, payload);
        OutputEqFileSelect = true;
        OutputEqFileOp = 0;
        OutputEqFileNormalization = false;
        BuildOutputSignal();
        const int p = Period();
        ASSERT_EQ(p, 8192);
        const double f = 85 * 48000.0 / 4096;  // 1000 Hz on the 4096-point grid
        const long double amplitude = 16384 * ZeroPhaseLowPass(f) / 4;
        long double worst = 0;
        for (int i = 0; i < p; ++i)
            worst = std::max(worst, std::fabs(Sample(i) - amplitude * std::sin(2 * Pi * f * i / 48000)));
        EXPECT_LT(worst, 1.5);
        EXPECT_TRUE(ShownTexts().empty());
    }
}

TEST_F(StimulusFiltersTest, FlatEqualisationScalesEverySampleOfThePeriod) {
    SetSignal(20, 12);  // the sweep: its first sample is a marker, not a zero
    BuildOutputSignal();
    const auto base = Samples();

    WriteFlatEqFile(4097);
    OutputEqFileNormalization = false;
    struct Case { int operation; long double factor; };
    for (const Case c : {Case{1, 0.5L}, Case{0, 0.25L}}) {  // divide by 2B, multiply by B / 4
        OutputEqFileOp = c.operation;
        BuildOutputSignal();
        const auto x = Samples();
        ASSERT_EQ(x.size(), base.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(x[i], base[i] * c.factor, 1.0) << c.operation << " " << i;
    }
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(StimulusFiltersTest, NormalisedEqualisationFillsANarrowFormatWithoutWrapping) {
    SetOutput(1, 8);
    SetSignal(20, 12);
    WriteFlatEqFile(4097);
    BuildOutputSignal();
    const auto x = Samples();
    EXPECT_EQ(*std::max_element(x.begin(), x.end()), 127);
    EXPECT_EQ(x.front(), 127);  // the positive marker keeps its sign
    EXPECT_LT(x.back(), -120);
}

// A causal pink filter keeps the sine's level on the slope and delays it by
// about the eighth of a period that a -3 dB per octave slope implies (-45
// degrees); a zero-phase filter would not delay it at all. The looped period
// stays one steady sine also where the recording, and with it MLSLength, is
// longer than the period (a long or a stereo recording): nothing but the
// rounding is left beside the sine, no transient at the start of the period.
TEST_F(StimulusFiltersTest, PinkFilterFollowsItsSlopeWithTheLagOfACausalFilter) {
    struct Case { int channels, frames, mlsOrder; };
    for (const Case c : {Case{1, 4096, 12}, Case{1, 65536, 16}, Case{2, 4096, 13}, Case{2, 32768, 16}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames");
        SetSignal(21, 12);
        PcmInChannels = c.channels;
        PcmInBytesInBuffer = 2 * c.channels * c.frames;
        MLSOrder = c.mlsOrder;  // as prepared for types 20..22: from the recording
        MLSLength = c.frames;
        OutPinkWeight = true;
        BuildOutputSignal();
        const int p = Period();
        ASSERT_EQ(p, std::min(c.frames, 8192));
        const long double f = 48000.0L * Round(1000 / (48000.0L / 4096)) / 4096;  // 996.09375 Hz
        long double inPhase = 0, quadrature = 0;
        for (int i = 0; i < p; ++i) {
            inPhase += Sample(i) * std::sin(2 * Pi * f * i / 48000);
            quadrature += Sample(i) * std::cos(2 * Pi * f * i / 48000);
        }
        const long double amplitude = 2 * std::hypot(inPhase, quadrature) / p;
        EXPECT_NEAR(amplitude, 16384 * std::sqrt(20 / f), 0.5);  // -3 dB per octave above 20 Hz
        const long double phase = std::atan2(quadrature, inPhase);
        EXPECT_GT(phase * 180 / Pi, -50);
        EXPECT_LT(phase * 180 / Pi, -40);
        long double worst = 0;
        for (int i = 0; i < p; ++i)
            worst = std::max(worst, std::fabs(Sample(i) - amplitude * std::sin(2 * Pi * f * i / 48000 + phase)));
        EXPECT_LT(worst, 1.5);
    }
}

}  // namespace
}  // namespace velquor
