// Every instruction-set variant of ae's gather against the row recurrence
// stepped one row at a time: all lanes, the jumps and the lanes left over.

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "libs/prelith/RowGather.h"

namespace velquor::test {
namespace {

using Gather = void (*)(std::int32_t*, const std::int32_t*, std::uint32_t, std::uint32_t, int);

struct Variant {
    const char* name;
    bool supported;
    Gather gather;
};

// Feedback masks of registers of each order (bit order - k for tap k); the
// gather must follow the recurrence for any of them, maximal or not.
struct Register {
    int order;
    std::uint32_t mask;
};
constexpr Register Registers[] = {
    {10, (1u << 0) | (1u << 3)},                          // taps 10, 7
    {11, (1u << 0) | (1u << 9) | (1u << 5) | (1u << 1)},
    {13, (1u << 0) | (1u << 9) | (1u << 10) | (1u << 12)},
    {16, (1u << 0) | (1u << 11) | (1u << 13) | (1u << 14)},
    {17, (1u << 0) | (1u << 14)},
    {18, (1u << 0) | (1u << 11)},                         // taps 18, 7
};

TEST(RowGather, EveryVariantFollowsTheRowRecurrence)
{
    __builtin_cpu_init();
    const Variant variants[] = {
        {"generic", true, prelith::GatherRowsGeneric},
        {"avx512", __builtin_cpu_supports("avx512f") != 0, prelith::GatherRowsAvx512},
    };
    for (const Variant& v : variants) {
        if (!v.supported) {
            std::printf("%s: not supported by this processor, not checked\n", v.name);
            continue;
        }
        for (const Register& r : Registers) {
            const int length = 1 << r.order;
            std::mt19937 rng(static_cast<unsigned>(r.order));
            std::vector<std::int32_t> from(static_cast<std::size_t>(length));
            for (std::int32_t& x : from) x = static_cast<std::int32_t>(rng());
            for (std::uint32_t firstRow : {1u, static_cast<std::uint32_t>(length - 1)}) {
                std::vector<std::int32_t> expected(static_cast<std::size_t>(length - 1));
                std::uint32_t w = firstRow;
                for (std::int32_t& e : expected) {
                    e = from[w];
                    w = prelith::PreviousRow(w, r.mask, r.order);
                }
                // One element more than the gather may write, to see it stop.
                std::vector<std::int32_t> lags(static_cast<std::size_t>(length), 7);
                v.gather(lags.data(), from.data(), firstRow, r.mask, r.order);
                EXPECT_EQ(lags.back(), 7) << v.name << ", order " << r.order;
                lags.pop_back();
                ASSERT_EQ(lags, expected) << v.name << ", order " << r.order << ", first row " << firstRow;
            }
        }
    }
}

}  // namespace
}  // namespace velquor::test
