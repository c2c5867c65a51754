#include "libs/prelith/MlsPermutation.h"

#include <cstring>

#include "libs/prelith/TapSets.h"
#include "libs/prelith/WorkArea.h"

namespace velquor::prelith {

void ToTransformOrder(std::int32_t* samples, const std::int32_t* workArea, int order, std::int32_t* scratch)
{
    const int length = 1 << order;
    const int period = length - 1;
    const std::uint32_t indexMask = static_cast<std::uint32_t>(period);
    const std::int32_t* columns = workArea + work_area::Columns;
    const std::int32_t* recorded = samples + 2;
    // Index 0 is no register state: it takes no sample.
    scratch[0] = 0;
    for (int t = 0; t < period; ++t) {
        scratch[static_cast<std::uint32_t>(columns[t]) & indexMask] = recorded[t];
    }
    std::memcpy(samples, scratch, sizeof(std::int32_t) * length);
    samples[length] = 0;
}

void ToLagOrder(std::int32_t* samples, const std::int32_t* workArea, int order, std::int32_t* scratch)
{
    const int length = 1 << order;
    const int period = length - 1;
    const std::uint32_t indexMask = static_cast<std::uint32_t>(period);
    const std::uint32_t mask = static_cast<std::uint32_t>(workArea[work_area::Mask]) & indexMask;
    std::memcpy(scratch, samples, sizeof(std::int32_t) * length);

    // Independent chains keep the register steps from serialising the reads.
    std::uint32_t w[RowChains];
    for (int k = 0; k < RowChains; ++k) {
        w[k] = static_cast<std::uint32_t>(workArea[work_area::RowStarts + k]) & indexMask;
    }
    const int chain = RowChainLength(period);
    const int lastChain = period - (RowChains - 1) * chain;
    std::int32_t* lags = samples + 1;
    for (int s = 0; s < lastChain; ++s) {
        for (int k = 0; k < RowChains; ++k) {
            lags[k * chain + s] = scratch[w[k]];
            w[k] = PreviousRow(w[k], mask, order);
        }
    }
    for (int s = lastChain; s < chain; ++s) {
        for (int k = 0; k < RowChains - 1; ++k) {
            lags[k * chain + s] = scratch[w[k]];
            w[k] = PreviousRow(w[k], mask, order);
        }
    }
    samples[0] = 0;
    samples[length] = 0;
}

}  // namespace velquor::prelith
