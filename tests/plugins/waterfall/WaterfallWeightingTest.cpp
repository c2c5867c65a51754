// The waterfall's weighting windows, the "Water-" windows' three parts above all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dsp/WindowFunctions.h"
#include "platform/MessageBox.h"
#include "plugins/waterfall/WaterfallWeighting.h"

namespace velquor::tessaly {
namespace {

// The window's formula at its edge, where every cosine is 1 and the four terms are left with their
// alternating signs.
constexpr Extended BlackmanHarrisEnd = 0.35875L - 0.48829L + 0.14128L - 0.01168L;  // 0.00006

struct Case {
    const char* name;
    int I, N;
    Extended weight;
    Extended attackMs = 0.1L;
};

TEST(WaterfallWeighting, WeightsAtTheEdgeCases) {
    // Full-Bartlett rises to the middle and falls after it: 2 * 2 / 5 and 2 * (5 - 3) / 5 are both
    // 0.8. A leading minus turns a weight w into 1 - w. In the "Water-" names the rest of the name
    // shapes the release alone: Water-Rectangular and Water-Hamming still rise along
    // Blackman-Harris. In the last case 2 ms at 48 kHz are 96 samples, so I = 20 lies at 20/96 of
    // the rise.
    const Case cases[] = {
        {"Left-B-H", 0, 64, BlackmanHarrisEnd},
        {"Left-B-H", 64, 64, 1},
        {"Right-B-H", 0, 64, 1},
        {"Right-B-H", 64, 64, BlackmanHarrisEnd},
        {"Full-B-H", 32, 64, 1},
        {"-Full-Hanning", 32, 64, 0},
        {"-Full-Hanning", 0, 64, 1},
        {"Full-Bartlett", 2, 5, 0.8L},
        {"Full-Bartlett", 3, 5, 0.8L},  // 3 > 5 div 2
        {"Left-Bartlett", 1, 4, 0.25L},
        {"Right-Hamming", 10, 10, 0.08L},
        {"Left-Blackman", 0, 10, 0},
        {"Full-Hamming", 5, 10, 1},
        {"Rectangular", 3, 10, 1},
        {"", 3, 10, 1},
        {"Full-Hanning", 0, 0, 1},  // a one-sample window is taken whole
        // 0.1 ms at 48 kHz over N = 1005: attack 5, flat 10, release 990.
        {"Water-Half-B-H", 0, 1005, BlackmanHarrisEnd},
        {"Water-Half-B-H", 5, 1005, 1},
        {"Water-Half-B-H", 10, 1005, 1},
        {"Water-Half-B-H", 15, 1005, 1},
        {"Water-Half-B-H", 1005, 1005, BlackmanHarrisEnd},
        {"Water-Hamming", 1005, 1005, 0.08L},
        {"Water-Rectangular", 0, 1005, BlackmanHarrisEnd},
        {"Water-Rectangular", 5, 1005, 1},
        {"Water-Rectangular", 1005, 1005, 1},
        {"-Water-Half-B-H", 1005, 1005, 1 - BlackmanHarrisEnd},
        // No attack: sample 0 belongs to no part and weighs 1, the release starts at the flat part's end.
        {"Water-Half-B-H", 0, 1000, 1, 0},
        {"Water-Half-B-H", 1000, 1000, BlackmanHarrisEnd, 0},
        // An attack longer than the window: every sample lies on the attack's rise.
        {"Water-Hamming", 20, 20, 0.35875L - 0.48829L * std::cos(3.14159265358979323846L * 20 / 96) +
                                      0.14128L * std::cos(2 * 3.14159265358979323846L * 20 / 96) -
                                      0.01168L * std::cos(3 * 3.14159265358979323846L * 20 / 96),
         2},
    };
    for (const Case& c : cases) {
        // A new object for each case, so part lengths worked out for one N or attack time cannot
        // carry over into the next.
        WaterfallWeighting weighting;
        weighting.SampleRate = 48000;
        weighting.AttackTime = c.attackMs;
        EXPECT_NEAR(double(weighting.WindowWeight(c.I, c.N, c.name)), double(c.weight), 1e-15)
            << c.name << " I=" << c.I << " N=" << c.N << " attack " << double(c.attackMs) << " ms";
    }
}

// The attack is its time in samples, rounded; the flat part is a hundredth of what the attack
// leaves of N, rounded; the release is the remainder and goes negative when the attack is longer
// than the window.
TEST(WaterfallWeighting, WaterPartLengths) {
    struct Lengths {
        Extended attackMs;
        int sampleRate, N, attack, flat, release;
    };
    // First row: 4.8 samples round to 5, a hundredth of 1005 - 5 is 10, and 1005 - 5 - 10 leaves
    // 990.
    const Lengths cases[] = {
        {0.1L, 48000, 1005, 5, 10, 990},
        {0.4L, 44100, 100, 18, 1, 81},    // 17.64 -> 18; 0.82 -> 1
        {0.0L, 48000, 250, 0, 2, 248},    // 2.5 -> 2, halves to even
        {0.1L, 48000, 3, 5, 0, -2},       // attack longer than the window
        {0.4L, 96000, 10, 38, 0, -28},    // -0.28 -> 0
    };
    for (const Lengths& c : cases) {
        WaterfallWeighting weighting;
        weighting.AttackTime = c.attackMs;
        weighting.SampleRate = c.sampleRate;
        // The part lengths are set as a side effect of asking for a weight, so one call is needed
        // before they can be read; the weight itself does not matter here.
        weighting.WindowWeight(0, c.N, "Water-Rectangular");
        EXPECT_EQ(weighting.AttackPoints, c.attack) << c.N;
        EXPECT_EQ(weighting.FlatPoints, c.flat) << c.N;
        EXPECT_EQ(weighting.ReleasePoints, c.release) << c.N;
    }
}

// With N = 5000 the attack takes 19 samples (19.2 rounded) and the flat part 50 (49.81 rounded),
// so the release starts at sample 69 and is 4931 samples long.
TEST(WaterfallWeighting, FlatPartIsOneAndAttackRisesMonotonically) {
    WaterfallWeighting weighting;
    weighting.SampleRate = 48000;
    weighting.AttackTime = 0.4L;  // 19 samples
    // Below every possible weight, so that sample 0 passes the first comparison.
    Extended previous = -1;
    for (int I = 0; I <= 19; ++I) {
        const Extended w = weighting.WindowWeight(I, 5000, "Water-Hamming");
        EXPECT_GT(w, previous) << I;
        previous = w;
    }
    // Flat 50 samples; the attack's end and the release's start are 1 up to rounding.
    for (int I = 19; I <= 19 + 50; ++I) EXPECT_NEAR(double(weighting.WindowWeight(I, 5000, "Water-Hamming")), 1, 1e-15) << I;
    // The first sample inside the release. Hamming falls very slowly at its top, here by about
    // 9e-8, so the margin must be far smaller than that and still above rounding.
    EXPECT_LT(weighting.WindowWeight(19 + 51, 5000, "Water-Hamming"), 1 - 1e-9L);
}

// The names miss a known one by letter case, a shortened shape, an unknown shape or a trailing
// blank, which shows that names are matched exactly. Each is asked for four times in a row but may
// show its message once, hence five messages for five names.
TEST(WaterfallWeighting, UnknownNamesShowOneMessageAndWeighOne) {
    // Clears what earlier tests left in the message script, as the count below would include it.
    testing_hooks::SetMessageAnswers({});
    testing_hooks::ClearShownMessages();
    WaterfallWeighting weighting;
    weighting.SampleRate = 48000;
    for (const char* name : {"Adrienne", "water-Hamming", "Full-Hann", "-Left-Kaiser", "Water-Half-B-H "}) {
        for (int I = 0; I < 3; ++I) EXPECT_EQ(weighting.WindowWeight(I, 10, name), 1) << name;
        EXPECT_EQ(weighting.WindowWeight(0, 0, name), 1) << name;
    }
    const auto shown = testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 5u);
    for (const auto& m : shown) {
        EXPECT_EQ(m.text, "Unknown Weighting Window");
        EXPECT_EQ(m.type, MsgType::Error);
    }
    testing_hooks::ClearMessageScript();
}

}  // namespace
}  // namespace velquor::tessaly

