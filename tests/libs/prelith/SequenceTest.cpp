// The sequences of the 20 MLS signal types and the preparation exports.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "MlsFixture.h"

namespace velquor::test {
namespace {

// Compares the prepared sequences with the tap lists written out here, then calls the preparation
// exports directly. The parameterised test takes one signal type at a time and checks balance,
// recurrence, autocorrelation and the entries around the period. The remaining tests cover ag,
// which supplies the one-based index and the tables, and the refusals of aa and ab, where arrays
// filled with a marker value show whether anything was written.
struct NamedTaps {
    int order;
    std::vector<int> taps;  // as the signal-type list names them
};

// The row number is the signal type, so the rows must stay in this order; the sequence test and
// the order table test both index by it.
const NamedTaps TypeTaps[PRELITH_SIGNAL_TYPES] = {
    {10, {10, 7}},
    {11, {11, 2}},
    {12, {12, 11, 10, 2}},
    {12, {12, 7, 4, 3}},
    {13, {13, 4, 3, 1}},
    {13, {13, 12, 11, 9, 6, 5, 2, 1}},
    {14, {14, 13, 12, 2}},
    {14, {14, 12, 11, 1}},
    {14, {14, 12, 10, 9, 7, 5, 3, 1}},
    {15, {15, 14}},
    {15, {15, 11}},
    {15, {15, 8}},
    {15, {15, 12, 11, 8, 7, 6, 4, 2}},
    {16, {16, 5, 3, 2}},
    {16, {16, 12, 11, 10, 7, 4, 3, 2}},
    {17, {17, 3}},
    {17, {17, 14, 13, 9}},
    {17, {17, 14, 11, 9, 6, 5}},
    {17, {17, 15, 13, 11, 10, 9, 8, 4, 2, 1}},
    {18, {18, 7}},
};

class SignalTypeSequence : public ::testing::TestWithParam<int> {};

TEST_P(SignalTypeSequence, IsTheMaximalLengthSequenceOfItsTaps)
{
    const int type = GetParam();
    const PreparedMls mls(type);
    ASSERT_EQ(mls.order, TypeTaps[type].order);
    const int period = mls.period;

    std::vector<int> values(static_cast<std::size_t>(period));
    for (int t = 0; t < period; ++t) {
        // Sample t is stored at entry t + 1, because entry 0 holds the value that precedes the
        // period.
        const int v = mls.sequence[static_cast<std::size_t>(t) + 1];
        ASSERT_TRUE(v == 1 || v == -1) << "entry " << t + 1;
        values[static_cast<std::size_t>(t)] = v;
    }
    // A maximal register passes through each non-zero state once, which gives one more -1 than +1:
    // 512 against 511 for order 10.
    EXPECT_EQ(std::count(values.begin(), values.end(), -1), mls.length / 2);

    // The bits (1 where the entry is -1) follow the named taps: b[t] = xor of b[t - k].
    auto bit = [&](long long t) { return values[static_cast<std::size_t>(((t % period) + period) % period)] == -1; };
    // The first samples look back across the start of the period, which the double modulo in bit
    // allows: with period 1023, t = 0 and k = 10 read sample 1013.
    for (int t = 0; t < period; ++t) {
        bool feedback = false;
        for (int k : TypeTaps[type].taps) feedback ^= bit(t - k);
        ASSERT_EQ(bit(t), feedback) << "t = " << t;
    }

    // Two-valued autocorrelation: the period is 2^n - 1 and no shorter.
    const std::vector<long long> r = CircularAutocorrelation(values);
    EXPECT_EQ(r[0], period);
    // If the sequence repeated after fewer samples, the value at that lag would be the full period
    // instead of -1.
    for (int k = 1; k < period; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k)], -1) << "lag " << k;

    // Entries past the period continue it; entry 0 precedes it.
    for (int k = 0; k < 3; ++k) {
        // For order 10 this compares entries 1024, 1025 and 1026 with entries 1, 2 and 3.
        EXPECT_EQ(mls.sequence[static_cast<std::size_t>(mls.length + k)], mls.sequence[static_cast<std::size_t>(1 + k)]);
    }
    EXPECT_EQ(mls.sequence[static_cast<std::size_t>(mls.length) + 3], 0) << "nothing written beyond";
    EXPECT_EQ(mls.sequence[0], mls.sequence[static_cast<std::size_t>(period)]);
}

