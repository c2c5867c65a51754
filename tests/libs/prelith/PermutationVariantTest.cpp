// Every instruction-set variant of ac's scatter and ae's gather against the
// registers stepped one state or row at a time: all lanes, the jumps and the
// samples left over after the last full register.

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "libs/prelith/RowGather.h"
#include "libs/prelith/StateScatter.h"
#include "libs/prelith/TapSets.h"

namespace velquor::test {
namespace {

// Runs the vectorised scatter and gather routines beside a plain walk through the register and
// demands identical output. Each test holds a table of variants whose supported flag comes from
// the processor probes, and the flag has to be tested before the call, because an unsupported
// instruction would end the process. For each register the expected array is built one NextState
// or PreviousRow step at a time, then each supported variant gets the same random input and is
// compared element for element.
bool HasAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

template <class Function>
struct Variant {
    const char* name;
    bool supported;
    Function function;
};

// Maximal registers (feedback bit order - k for tap k), shortest to longest.
struct Register {
    int order;
    std::uint32_t mask;
};
// The scatter test relies on these registers being maximal: only then do the 2^order - 1 steps
// visit each non-zero state once, so that no two samples land in the same slot.
constexpr Register Registers[] = {
    {10, (1u << 0) | (1u << 3)},   // taps 10, 7
    {11, (1u << 0) | (1u << 9)},   // taps 11, 2
    {15, (1u << 0) | (1u << 1)},   // taps 15, 14
    {17, (1u << 0) | (1u << 14)},  // taps 17, 3
    {18, (1u << 0) | (1u << 11)},  // taps 18, 7
};

// The fixed seed makes a failure repeatable, and casting the full 32-bit output gives negative
// values as well as positive ones.
std::vector<std::int32_t> RandomValues(std::size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::int32_t> values(count);
    for (std::int32_t& x : values) x = static_cast<std::int32_t>(rng());
    return values;
}

TEST(StateScatter, EveryVariantSendsEachSampleToItsRegisterState)
{
    using Scatter = void (*)(std::int32_t*, const std::int32_t*, const unsigned char*, int);
    const Variant<Scatter> variants[] = {
        {"generic", true, prelith::ScatterStatesGeneric},
        {"avx512", HasAvx512(), prelith::ScatterStatesAvx512},
    };
    for (const Register& r : Registers) {
        const int length = 1 << r.order;
        const int period = length - 1;
        // The register from all ones; its low bit is the sequence, packed with 64 bits past the period.
        std::vector<std::uint32_t> states(static_cast<std::size_t>(period));
        // The period 2^order - 1 is also the state with all bits set, for example 1023 for order
        // 10.
        std::uint32_t v = static_cast<std::uint32_t>(period);
        for (std::uint32_t& state : states) {
            state = v;
            v = prelith::NextState(v, r.mask, r.order);
        }
        // The size is rounded up to whole bytes: order 10 needs 1023 + 64 = 1087 bits, so (1023 +
        // 71) / 8 = 136 bytes.
        std::vector<unsigned char> bits(static_cast<std::size_t>((period + 64 + 7) / 8), 0);
        // The loop fills the last byte completely, and the modulo restarts the sequence after one
        // period, so bit 1023 of order 10 repeats bit 0.
        for (std::size_t t = 0; t < 8 * bits.size(); ++t) {
            // Bits are packed from the low end of each byte: t = 10 goes to bit 2 of byte 1.
            bits[t / 8] |= static_cast<unsigned char>((states[t % states.size()] & 1u) << (t % 8));
        }

        const std::vector<std::int32_t> recorded = RandomValues(states.size(), static_cast<unsigned>(r.order));
        // State 0 never occurs, so slot 0 keeps the 7 here and must keep it in each variant's
        // output too.
        std::vector<std::int32_t> expected(static_cast<std::size_t>(length), 7);
        for (std::size_t t = 0; t < states.size(); ++t) expected[states[t]] = recorded[t];
        for (const auto& variant : variants) {
            if (!variant.supported) {
                std::printf("%s: not supported by this processor, not checked\n", variant.name);
                continue;
            }
            std::vector<std::int32_t> to(static_cast<std::size_t>(length), 7);
            variant.function(to.data(), recorded.data(), bits.data(), r.order);
            ASSERT_EQ(to, expected) << variant.name << ", order " << r.order;
        }
    }
}

TEST(RowGather, EveryVariantFollowsTheRowRecurrence)
{
    using Gather = void (*)(std::int32_t*, const std::int32_t*, std::uint32_t, std::uint32_t, int);
    const Variant<Gather> variants[] = {
        {"generic", true, prelith::GatherRowsGeneric},
        {"avx2", HasAvx2(), prelith::GatherRowsAvx2},
        {"avx512", HasAvx512(), prelith::GatherRowsAvx512},
    };
    for (const Register& r : Registers) {
        const int length = 1 << r.order;
        const std::vector<std::int32_t> from = RandomValues(static_cast<std::size_t>(length), static_cast<unsigned>(r.order));
        // The recurrence is started from the lowest non-zero row and from the row with all bits
        // set.
        for (std::uint32_t firstRow : {1u, static_cast<std::uint32_t>(length - 1)}) {
            std::vector<std::int32_t> expected(static_cast<std::size_t>(length - 1));
            std::uint32_t w = firstRow;
            for (std::int32_t& e : expected) {
                e = from[w];
                w = prelith::PreviousRow(w, r.mask, r.order);
            }
            for (const auto& variant : variants) {
                if (!variant.supported) continue;
                // One element more than the gather may write, to see it stop.
                std::vector<std::int32_t> lags(static_cast<std::size_t>(length), 7);
                variant.function(lags.data(), from.data(), firstRow, r.mask, r.order);
                EXPECT_EQ(lags.back(), 7) << variant.name << ", order " << r.order;
                // The guard element has to go before the comparison, since expected holds only
                // length - 1 lags.
                lags.pop_back();
                ASSERT_EQ(lags, expected) << variant.name << ", order " << r.order << ", first row " << firstRow;
            }
        }
    }
}

}  // namespace
}  // namespace velquor::test