namespace velquor::tessaly {
namespace {

// Compares every classic span and shape, plain and inverted, with the core's function. The lengths
// take in the smallest window with two samples, an odd and an even N, whose middle falls between
// two samples or on one, and a longer window.
TEST(WaterfallWeighting, ClassicNamesWeighAsTheProgramsOwnWindows) {
    WaterfallWeighting weighting;
    for (const char* span : {"Full-", "Left-", "Right-", "-Full-", "-Left-", "-Right-"}) {
        for (const char* shape : {"B-H", "Hanning", "Hamming", "Bartlett", "Blackman"}) {
            const std::string name = std::string(span) + shape;
            for (int N : {1, 5, 6, 257}) {
                for (int I = 0; I <= N; ++I)
                    ASSERT_NEAR(double(weighting.WindowWeight(I, N, name)), double(velquor::WindowWeight(I, N, name)),
                                1e-15)
                        << name << " I=" << I << " N=" << N;
            }
        }
    }
}

// The slices take whole tables at once; they must be the one-by-one weights
// (to the drift of the double rotation between its anchors).
TEST(WaterfallWeighting, TablesAgreeWithTheWeightsOneByOne) {
    // Two objects with the same settings, so that nothing the table call stores can serve the
    // one-by-one weights it is checked against.
    WaterfallWeighting table, single;
    for (WaterfallWeighting* w : {&table, &single}) {
        w->SampleRate = 44100;
        w->AttackTime = 0.3L;
    }
    // Room for samples 0 to N of the longest window, 16384 + 1.
    std::vector<double> weights(16385);
    for (const char* name : {"Water-Half-B-H", "Water-Rectangular", "Water-Hamming", "-Water-Hamming", "Full-B-H",
                             "Right-Hanning", "-Left-Blackman", "Full-Bartlett", "Rectangular"}) {
        for (int N : {5, 1005, 16384}) {
            // Takes the whole window and then only its beginning: for N = 16384 samples 0 to 1024
            // are asked for, yet they must be weighted as part of the full length. For the two
            // shorter windows both values are N.
            for (int last : {N, std::min(N, 1024)}) {
                table.Weights(N, name, last, weights.data());
                double worst = 0;
                for (int I = 0; I <= last; ++I)
                    worst = std::max(worst, std::fabs(weights[I] - double(single.WindowWeight(I, N, name))));
                EXPECT_LE(worst, 5e-15) << name << " N=" << N << " last=" << last;
                // The table call must leave the same part lengths behind as the single weights do.
                EXPECT_EQ(table.ReleasePoints, single.ReleasePoints) << name << " N=" << N;
            }
        }
    }
}

}  // namespace
}  // namespace velquor::tessaly
