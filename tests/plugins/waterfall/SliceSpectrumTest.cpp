// Slice spectra against a direct transform of the same weighted samples, and bin levels.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <utility>
#include <vector>

#include "plugins/waterfall/SliceSpectrum.h"

namespace velquor::tessaly {
namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
constexpr int Rate = 48000;

// A decaying resonance at 1.7 kHz and its reflection 300 samples later.
std::vector<Extended> Response(int size) {
    std::vector<Extended> x(size, 0);
    for (int i = 10; i < size; ++i) {
        const auto tone = [](int t) { return std::exp(-t / 400.0L) * std::sin(2 * Pi * 1700 * t / Rate); };
        x[i] = tone(i - 10) + (i >= 310 ? -0.4L * tone(i - 310) : 0);
    }
    return x;
}

// Bin k of the slice as a plain sum: time sample n of the transform is the
// bank's sample sliceStart + 1 + n with weight n + 1 of the selection's rest.
std::complex<Extended> DirectBin(const std::vector<Extended>& bank, const SliceRange& r, int N, int k,
                                 WaterfallWeighting& weighting, const std::string& window) {
    const int len = r.selEnd - r.sliceStart;
    std::complex<Extended> sum = 0;
    for (int n = 0; n < N && n + 1 <= len; ++n) {
        const int index = r.sliceStart + 1 + n;
        if (index >= int(bank.size())) break;
        const Extended v = bank[index] * weighting.WindowWeight(n + 1, len, window);
        sum += v * std::polar(1.0L, -2 * Pi * Extended(k) * n / N);
    }
    return sum;
}

TEST(SliceSpectrum, LevelsMatchADirectTransform) {
    struct Case {
        const char* what;
        int bankSize, order;
        SliceRange range;
        std::string window, hostWindow;
    };
    const Case cases[] = {
        {"first slice, rest longer than N", 4000, 10, {true, 0, 1, 3000}, "Water-Half-B-H", "Full-B-H"},
        {"later slice, rest shorter than N", 4000, 8, {true, 50, 250, 350}, "Water-Hamming", "Rectangular"},
        {"rest beyond the bank's end", 2000, 10, {true, 1000, 1500, 2600}, "Water-Rectangular", "Full-Hanning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Extended> bank = Response(c.bankSize);
        WaterfallWeighting weighting;
        weighting.SampleRate = Rate;
        SliceSpectrum slice;
        ASSERT_TRUE(slice.Compute(bank, c.range, c.order, weighting, c.window));
        const int N = 1 << c.order;
        ASSERT_EQ(slice.Points(), N);
        const Extended g = CoherentGain(c.hostWindow);
        for (int k = 0; k < N / 2; ++k) {
            const std::complex<Extended> X = DirectBin(bank, c.range, N, k, weighting, c.window);
            const Extended expected = 20 * std::log10(std::sqrt(2.0L) * std::abs(X) / N / g);
            if (expected < -200) continue;
            ASSERT_NEAR(double(BinLevelDB(slice.Bin(k), N, g)), double(expected), 1e-6) << "bin " << k;
        }
    }
}

TEST(SliceSpectrum, NoSelectionOrAStartAtTheSelectionKeepsThePreviousSpectrum) {
    const std::vector<Extended> bank = Response(4000);
    WaterfallWeighting weighting;
    weighting.SampleRate = Rate;
    SliceSpectrum slice;
    ASSERT_TRUE(slice.Compute(bank, {true, 0, 1, 3000}, 10, weighting, "Water-Half-B-H"));
    const ComplexValue kept = slice.Bin(35);
    ASSERT_NE(kept.Re, 0);
    EXPECT_FALSE(slice.Compute(bank, {false, 0, 100, 3000}, 10, weighting, "Water-Half-B-H"));
    EXPECT_FALSE(slice.Compute(bank, {true, 100, 100, 3000}, 10, weighting, "Water-Half-B-H"));
    EXPECT_EQ(slice.Bin(35).Re, kept.Re);
    EXPECT_EQ(slice.Bin(35).Im, kept.Im);
}

TEST(SliceSpectrum, LevelUsesTheHostWindowsCoherentGain) {
    // A unit sine on bin 64 of 1024 points, unweighted: its bin holds N / 2.
    const ComplexValue bin{0, -512};
    const double rms = 20 * std::log10(std::sqrt(0.5));
    const std::pair<const char*, double> cases[] = {
        {"Rectangular", rms},
        {"Full-Hanning", rms - 20 * std::log10(0.5)},
        {"Full-Bartlett", rms - 20 * std::log10(0.5)},
        {"Full-B-H", rms - 20 * std::log10(0.35875)},
        {"Full-Hamming", rms - 20 * std::log10(0.54)},
        {"Full-Blackman", rms - 20 * std::log10(0.42)},
        {"Water-Hamming", rms},  // the slice weighting's name is no host window
        {"Left-Hanning", rms},
    };
    for (const auto& [name, level] : cases)
        EXPECT_NEAR(double(BinLevelDB(bin, 1024, CoherentGain(name))), level, 1e-12) << name;
    EXPECT_EQ(BinLevelDB(ComplexValue{0, 0}, 1024, 1), 0);
}

TEST(SliceSpectrum, LevelOfBinsBeyondTheDoubleSquareStaysANumber) {
    // 10 log10(2 |bin|^2 / N^2) with N = 1024, worked out in decibels.
    const double offset = 10 * std::log10(2.0 / (1024.0 * 1024.0));
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<ComplexValue, double> cases[] = {
        {{1e200, 0}, 4000 + offset},
        {{0, -1e-200}, -4000 + offset},
        {{3e160, 4e160}, 20 * std::log10(5e160) + offset},
        {{inf, 0}, 20 * std::log10(std::numeric_limits<double>::max()) + offset},
        {{-inf, inf}, 20 * std::log10(std::numeric_limits<double>::max()) + 10 * std::log10(2.0) + offset},
    };
    for (const auto& [bin, level] : cases)
        EXPECT_NEAR(double(BinLevelDB(bin, 1024, 1)), level, 1e-9) << bin.Re << " " << bin.Im;
}

}  // namespace
}  // namespace velquor::tessaly
