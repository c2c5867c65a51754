#include "platform/math/ComplexFFT.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/FftKernels.h"

namespace velquor {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr int kGuard = 3;  // elements past N that must stay as they were
const ComplexValue kSentinel{12345.5, -678.25};

// A 1-based array of N random values with sentinels in element 0 and past N.
std::vector<ComplexValue> RandomBlock(int order, unsigned seed) {
    const int n = 1 << order;
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<ComplexValue> data(static_cast<std::size_t>(n + 1 + kGuard), kSentinel);
    for (int i = 1; i <= n; ++i) data[i] = {uniform(rng), uniform(rng)};
    return data;
}

void ExpectGuardsUntouched(const std::vector<ComplexValue>& data, int n) {
    for (int i : {0, n + 1, n + 2, n + 3}) {
        EXPECT_EQ(data[i].Re, kSentinel.Re) << "element " << i;
        EXPECT_EQ(data[i].Im, kSentinel.Im) << "element " << i;
    }
}

// Bin k of the direct DFT of elements 1..N, summed in extended precision.
struct ExtendedComplex {
    long double re = 0, im = 0;
};

std::vector<ExtendedComplex> ExtendedTwiddles(int n) {
    std::vector<ExtendedComplex> w(static_cast<std::size_t>(n));
    for (int m = 0; m < n; ++m) {
        const long double a = -2.0L * kPi * m / n;
        w[m] = {std::cos(a), std::sin(a)};
    }
    return w;
}

ExtendedComplex DirectBin(const std::vector<ComplexValue>& x, int n, long long k,
                          const std::vector<ExtendedComplex>& w) {
    ExtendedComplex sum;
    for (long long t = 0; t < n; ++t) {
        const ExtendedComplex& e = w[static_cast<std::size_t>((k * t) % n)];
        const long double re = x[t + 1].Re, im = x[t + 1].Im;
        sum.re += re * e.re - im * e.im;
        sum.im += re * e.im + im * e.re;
    }
    return sum;
}

// Runs the inverse transform on data and returns its largest distance from input.
double InverseDistance(const std::vector<ComplexValue>& input, std::vector<ComplexValue>& data, int order) {
    EXPECT_TRUE(InverseComplexFFT(data.data(), order));
    double distance = 0;
    for (int i = 1; i <= (1 << order); ++i)
        distance = std::max(distance, std::hypot(data[i].Re - input[i].Re, data[i].Im - input[i].Im));
    return distance;
}

// Both the portable passes and the ones this processor runs by default.
class ComplexFFTPaths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { fft::testing_hooks::UseGenericButterflies(GetParam()); }
    void TearDown() override { fft::testing_hooks::UseGenericButterflies(false); }
};

TEST_P(ComplexFFTPaths, EqualsTheDirectDftAndRoundTrips) {
    for (int order = 1; order <= 12; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        const int n = 1 << order;
        const auto input = RandomBlock(order, 100 + order);
        auto data = input;
        ASSERT_TRUE(ComplexFFT(data.data(), order));
        ExpectGuardsUntouched(data, n);

        const auto w = ExtendedTwiddles(n);
        long double maxError = 0, maxMagnitude = 0;
        for (int k = 0; k < n; ++k) {
            const ExtendedComplex exact = DirectBin(input, n, k, w);
            maxError = std::max(maxError, std::hypot(exact.re - data[k + 1].Re, exact.im - data[k + 1].Im));
            maxMagnitude = std::max(maxMagnitude, std::hypot(exact.re, exact.im));
        }
        EXPECT_LT(maxError / maxMagnitude, 1e-12L);

        EXPECT_LT(InverseDistance(input, data, order), 1e-13);  // inputs lie in [-1, 1]
        ExpectGuardsUntouched(data, n);
    }
}

