// af: gain removal, normalisation and the peak it reports.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "MlsFixture.h"

namespace velquor::test {
namespace {

// Feeds af with deconvolved recordings and small hand-made arrays, and checks the scaled response
// together with the peak it reports. RunAf wraps the export and returns index and value as a Peak,
// while the response itself is changed in place. The fixture simulates a path with known taps,
// records and deconvolves it, so each expected element follows from a tap's gain and from its
// delay plus one.
struct Peak {
    int index = -1;
    long double value = -1;
};

// Both outputs start at -1, so a call that reports nothing can be told from one that reports a
// peak of 0 at index 0.
Peak RunAf(std::vector<long double>& ir, int n, long double gain, bool normalize, long double level)
{
    Peak p;
    std::int32_t index = -1;
    af(ir.data(), n, &index, &p.value, &gain, normalize ? 1 : 0, level);
    p.index = index;
    return p;
}

class ScaledResponse : public ::testing::Test {
protected:
    // Order 14; largest tap -900 at lag 250.
    PreparedMls mls{6};
    // The largest tap is negative and its neighbour is only one smaller with the opposite sign, so
    // the peak is right only if magnitudes are compared and lags are not shifted.
    std::vector<Tap> taps{{3, 400}, {250, -900}, {251, 899}, {4000, -17}};

    std::vector<long double> Deconvolved(long long gain)
    {
        std::vector<Tap> scaled = taps;
        // Scaling the taps equals scaling the recording, because without an offset the recording
        // is linear in the gains.
        for (Tap& t : scaled) t.gain *= gain;
        std::vector<std::int32_t> samples = mls.Input(mls.Record(scaled));
        mls.Deconvolve(samples);
        // Elements 0 to N are copied and widened to long double; lag j sits at element 1 + j.
        return {samples.begin(), samples.begin() + mls.length + 1};
    }
};

TEST_F(ScaledResponse, DoesNotDependOnTheGainAndIsInFullScaleUnits)
{
    std::vector<long double> reference = Deconvolved(1);
    const Peak p = RunAf(reference, mls.length, 1, false, 1);
    // The tap at delay 250 is found at element 250 + 1.
    EXPECT_EQ(p.index, 251);
    // Exact equality is possible here because, with gain 1 and N = 2^14, the factor 1 / (N *
    // 32768) is a power of two.
    EXPECT_EQ(p.value, 900 / PRELITH_FULL_SCALE);
    for (const Tap& t : taps) EXPECT_EQ(reference[t.delay + 1], t.gain / PRELITH_FULL_SCALE);
    EXPECT_EQ(reference[0], 0);
    EXPECT_EQ(reference[mls.length], 0);

    for (long long gain : {2, 3, 7, 16}) {
        std::vector<long double> ir = Deconvolved(gain);
        const Peak q = RunAf(ir, mls.length, static_cast<long double>(gain), false, 1);
        EXPECT_EQ(q.index, p.index) << gain;
        // One rounding of the factor 1 / (N * gain * 32768) at most.
        for (int i = 0; i <= mls.length; ++i) {
            ASSERT_NEAR(ir[i], reference[i], 1e-17L) << "gain " << gain << " element " << i;
        }
    }
}

TEST_F(ScaledResponse, GainThatIsNotAPositiveNumberCountsAsOne)
{
    const std::vector<long double> reference = Deconvolved(1);
    std::vector<long double> expected = reference;
    RunAf(expected, mls.length, 1, false, 1);
    const long double inf = std::numeric_limits<long double>::infinity();
    // Zero, negative, infinite and NaN gains must each give the very same elements as gain 1.
    for (long double gain : {0.0L, -2.0L, inf, std::numeric_limits<long double>::quiet_NaN()}) {
        std::vector<long double> ir = reference;
        RunAf(ir, mls.length, gain, false, 1);
        EXPECT_EQ(ir, expected) << gain;
    }
}

TEST_F(ScaledResponse, NormalisationGivesTheLevelExactlyAndKeepsTheShape)
{
    for (long double level : {1.0L, 0.5L, 0.8L, 0.123456789L}) {
        std::vector<long double> ir = Deconvolved(5);
        const Peak p = RunAf(ir, mls.length, 5, true, level);
        EXPECT_EQ(p.index, 251);
        EXPECT_EQ(p.value, level);
        EXPECT_EQ(ir[251], -level);  // the largest tap is negative
        // Delay 3 is element 4, and its share of the peak is 400 / 900; at level 0.5 that is about
        // 0.2222.
        EXPECT_NEAR(ir[4], level * 400 / 900, 1e-17L);
        EXPECT_NEAR(ir[252], level * 899 / 900, 1e-17L);
    }
}

// With n = 10 and gain 1 the magnitude 3 * 32768 * 10 scales to 3. It stands at elements 5 and 9,
// and the earlier one is reported.
TEST(ResponsePeak, FirstOfEqualMaximaAndNothingForSilenceOrABadLength)
{
    std::vector<long double> ir(20, 0);
    ir[0] = 100;  // element 0 is not searched
    ir[5] = -3 * 32768.0L * 10;
    ir[9] = 3 * 32768.0L * 10;
    Peak p = RunAf(ir, 10, 1, false, 1);
    EXPECT_EQ(p.index, 5);
    EXPECT_EQ(p.value, 3);

    std::vector<long double> silent(20, 0);
    // Normalisation is requested although the peak is 0; the elements must stay 0 instead of
    // becoming NaN from a division by zero.
    p = RunAf(silent, 10, 1, true, 1);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.value, 0);
    EXPECT_EQ(silent, std::vector<long double>(20, 0));

    // For a length of zero, a negative one or one above 2^18, the peak is reported as 0 at index 0
    // and the data stays as it was.
    for (int n : {0, -5, (1 << 18) + 1}) {
        std::vector<long double> kept(20, 7);
        p = RunAf(kept, n, 1, true, 1);
        EXPECT_EQ(p.index, 0) << n;
        EXPECT_EQ(p.value, 0) << n;
        EXPECT_EQ(kept, std::vector<long double>(20, 7)) << n;
    }
}

}  // namespace
}  // namespace velquor::test