// The upper end of Range is exclusive, so the last type tested is PRELITH_SIGNAL_TYPES - 1.
INSTANTIATE_TEST_SUITE_P(AllMlsTypes, SignalTypeSequence, ::testing::Range(0, PRELITH_SIGNAL_TYPES));

TEST(OrderTables, IndexPointsAtTheTypeAndStaysInTheTableForOtherTypes)
{
    for (int type : {0, 7, 19, 20, 21, 22, -1, 1000}) {
        // The index starts at -5, a value ag must replace for valid and invalid types alike.
        std::int32_t index = -5, orders[20] = {}, params[20] = {};
        ag(type, &index, orders, params);
        // The index counts from one, so type 7 gives 8, and a type outside 0 to 19 falls back to
        // 1, the first table entry.
        const int expected = (type >= 0 && type < 20) ? type + 1 : 1;
        EXPECT_EQ(index, expected) << "type " << type;
        for (int t = 0; t < 20; ++t) EXPECT_EQ(orders[t], TypeTaps[t].order);
    }
    std::int32_t index = 0;
    ag(3, &index, nullptr, nullptr);  // tables missing: only the index
    EXPECT_EQ(index, 4);
}

TEST(PrepareSequence, RefusesUnusableTablesAndSmallArraysWithoutWriting)
{
    std::int32_t orders[20] = {}, params[20] = {}, index = 0;
    // The tables start out valid; each case then overwrites entry 0, the one that index 1 selects.
    ag(0, &index, orders, params);
    struct Case {
        const char* what;
        int index;
        int order;
        std::uint32_t taps;
        int limit;
    };
    // Here tap k is bit k - 1, so taps 10 and 7 become bits 9 and 6.
    const std::uint32_t taps10_7 = (1u << 9) | (1u << 6);
    const Case cases[] = {
        {"index 0", 0, 10, taps10_7, PRELITH_ARRAY_CAPACITY},
        {"index 21", 21, 10, taps10_7, PRELITH_ARRAY_CAPACITY},
        {"order 9", 1, 9, (1u << 8) | (1u << 4), PRELITH_ARRAY_CAPACITY},
        {"order 19", 1, 19, (1u << 18) | (1u << 13), PRELITH_ARRAY_CAPACITY},
        {"taps 10,5 are not maximal", 1, 10, (1u << 9) | (1u << 4), PRELITH_ARRAY_CAPACITY},
        {"tap of the order missing", 1, 10, (1u << 8) | (1u << 6), PRELITH_ARRAY_CAPACITY},
        {"tap above the order", 1, 10, taps10_7 | (1u << 12), PRELITH_ARRAY_CAPACITY},
        {"work area one entry short", 1, 10, taps10_7, 1038},
        {"negative limit", 1, 10, taps10_7, -1},
    };
    for (const Case& c : cases) {
        orders[0] = c.order;
        params[0] = static_cast<std::int32_t>(c.taps);
        // Both arrays keep their full size in each case, and the short or negative limit is only
        // what aa is told.
        std::vector<std::int32_t> sequence(PRELITH_ARRAY_CAPACITY, 77), work(PRELITH_WORK_AREA_ELEMENTS, 77);
        std::int32_t idx = c.index, start = 0, limit = c.limit;
        aa(&idx, orders, &start, params, sequence.data(), work.data(), &limit);
        EXPECT_TRUE(std::all_of(sequence.begin(), sequence.end(), [](int v) { return v == 77; })) << c.what;
        EXPECT_TRUE(std::all_of(work.begin(), work.end(), [](int v) { return v == 77; })) << c.what;
    }
}

TEST(CompleteSequence, LeavesTheArrayAloneForAnUnsupportedLength)
{
    // The lengths are zero, not a power of two, below 2^10, above 2^18, and negative.
    for (int length : {0, 1000, 512, 1 << 19, -1024}) {
        std::vector<std::int32_t> sequence(PRELITH_ARRAY_CAPACITY, 5);
        ab(sequence.data(), length);
        EXPECT_TRUE(std::all_of(sequence.begin(), sequence.end(), [](int v) { return v == 5; })) << length;
    }
}

}  // namespace
}  // namespace velquor::test
