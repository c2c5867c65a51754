#include "libs/prelith/MlsPermutation.h"

#include <cstring>

#include "libs/prelith/RowGather.h"
#include "libs/prelith/TapSets.h"
#include "libs/prelith/WorkArea.h"

namespace velquor::prelith {

void ToTransformOrder(std::int32_t* samples, const std::int32_t* workArea, int order, std::int32_t* scratch)
{
    const int length = 1 << order;
    const int period = length - 1;
    const std::uint32_t indexMask = static_cast<std::uint32_t>(period);
    // The states come from the packed bits, a table small enough to stay in
    // the first-level cache, instead of a table as large as the recording.
    const unsigned char* bits = reinterpret_cast<const unsigned char*>(workArea + work_area::SequenceBits);
    const std::int32_t* recorded = samples + 2;
    // Index 0 is no register state: it takes no sample.
    scratch[0] = 0;
    int t = 0;
    for (; t + 8 <= period; t += 8) {
        std::uint64_t window;
        std::memcpy(&window, bits + t / 8, sizeof window);
        for (int i = 0; i < 8; ++i) scratch[static_cast<std::uint32_t>(window >> i) & indexMask] = recorded[t + i];
    }
    std::uint64_t window;
    std::memcpy(&window, bits + t / 8, sizeof window);
    for (int i = 0; t + i < period; ++i) scratch[static_cast<std::uint32_t>(window >> i) & indexMask] = recorded[t + i];
    std::memcpy(samples, scratch, sizeof(std::int32_t) * length);
    samples[length] = 0;
}

namespace {

using RowGather = void (*)(std::int32_t*, const std::int32_t*, std::uint32_t, std::uint32_t, int);

RowGather PickRowGather()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") ? GatherRowsAvx512 : GatherRowsGeneric;
}

}  // namespace

void ToLagOrder(std::int32_t* samples, const std::int32_t* workArea, int order, std::int32_t* scratch)
{
    static const RowGather gatherRows = PickRowGather();
    const int length = 1 << order;
    const std::uint32_t indexMask = static_cast<std::uint32_t>(length - 1);
    const std::uint32_t mask = static_cast<std::uint32_t>(workArea[work_area::Mask]) & indexMask;
    const std::uint32_t firstRow = static_cast<std::uint32_t>(workArea[work_area::FirstRow]) & indexMask;
    std::memcpy(scratch, samples, sizeof(std::int32_t) * length);
    gatherRows(samples + 1, scratch, firstRow, mask, order);
    samples[0] = 0;
    samples[length] = 0;
}

}  // namespace velquor::prelith
