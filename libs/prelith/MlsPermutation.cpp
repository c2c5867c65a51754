/*
 * Carries samples from recording order to transform order and from there to lag order. The first
 * step scatters by states read from the packed sequence bits, the second gathers by a row sequence
 * given by a first row and a mask. Each picks its routine for the processor on its first call and
 * keeps it.
 */
#include "libs/prelith/MlsPermutation.h"

#include "libs/prelith/RowGather.h"
#include "libs/prelith/StateScatter.h"
#include "libs/prelith/TapSets.h"
#include "libs/prelith/WorkArea.h"

namespace velquor::prelith {

namespace {

using StateScatter = void (*)(std::int32_t*, const std::int32_t*, const unsigned char*, int);
using RowGather = void (*)(std::int32_t*, const std::int32_t*, std::uint32_t, std::uint32_t, int);

bool HasAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

RowGather FastestRowGather()
{
    if (HasAvx512()) return GatherRowsAvx512;
    // Relies on HasAvx512 having run __builtin_cpu_init just before.
    if (__builtin_cpu_supports("avx2")) return GatherRowsAvx2;
    return GatherRowsGeneric;
}

}  // namespace

void ToTransformOrder(std::int32_t* transformOrder, const std::int32_t* samples, const std::int32_t* workArea,
                      int order)
{
    static const StateScatter scatterStates = HasAvx512() ? ScatterStatesAvx512 : ScatterStatesGeneric;
    // The states come from the packed bits, a table small enough to stay in
    // the first-level cache, instead of a table as large as the recording.
    const unsigned char* bits = reinterpret_cast<const unsigned char*>(workArea + work_area::SequenceBits);
    transformOrder[0] = 0;
    scatterStates(transformOrder, samples + 2, bits, order);
}

void ToLagOrder(std::int32_t* samples, const std::int32_t* transformOrder, const std::int32_t* workArea, int order)
{
    static const RowGather gatherRows = FastestRowGather();
    const int length = 1 << order;
    // For order 3 the length is 8 and the mask 7, which keeps both work area values within 0..7.
    const std::uint32_t indexMask = static_cast<std::uint32_t>(length - 1);
    const std::uint32_t mask = static_cast<std::uint32_t>(workArea[work_area::Mask]) & indexMask;
    const std::uint32_t firstRow = static_cast<std::uint32_t>(workArea[work_area::FirstRow]) & indexMask;
    // Lag 0 lands in samples[1], so samples needs 2^order + 1 elements, with both ends set to zero
    // below.
    gatherRows(samples + 1, transformOrder, firstRow, mask, order);
    samples[0] = 0;
    samples[length] = 0;
}

}  // namespace velquor::prelith
