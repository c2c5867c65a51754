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
// degrees); a zero-phase filter would not delay it at all.
TEST_F(StimulusFiltersTest, PinkFilterFollowsItsSlopeWithTheLagOfACausalFilter) {
    SetSignal(21, 12);
    OutPinkWeight = true;
    BuildOutputSignal();
    const long double f = 996.09375L;
    long double inPhase = 0, quadrature = 0;
    for (int i = 0; i < Period(); ++i) {
        inPhase += Sample(i) * std::sin(2 * Pi * f * i / 48000);
        quadrature += Sample(i) * std::cos(2 * Pi * f * i / 48000);
    }
    const long double amplitude = 2 * std::hypot(inPhase, quadrature) / Period();
    EXPECT_NEAR(amplitude, 16384 * std::sqrt(20 / f), 0.5);  // -3 dB per octave above 20 Hz
    const long double degrees = std::atan2(quadrature, inPhase) * 180 / Pi;
    EXPECT_GT(degrees, -50);
    EXPECT_LT(degrees, -40);
}

}  // namespace
}  // namespace velquor
