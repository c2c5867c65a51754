// Every instruction-set variant of the transform against a plain one, with
// inputs inside the bound and across the whole int32 range.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "MlsFixture.h"
#include "libs/prelith/HadamardKernels.h"

namespace velquor::test {
namespace {

std::vector<std::int32_t> Random(int order, std::int64_t limit, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<std::int64_t> value(-limit, limit);
    std::vector<std::int32_t> x(static_cast<std::size_t>(1) << order);
    for (auto& v : x) v = static_cast<std::int32_t>(std::clamp<std::int64_t>(value(rng), INT32_MIN, INT32_MAX));
    return x;
}

struct Variant {
    const char* name;
    const char* feature;  // nullptr: every x86-64 processor
    const prelith::HadamardKernelSet& kernels;
};

const Variant Variants[] = {
    {"generic", nullptr, prelith::HadamardGeneric},
    {"avx2", "avx2", prelith::HadamardAvx2},
    {"avx512", "avx512f", prelith::HadamardAvx512},
};

bool Supported(const Variant& v)
{
    __builtin_cpu_init();
    if (!v.feature) return true;
    return std::string(v.feature) == "avx2" ? __builtin_cpu_supports("avx2") : __builtin_cpu_supports("avx512f");
}

TEST(HadamardKernels, PlainTransformIsTheDefinition)
{
    // D[u] = 2 * sum of x[c] where popcount(u & c) is odd.
    const std::vector<std::int32_t> x = Random(10, 1 << 20, 1);
    const std::vector<std::int32_t> d = PlainTransform(x);
    for (std::size_t u = 0; u < x.size(); ++u) {
        std::int64_t sum = 0;
        for (std::size_t c = 0; c < x.size(); ++c) {
            if (std::popcount(u & c) & 1) sum += 2 * static_cast<std::int64_t>(x[c]);
        }
        ASSERT_EQ(d[u], Clamped(sum)) << u;
    }
}

TEST(HadamardKernels, EveryVariantMatchesThePlainTransform)
{
    // The kernels want their scratch aligned to 64 bytes, as the library's is.
    struct alignas(64) Line { std::int64_t words[8]; };
    std::vector<Line> lines((std::size_t{1} << 18) / 8);
    std::int64_t* scratch = lines.front().words;
    for (const Variant& v : Variants) {
        if (!Supported(v)) {
            std::printf("%s: not supported by this processor, not checked\n", v.name);
            continue;
        }
        for (int order = 10; order <= 18; ++order) {
            const std::int64_t bound = 2147483640LL >> order;
            for (std::int64_t limit : {bound, std::int64_t{INT32_MAX}}) {
                const std::vector<std::int32_t> x = Random(order, limit, static_cast<unsigned>(order));
                const std::vector<std::int32_t> expected = PlainTransform(x);
                std::vector<std::int32_t> samples = x;
                v.kernels.transform(samples.data(), order, scratch);
                ASSERT_EQ(samples, expected) << v.name << " order " << order << " inputs up to " << limit;

                // The two passes between arrays: the same D inside the bound, a refusal beyond it.
                std::vector<std::uint32_t> withinBlocks(x.size());
                const bool fits = v.kernels.blockStages(x.data(), withinBlocks.data(), order);
                ASSERT_EQ(fits, limit == bound) << v.name << " order " << order;
                if (!fits) continue;
                std::vector<std::int32_t> d(x.size());
                v.kernels.crossStages(withinBlocks.data(), d.data(), order);
                ASSERT_EQ(d, expected) << v.name << " order " << order << " in two passes";

                // And in place, as the deconvolution runs them.
                std::vector<std::int32_t> inPlace = x;
                auto* words = reinterpret_cast<std::uint32_t*>(inPlace.data());
                ASSERT_TRUE(v.kernels.blockStages(inPlace.data(), words, order));
                v.kernels.crossStages(words, inPlace.data(), order);
                ASSERT_EQ(inPlace, expected) << v.name << " order " << order << " in place";
            }
        }
    }
}

}  // namespace
}  // namespace velquor::test
