/*
 * Checks the window weights by name: single values, whole windows against their cosine formulas,
 * mirror symmetry, and the Adrienne window, which is built from a rise, a flat part and a fall.
 * WindowWeight takes a sample index, the last index and a name, and for Adrienne it also depends
 * on the global sampling frequency and leaves its segment lengths in globals that the tests read
 * afterwards. The last tests cover the names themselves: IsKnownWindowName only answers,
 * CheckedWindowName falls back to Rectangular with a message, and WindowWeight ends the program on
 * an unknown name.
 */
#include "core/dsp/WindowFunctions.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "core/shared/SettingsStore.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

// n is the index of the last sample, not a count: i runs from 0 to n, so n = 10 covers 11 samples.
struct EdgeCase {
    const char* name;
    int i, n;
    long double expected;
};

TEST(WindowWeight, EdgeValues) {
    // A leading minus turns a weight w into 1 - w. The end values are sums of the coefficients:
    // 0.35875 - 0.48829 + 0.14128 - 0.01168 = 0.00006 for B-H and 0.54 - 0.46 = 0.08 for Hamming.
    // With an odd n no sample hits the peak: Full-Bartlett at 2 of 5 is 1 - |4/5 - 1| = 0.8, the
    // same as at 3.
    const EdgeCase cases[] = {
        {"Rectangular", 0, 10, 1}, {"Rectangular", 7, 10, 1}, {"", 3, 10, 1},
        {"-Rectangular", 4, 10, 0}, {"-", 4, 10, 0},
        {"Full-Hanning", 0, 10, 0}, {"Full-Hanning", 5, 10, 1}, {"Full-Hanning", 10, 10, 0},
        {"-Full-Hanning", 0, 10, 1}, {"-Full-Hanning", 5, 10, 0}, {"-Full-Hanning", 10, 10, 1},
        {"Left-B-H", 10, 10, 1}, {"Right-B-H", 0, 10, 1},
        {"Left-B-H", 0, 10, 0.00006L}, {"Right-B-H", 10, 10, 0.00006L},
        {"Left-Hamming", 0, 8, 0.08L}, {"Right-Hamming", 8, 8, 0.08L}, {"Left-Hamming", 8, 8, 1},
        {"Left-Hanning", 0, 8, 0}, {"Right-Blackman", 8, 8, 0}, {"Left-Blackman", 8, 8, 1},
        {"Full-Bartlett", 2, 5, 0.8L}, {"Full-Bartlett", 3, 5, 0.8L},
        {"Left-Bartlett", 3, 4, 0.75L}, {"Right-Bartlett", 3, 4, 0.25L},
        {"Full-Hamming", 0, 6, 0.08L}, {"Full-Blackman", 3, 6, 1}, {"Full-B-H", 3, 6, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(WindowWeight(c.i, c.n, c.name)), static_cast<double>(c.expected), 1e-15)
            << c.name << " I=" << c.i << " N=" << c.n;
}

// The Full- windows against the textbook symmetric windows of M = N + 1 points.
TEST(WindowWeight, FullWindowsAreTheStandardSymmetricWindows) {
    const struct {
        const char* name;
        std::function<double(int, int)> reference;
    } windows[] = {
        {"Full-Hanning", [](int i, int n) { return 0.5 * (1 - std::cos(2 * M_PI * i / n)); }},
        {"Full-Hamming", [](int i, int n) { return 0.54 - 0.46 * std::cos(2 * M_PI * i / n); }},
        {"Full-Blackman",
         [](int i, int n) { return 0.42 - 0.5 * std::cos(2 * M_PI * i / n) + 0.08 * std::cos(4 * M_PI * i / n); }},
        {"Full-B-H",
         [](int i, int n) {
             return 0.35875 - 0.48829 * std::cos(2 * M_PI * i / n) + 0.14128 * std::cos(4 * M_PI * i / n) -
                    0.01168 * std::cos(6 * M_PI * i / n);
         }},
        {"Full-Bartlett", [](int i, int n) { return 1.0 - std::fabs(2.0 * i / n - 1.0); }},
    };
    for (const auto& w : windows) {
        // n = 1 has just the two end samples, and the odd lengths 7 and 1001 have no centre
        // sample, unlike 2 and 64.
        for (int n : {1, 2, 7, 64, 1001}) {
            for (int i = 0; i <= n; ++i) {
                const double weight = static_cast<double>(WindowWeight(i, n, w.name));
                ASSERT_NEAR(weight, w.reference(i, n), 2e-15) << w.name << " I=" << i << " N=" << n;
                ASSERT_NEAR(weight, static_cast<double>(WindowWeight(n - i, n, w.name)), 1e-15)
                    << w.name << " is not symmetric at I=" << i << " N=" << n;
            }
        }
    }
}

// Left- rises to 1 at i = n and Right- falls from 1 at i = 0, so index i of one pairs with 50 - i
// of the other.
TEST(WindowWeight, LeftAndRightAreMirrorImages) {
    for (const char* shape : {"B-H", "Hanning", "Hamming", "Bartlett", "Blackman"}) {
        for (int i = 0; i <= 50; ++i)
            ASSERT_NEAR(static_cast<double>(WindowWeight(i, 50, std::string("Left-") + shape)),
                        static_cast<double>(WindowWeight(50 - i, 50, std::string("Right-") + shape)), 1e-15)
                << shape << " I=" << i;
    }
}

// The sampling frequency is a global that these tests overwrite. Restoring it in TearDown, which
// runs even after a failed ASSERT, keeps the change from reaching other tests.
class AdrienneWindow : public ::testing::Test {
protected:
    void SetUp() override { saved_ = PcmInSamplingFrequency; }
    void TearDown() override { PcmInSamplingFrequency = saved_; }
    int saved_ = 0;
};

TEST_F(AdrienneWindow, SegmentsAndValuesAt48kHz) {
    PcmInSamplingFrequency = 48000;
    // This call has to come before the length checks, because it sets the three lengths they read.
    // The rise is 0.5 ms x 48000 Hz = 24 samples, the flat part round(0.7 x (1000 - 24)) =
    // round(683.2) = 683, and the fall takes the rest, 1000 - 24 - 683 = 293.
    EXPECT_NEAR(static_cast<double>(WindowWeight(1000, 1000, "Adrienne")), 0.00006, 1e-15);
    EXPECT_EQ(AdrienneRise, 24);
    EXPECT_EQ(AdrienneFlat, 683);
    EXPECT_EQ(AdrienneFall, 293);
    EXPECT_NEAR(static_cast<double>(WindowWeight(0, 1000, "Adrienne")), 0.00006, 1e-15);
    EXPECT_NEAR(static_cast<double>(WindowWeight(12, 1000, "Adrienne")),
                static_cast<double>(WindowWeight(12, 24, "Left-B-H")), 1e-18);
    EXPECT_NEAR(static_cast<double>(WindowWeight(24, 1000, "Adrienne")), 1.0, 1e-15);  // top of the rise
    EXPECT_EQ(WindowWeight(500, 1000, "Adrienne"), 1.0L);
    EXPECT_EQ(WindowWeight(706, 1000, "Adrienne"), 1.0L);  // r + t - 1, last flat sample
    EXPECT_NEAR(static_cast<double>(WindowWeight(707, 1000, "Adrienne")), 1.0, 1e-15);  // fall starts at 1
    // The fall begins at 24 + 683 = 707, so sample 800 lies at position 93 of its 293. A tolerance
    // of 1e-18 is finer than the spacing of doubles at this size, so both sides must be the same
    // double.
    EXPECT_NEAR(static_cast<double>(WindowWeight(800, 1000, "Adrienne")),
                static_cast<double>(WindowWeight(93, 293, "Right-B-H")), 1e-18);
    EXPECT_NEAR(static_cast<double>(WindowWeight(500, 1000, "-Adrienne")), 0.0, 1e-18);
}

TEST_F(AdrienneWindow, EmptyFlanksGiveZeroNotNaN) {
    // N = r + 1 at 48 kHz: t = round(0.7) = 1 and the fall has no length.
    PcmInSamplingFrequency = 48000;
    const Extended last = WindowWeight(25, 25, "Adrienne");
    EXPECT_EQ(AdrienneFall, 0);
    // Sample 25 is position 0 of a fall of length 0, where a plain division would be 0/0. Exact
    // equality also catches NaN, which compares unequal to everything.
    EXPECT_EQ(last, 0.0L);
    EXPECT_NEAR(static_cast<double>(WindowWeight(24, 25, "Adrienne")), 1.0, 1e-15);

    // At 1000 Hz the 0.5 ms rise rounds to 0 samples (0.5 is rounded to even).
    PcmInSamplingFrequency = 1000;
    EXPECT_EQ(WindowWeight(0, 100, "Adrienne"), 0.0L);
    EXPECT_EQ(AdrienneRise, 0);
    EXPECT_EQ(AdrienneFlat, 70);
    EXPECT_EQ(WindowWeight(1, 100, "Adrienne"), 1.0L);
}

// With n = 0 the ratio i / n is undefined, so the weight is expected to be 1 for each of these
// window kinds.
TEST(WindowWeight, EmptySelectionWeighsOne) {
    for (const char* name : {"Full-Hanning", "Left-B-H", "Right-Bartlett", "Adrienne"})
        EXPECT_EQ(WindowWeight(0, 0, name), 1.0L) << name;
}

TEST(WindowNames, KnownNames) {
    for (const char* name : {"Rectangular", "", "Adrienne", "-Adrienne", "Full-B-H", "Left-Hanning", "Right-Hamming",
                             "Full-Bartlett", "-Right-Blackman", "-"})
        EXPECT_TRUE(IsKnownWindowName(name)) << name;
    // Matching is case-sensitive and covers the whole string: a trailing blank or letter, a
    // missing side or shape, and a second minus are each rejected.
    for (const char* name : {"full-hanning", "Full-", "Hanning", "Full-Hanning ", "--Rectangular", "Middle-B-H",
                             "Full-Hanningx", "rectangular"})
        EXPECT_FALSE(IsKnownWindowName(name)) << name;
}

using UnknownWindowName = test::IsolatedEnvironment;

TEST_F(UnknownWindowName, FromThePluginFallsBackToRectangularWithOneMessage) {
    EXPECT_EQ(CheckedWindowName("Right-B-H"), "Right-B-H");
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());

    EXPECT_EQ(CheckedWindowName("Water-Hamming"), "Rectangular");
    EXPECT_EQ(CheckedWindowName("Water-Hamming"), "Rectangular");
    auto shown = testing_hooks::ShownMessages();
    // Must be a fatal assertion, because the next lines index shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("Unknown Weighting Window"), std::string::npos);
    EXPECT_NE(shown[0].text.find("Water-Hamming"), std::string::npos);

    // A different unknown name is reported again, which brings the count to 2, while the repeated
    // one above added nothing.
    EXPECT_EQ(CheckedWindowName("right-b-h"), "Rectangular");
    EXPECT_EQ(testing_hooks::ShownMessages().size(), 2u);
}

// WindowWeight does not fall back as CheckedWindowName does, so a name from outside has to go
// through that check first. EXPECT_EXIT makes the call in a child process, and the threadsafe
// style runs the test binary afresh for it instead of only forking.
TEST_F(UnknownWindowName, BuiltByTheProgramEndsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WindowWeight(3, 10, "full-hanning"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

}  // namespace
}  // namespace velquor
