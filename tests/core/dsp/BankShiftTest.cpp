/*
 * Checks the two bank shifts, one applied to a spectrum and one to time samples, on a single bank
 * of the global DataBank. Banks count from 1: sample n and bin k sit in elements n + 1 and k + 1.
 * The phase shift is compared with transforming an already rotated signal, the time shift with
 * impulses and a cosine whose shifted form is known.
 */
#include "core/dsp/BankShift.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "core/shared/SharedTypes.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {
namespace {

constexpr int kBank = 4;
constexpr int kOrder = 8;
constexpr int kN = 1 << kOrder;

class BankShift : public ::testing::Test {
protected:
    // The bank is global and outlives each test, so it is cleared from element 0 to 258, a little
    // past the 256 in use.
    void SetUp() override { std::fill(bank().begin(), bank().begin() + kN + 3, ComplexValue{}); }
    static DataBankArray& bank() { return DataBank[kBank]; }
    static void FillRandomReal(unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        for (int i = 1; i <= kN; ++i) bank()[i] = {uniform(rng), 0.0};
    }
};

TEST_F(BankShift, ZeroShiftOnlyMirrorsTheLowerHalf) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    // Random imaginary parts leave the upper half unrelated to the lower, so the conjugates found
    // afterwards (element 256 from element 2) must come from the call.
    for (int i = 1; i <= kN; ++i) bank()[i] = {uniform(rng), uniform(rng)};  // not a real signal's spectrum
    const ComplexValue lower = bank()[10];
    ASSERT_TRUE(PhaseShiftBank(kBank, kOrder, 0));
    EXPECT_EQ(bank()[10].Re, lower.Re);
    EXPECT_EQ(bank()[10].Im, lower.Im);
    for (int k = 1; k < kN / 2; ++k) {
        EXPECT_EQ(bank()[kN - k + 1].Re, bank()[k + 1].Re) << k;
        EXPECT_EQ(bank()[kN - k + 1].Im, -bank()[k + 1].Im) << k;
    }
}

TEST_F(BankShift, PhaseShiftIsACircularDelay) {
    FillRandomReal(5);
    ComplexValue delayed[kN + 1];
    const int shift = 37;
    // The delay wraps: sample 250 goes to (250 + 37) % 256 = 31, element 32.
    for (int n = 0; n < kN; ++n) delayed[(n + shift) % kN + 1] = bank()[n + 1];
    ComplexFFT(bank(), kOrder);
    ASSERT_TRUE(PhaseShiftBank(kBank, kOrder, shift));
    ComplexFFT(delayed, kOrder);
    for (int k = 1; k <= kN; ++k) {
        EXPECT_NEAR(bank()[k].Re, delayed[k].Re, 1e-12) << k;
        EXPECT_NEAR(bank()[k].Im, delayed[k].Im, 1e-12) << k;
    }
}

TEST_F(BankShift, TimeShiftMovesAnImpulse) {
    for (const auto& [shift, element] : {std::pair{1.0L, 2}, {kN / 2.0L, kN / 2 + 1}, {-1.0L, kN}}) {
        // Clears what the previous shift left; a shift of -1 wraps the impulse to element 256.
        SetUp();
        bank()[1] = {1.0, 0.0};
        ASSERT_TRUE(TimeShiftBank(kBank, kOrder, shift));
        for (int i = 1; i <= kN; ++i)
            ASSERT_NEAR(bank()[i].Re, i == element ? 1.0 : 0.0, 1e-14) << "shift " << static_cast<double>(shift);
    }
}

TEST_F(BankShift, FractionalTimeShiftOfABandLimitedSignal) {
    // A cosine below Nyquist delayed by 2.3 samples is the cosine 2.3 samples later.
    const int cycles = 9;
    const double shift = 2.3;
    // Nine whole cycles fit the 256 samples, so the circular shift has no seam at the ends.
    for (int n = 0; n < kN; ++n) bank()[n + 1] = {std::cos(2 * M_PI * cycles * n / kN), 0.0};
    bank()[kN + 1] = {7.0, 7.0};  // past the transform: untouched
    ASSERT_TRUE(TimeShiftBank(kBank, kOrder, shift));
    for (int n = 0; n < kN; ++n)
        ASSERT_NEAR(bank()[n + 1].Re, std::cos(2 * M_PI * cycles * (n - shift) / kN), 1e-12) << n;
    EXPECT_EQ(bank()[kN + 1].Re, 7.0);
}

TEST_F(BankShift, RefusesBadBanksAndOrders) {
    EXPECT_FALSE(PhaseShiftBank(-1, kOrder, 1));
    EXPECT_FALSE(PhaseShiftBank(DataBankCount, kOrder, 1));
    EXPECT_FALSE(TimeShiftBank(kBank, MaxFftOrder + 1, 1.0L));
    EXPECT_FALSE(TimeShiftBank(kBank, -1, 1.0L));
}

}  // namespace
}  // namespace velquor
