#include "core/dsp/PinkFilter.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "core/shared/SharedTypes.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {
namespace {

constexpr int kBank = 4;
constexpr int kOrder = 14;
constexpr int kN = 1 << kOrder;
constexpr int kRate = 48000;
const ComplexValue kSentinel{-5.5, 9.25};

class PinkFilter : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(bank().begin(), bank().begin() + kN + 3, ComplexValue{});
        bank()[0] = kSentinel;
        bank()[kN + 1] = kSentinel;
    }
    static DataBankArray& bank() { return DataBank[kBank]; }
    static double LevelDb(int k) { return 20 * std::log10(std::hypot(bank()[k].Re, bank()[k].Im)); }
    static double BinHz(int k) { return (k - 1) * static_cast<double>(kRate) / kN; }
};

TEST_F(PinkFilter, FallsThreeDecibelsPerOctave) {
    bank()[1] = {1.0, 0.0};  // impulse: the filtered signal's spectrum is the response
    ASSERT_TRUE(PinkFilterBank(kBank, kN, kOrder, kRate));
    ComplexFFT(bank(), kOrder);
    const double perOctave = 10 * std::log10(2.0);  // 3.0103 dB
    const int k100 = static_cast<int>(std::lround(100.0 / kRate * kN)) + 1;
    for (int k = k100; BinHz(k) <= 10000; ++k)
        ASSERT_NEAR(LevelDb(k) - LevelDb(k100), -perOctave * std::log2(BinHz(k) / BinHz(k100)), 1e-9) << BinHz(k);
    EXPECT_NEAR(LevelDb(1), 0.0, 1e-9);                                   // DC and up to 20 Hz: 0 dB
    EXPECT_NEAR(LevelDb(kN / 2 + 1), -10 * std::log10(1000.0), 1e-9);  // flat above 20 kHz: -30 dB
}

// A measured response is one period of 2^n - 1 samples, read from its peak
// by a transform of 2^n points. The filter's ringing has to follow the
// impulse for that reading to keep the slope: ringing before the impulse
// would wrap to the period's end, one sample away from where it belongs.
TEST_F(PinkFilter, AResponseReadFromItsPeakKeepsTheSlope) {
    bank()[1] = {1.0, 0.0};
    ASSERT_TRUE(PinkFilterBank(kBank, kN - 1, kOrder, kRate));
    double before = 0, total = 0;
    for (int i = 1; i < kN; ++i) {
        total += bank()[i].Re * bank()[i].Re;
        if (i > kN / 2) before += bank()[i].Re * bank()[i].Re;
    }
    EXPECT_LT(before, 1e-4 * total);
    ComplexFFT(bank(), kOrder);
    for (double hz : {100.0, 1000.0, 6400.0, 12800.0, 20000.0}) {
        const int k = static_cast<int>(std::lround(hz / kRate * kN)) + 1;
        EXPECT_NEAR(LevelDb(k), 10 * std::log10(20 / BinHz(k)), 0.1) << hz;
    }
}

TEST_F(PinkFilter, InverseUndoesIt) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> uniform(-1000.0, 1000.0);
    std::vector<double> signal(kN + 1);
    for (int i = 1; i <= kN; ++i) bank()[i] = {signal[i] = uniform(rng), 0.0};
    ASSERT_TRUE(PinkFilterBank(kBank, kN, kOrder, kRate));
    double change = 0;
    for (int i = 1; i <= kN; ++i) change = std::max(change, std::fabs(bank()[i].Re - signal[i]));
    EXPECT_GT(change, 100.0);  // it did filter
    ASSERT_TRUE(InversePinkFilterBank(kBank, kN, kOrder, kRate));
    for (int i = 1; i <= kN; ++i) {
        ASSERT_NEAR(bank()[i].Re, signal[i], 1e-9) << i;
        ASSERT_EQ(bank()[i].Im, 0.0) << i;
    }
    EXPECT_EQ(bank()[0].Re, kSentinel.Re);
    EXPECT_EQ(bank()[kN + 1].Re, kSentinel.Re);
}

TEST_F(PinkFilter, KeepsTheSignalLength) {
    const int length = 1000;
    for (int i = 1; i <= length; ++i) bank()[i] = {1.0, 0.0};
    ASSERT_TRUE(PinkFilterBank(kBank, length, kOrder, kRate));
    for (int i = length + 1; i <= kN; ++i) ASSERT_EQ(bank()[i].Re, 0.0) << i;
    EXPECT_EQ(bank()[kN + 1].Re, kSentinel.Re);
}

TEST_F(PinkFilter, RefusesBadArguments) {
    EXPECT_FALSE(PinkFilterBank(5, kN, kOrder, kRate));
    EXPECT_FALSE(PinkFilterBank(kBank, kN + 1, kOrder, kRate));
    EXPECT_FALSE(PinkFilterBank(kBank, 0, kOrder, kRate));
    EXPECT_FALSE(InversePinkFilterBank(kBank, kN, MaxFftOrder + 1, kRate));
    EXPECT_FALSE(InversePinkFilterBank(kBank, kN, kOrder, 0));
}

}  // namespace
}  // namespace velquor