// The large orders split into blocks and permute tile by tile: a few bins
// against the direct sum catch a block or a tile in the wrong place.
TEST_P(ComplexFFTPaths, LargeOrdersMatchTheDirectSumAtSampledBins) {
    for (int order : {13, 16, 18}) {
        SCOPED_TRACE("order " + std::to_string(order));
        const int n = 1 << order;
        const auto input = RandomBlock(order, 7 + order);
        auto data = input;
        ASSERT_TRUE(ComplexFFT(data.data(), order));
        ExpectGuardsUntouched(data, n);
        const auto w = ExtendedTwiddles(n);
        const double scale = std::sqrt(static_cast<double>(n));  // typical bin magnitude of random data
        for (long long k : {0LL, 1LL, 3LL, n / 4 + 5LL, n / 2LL, n / 2 + 1LL, n - 77LL, n - 1LL}) {
            const ExtendedComplex exact = DirectBin(input, n, k, w);
            EXPECT_NEAR(data[k + 1].Re, static_cast<double>(exact.re), 1e-11 * scale) << "bin " << k;
            EXPECT_NEAR(data[k + 1].Im, static_cast<double>(exact.im), 1e-11 * scale) << "bin " << k;
        }
        EXPECT_LT(InverseDistance(input, data, order), 1e-13);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, ComplexFFTPaths, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portable" : "Native"; });

TEST(ComplexFFT, AnalyticSignals) {
    const int order = 6, n = 1 << order;
    std::vector<ComplexValue> data(n + 1 + kGuard, kSentinel);

    // A unit impulse at time 0 has a flat spectrum.
    for (int i = 1; i <= n; ++i) data[i] = {i == 1 ? 1.0 : 0.0, 0.0};
    ComplexFFT(data.data(), order);
    for (int k = 1; k <= n; ++k) {
        EXPECT_NEAR(data[k].Re, 1.0, 1e-15);
        EXPECT_NEAR(data[k].Im, 0.0, 1e-15);
    }

    // A constant is all DC.
    for (int i = 1; i <= n; ++i) data[i] = {1.0, 0.0};
    ComplexFFT(data.data(), order);
    EXPECT_NEAR(data[1].Re, n, 1e-13);
    for (int k = 2; k <= n; ++k) EXPECT_NEAR(std::hypot(data[k].Re, data[k].Im), 0.0, 1e-13);

    // A real cosine of 5 cycles lands in bin 5 and its mirror, N/2 each.
    const int cycles = 5;
    for (int i = 1; i <= n; ++i) data[i] = {std::cos(2.0 * M_PI * cycles * (i - 1) / n), 0.0};
    ComplexFFT(data.data(), order);
    for (int k = 1; k <= n; ++k) {
        const double expected = (k == cycles + 1 || k == n - cycles + 1) ? n / 2.0 : 0.0;
        EXPECT_NEAR(data[k].Re, expected, 1e-12) << "element " << k;
        EXPECT_NEAR(data[k].Im, 0.0, 1e-12) << "element " << k;
    }
    ExpectGuardsUntouched(data, n);
}

TEST(ComplexFFT, OrderZeroLeavesTheOnePoint) {
    std::vector<ComplexValue> data{kSentinel, {3.5, -2.0}, kSentinel};
    EXPECT_TRUE(ComplexFFT(data.data(), 0));
    EXPECT_TRUE(InverseComplexFFT(data.data(), 0));
    EXPECT_EQ(data[1].Re, 3.5);
    EXPECT_EQ(data[1].Im, -2.0);
    EXPECT_EQ(data[0].Re, kSentinel.Re);
    EXPECT_EQ(data[2].Re, kSentinel.Re);
}

TEST(ComplexFFT, RefusesOrdersOutsideTheBank) {
    auto data = RandomBlock(2, 1);
    const auto before = data;
    for (int order : {-1, MaxFftOrder + 1}) {
        EXPECT_FALSE(ComplexFFT(data.data(), order));
        EXPECT_FALSE(InverseComplexFFT(data.data(), order));
    }
    for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i].Re, before[i].Re);
}

TEST(ComplexFFT, TransformsADataBankInPlace) {
    static std::array<ComplexValue, (1 << MaxFftOrder) + 17> bank;  // a DataBank, 4 MB: not on the stack
    const int order = MaxFftOrder, n = 1 << order;
    bank.fill({});
    bank[0] = kSentinel;
    bank[n + 1] = kSentinel;
    bank[2] = {1.0, 0.0};  // impulse at time 1: bin k is e^(-2 pi i k/N)
    ASSERT_TRUE(ComplexFFT(bank, order));
    EXPECT_NEAR(bank[n / 4 + 1].Re, 0.0, 1e-15);
    EXPECT_NEAR(bank[n / 4 + 1].Im, -1.0, 1e-15);
    ASSERT_TRUE(InverseComplexFFT(bank, order));
    EXPECT_NEAR(bank[2].Re, 1.0, 1e-15);
    EXPECT_NEAR(bank[1].Re, 0.0, 1e-15);
    EXPECT_EQ(bank[0].Re, kSentinel.Re);
    EXPECT_EQ(bank[n + 1].Re, kSentinel.Re);
}

}  // namespace
}  // namespace velquor
