// Deconvolution of one recorded period (ac, ad, ae): exact lags, the input
// bound at order 18, saturation beyond it, and calls that do not match.

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "MlsFixture.h"
#include "libs/prelith/DeconvolutionSteps.h"

namespace velquor::test {
namespace {

constexpr long long Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr long long Int32Min = std::numeric_limits<std::int32_t>::min();

void ExpectOutput(const std::vector<std::int32_t>& samples, const std::vector<long long>& expected, int length)
{
    for (int i = 0; i <= length; ++i) {
        const long long want = std::clamp(expected[static_cast<std::size_t>(i)], Int32Min, Int32Max);
        ASSERT_EQ(samples[static_cast<std::size_t>(i)], want) << "element " << i;
    }
}

class SparseResponse : public ::testing::TestWithParam<int> {};

TEST_P(SparseResponse, IsRecoveredExactlyAtEveryLag)
{
    PreparedMls mls(GetParam());
    std::mt19937 rng(static_cast<unsigned>(mls.order));
    std::uniform_int_distribution<int> delay(0, mls.period / 2);
    std::uniform_int_distribution<int> gain(-1000, 1000);
    std::set<int> delays;
    while (delays.size() < 7) delays.insert(delay(rng));
    std::vector<Tap> taps;
    for (int d : delays) taps.push_back({d, gain(rng) | 1});

    // Scale the path up to the input bound, as the program's gain does.
    std::vector<long long> x = mls.Record(taps);
    long long largest = 0;
    for (long long v : x) largest = std::max(largest, std::abs(v));
    const long long scale = PRELITH_INPUT_BOUND / (static_cast<long long>(mls.length) * largest);
    ASSERT_GE(scale, 1);
    for (Tap& tap : taps) tap.gain *= scale;
    x = mls.Record(taps);

    std::vector<std::int32_t> samples = mls.Input(x);
    mls.Deconvolve(samples);
    ExpectOutput(samples, mls.ExpectedOutput(taps), mls.length);
}

// Orders 10, 14 and 18.
INSTANTIATE_TEST_SUITE_P(Orders, SparseResponse, ::testing::Values(0, 6, 19));

struct Recording {
    const char* what;
    std::vector<Tap> taps;
    long long offset;
};

TEST(FullScaleAtOrder18, StaysExactAtTheBoundAndSaturatesBeyondIt)
{
    PreparedMls mls(19);
    const long long full = PRELITH_INPUT_BOUND / mls.length;  // 8191
    const Recording recordings[] = {
        {"loopback at the bound", {{0, full}}, 0},
        {"delayed loopback at the bound", {{mls.period / 2, -full}}, 0},
        {"constant at the bound", {}, full},
        {"two taps and an offset", {{3, full / 2}, {900, -full / 4}}, -full / 4},
        // Three times over the bound, yet every result fits: the sums must not wrap.
        {"over the bound, results fit", {{3, 16000}}, -8000},
        {"over the bound, lag 0 saturates upwards", {{0, 30000}}, 0},
        {"over the bound, lag 7 saturates downwards", {{7, -30000}}, 0},
        {"over the bound, every lag saturates", {{11, 20000}}, 20000},
    };
    for (const Recording& r : recordings) {
        SCOPED_TRACE(r.what);
        std::vector<std::int32_t> samples = mls.Input(mls.Record(r.taps, r.offset));
        mls.Deconvolve(samples);
        ExpectOutput(samples, mls.ExpectedOutput(r.taps, r.offset), mls.length);
    }
}

// The fast route (register states from packed bits, a blocked transform in 32 or 64 bits,
// rows by jumps) against the plain one on random recordings: the same bits,
// inside the input bound, at the edge where the transform changes its width,
// and across the whole int32 range where results saturate.
TEST(Deconvolution, MatchesTheSimpleRouteBitForBitOnRandomRecordings)
{
    for (int type : {0, 4, 13, 19}) {
        PreparedMls mls(type);
        const long long edge = Int32Max >> mls.order;
        for (long long limit : {edge, edge + 1, Int32Max}) {
            std::mt19937_64 rng(static_cast<unsigned>(type * 7 + limit));
            std::uniform_int_distribution<long long> value(-limit, limit);
            std::vector<long long> x(static_cast<std::size_t>(mls.period));
            for (long long& v : x) v = value(rng);
            std::vector<std::int32_t> samples = mls.Input(x);
            const std::vector<std::int32_t> expected = ReferenceDeconvolution(mls, samples);
            mls.Deconvolve(samples);
            ASSERT_EQ(samples, expected) << "order " << mls.order << ", inputs up to " << limit;
        }
    }
}

// ac marks its state in the first two elements and leaves the recording
// where it is; a recording that holds the mark value itself is beyond the
// bound and takes the long route, which must not take it for marked.
TEST(Deconvolution, RecordingThatHoldsTheMarkIsDeconvolvedAsAnyOther)
{
    for (int type : {0, 19}) {
        PreparedMls mls(type);
        std::mt19937 rng(static_cast<unsigned>(type));
        std::uniform_int_distribution<long long> value(-1000, 1000);
        std::vector<long long> x(static_cast<std::size_t>(mls.period));
        for (long long& v : x) v = value(rng);
        x.front() = x.back() = prelith::WithinBlocksDone;
        std::vector<std::int32_t> samples = mls.Input(x);
        const std::vector<std::int32_t> expected = ReferenceDeconvolution(mls, samples);
        mls.Deconvolve(samples);
        ASSERT_EQ(samples, expected) << "order " << mls.order;
    }
}

// Between ac and ae the stages live in the thread's scratch, which another
// channel's ac takes over; ae then starts over from the recording. Two
// channels taken call by call in turn, and a channel finished on another
// thread, give what each gives alone.
TEST(Deconvolution, ChannelsTakenCallByCallInTurnStayApart)
{
    PreparedMls mls(13);
    std::vector<std::int32_t> left = mls.Input(mls.Record({{5, 300}, {70, -120}}));
    std::vector<std::int32_t> right = mls.Input(mls.Record({{900, 250}}, 40));
    std::vector<std::int32_t> third = mls.Input(mls.Record({{1, -77}}, 3));
    const std::vector<std::int32_t> expectedLeft = ReferenceDeconvolution(mls, left);
    const std::vector<std::int32_t> expectedRight = ReferenceDeconvolution(mls, right);
    const std::vector<std::int32_t> expectedThird = ReferenceDeconvolution(mls, third);
    ac(left.data(), mls.workArea.data(), mls.length);
    ac(right.data(), mls.workArea.data(), mls.length);
    ad(left.data(), mls.length, mls.order);
    ad(right.data(), mls.length, mls.order);
    ae(right.data(), mls.workArea.data(), mls.length);
    ae(left.data(), mls.workArea.data(), mls.length);
    EXPECT_EQ(left, expectedLeft);
    EXPECT_EQ(right, expectedRight);

    ac(third.data(), mls.workArea.data(), mls.length);
    std::thread([&] {
        ad(third.data(), mls.length, mls.order);
        ae(third.data(), mls.workArea.data(), mls.length);
    }).join();
    EXPECT_EQ(third, expectedThird);

    // This thread's scratch still holds a recording's stages when the same
    // array, filled anew, is started on another thread.
    auto refill = [&third](const std::vector<std::int32_t>& from) { std::copy(from.begin(), from.end(), third.begin()); };
    refill(mls.Input(mls.Record({{5, 300}, {70, -120}})));
    ac(third.data(), mls.workArea.data(), mls.length);
    refill(mls.Input(mls.Record({{900, 250}}, 40)));
    std::thread([&] { ac(third.data(), mls.workArea.data(), mls.length); }).join();
    ad(third.data(), mls.length, mls.order);
    ae(third.data(), mls.workArea.data(), mls.length);
    EXPECT_EQ(third, expectedRight);
}

TEST(DeconvolutionCalls, ThatDoNotMatchThePreparedSequenceClearOrLeaveTheSamples)
{
    PreparedMls mls(0);  // prepared for N = 1024
    std::vector<std::int32_t> unprepared(PRELITH_WORK_AREA_ELEMENTS, 0);
    auto filled = [](int n) { return std::vector<std::int32_t>(static_cast<std::size_t>(n) + 8, 9); };
    auto cleared = [](const std::vector<std::int32_t>& s, int n) {
        return std::all_of(s.begin(), s.begin() + n + 1, [](int v) { return v == 0; }) &&
               std::all_of(s.begin() + n + 1, s.end(), [](int v) { return v == 9; });
    };
    auto untouched = [](const std::vector<std::int32_t>& s) {
        return std::all_of(s.begin(), s.end(), [](int v) { return v == 9; });
    };

    auto s = filled(16384);
    ac(s.data(), mls.workArea.data(), 16384);
    EXPECT_TRUE(cleared(s, 16384)) << "ac with another length";
    s = filled(1024);
    ae(s.data(), unprepared.data(), 1024);
    EXPECT_TRUE(cleared(s, 1024)) << "ae with a work area never prepared";
    s = filled(1024);
    ad(s.data(), 1024, 11);
    EXPECT_TRUE(cleared(s, 1024)) << "ad with an order that is not the length's";
    for (int n : {3000, 0, -1024, 1 << 19}) {
        s = filled(3000);
        ac(s.data(), mls.workArea.data(), n);
        ad(s.data(), n, 10);
        ae(s.data(), mls.workArea.data(), n);
        EXPECT_TRUE(untouched(s)) << "unsupported length " << n;
    }
}

}  // namespace
}  // namespace velquor::test
