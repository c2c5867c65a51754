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

// Eight rows on: w_{j+8} = (w_j >> 8) ^ jump[w_j & 255]. The step is linear
// and shifts the row right, so after eight steps the low eight bits alone
// decide what was folded in. Eight lanes a row apart each jump eight rows at a
// time: the lags are written in order and no lane waits for the next row.
constexpr int JumpRows = 8;
constexpr int JumpEntries = 1 << JumpRows;

void FillRowJumps(std::uint32_t* jump, std::uint32_t mask, int order)
{
    jump[0] = 0;
    for (int bit = 0; bit < JumpRows; ++bit) {
        std::uint32_t w = 1u << bit;
        for (int step = 0; step < JumpRows; ++step) w = PreviousRow(w, mask, order);
        jump[1u << bit] = w;
    }
    for (unsigned b = 3; b < JumpEntries; ++b) {
        const unsigned lowest = b & (0u - b);
        if (b != lowest) jump[b] = jump[b ^ lowest] ^ jump[lowest];
    }
}

void ToLagOrder(std::int32_t* samples, const std::int32_t* workArea, int order, std::int32_t* scratch)
{
    const int length = 1 << order;
    const int period = length - 1;
    const std::uint32_t indexMask = static_cast<std::uint32_t>(period);
    const std::uint32_t mask = static_cast<std::uint32_t>(workArea[work_area::Mask]) & indexMask;
    std::memcpy(scratch, samples, sizeof(std::int32_t) * length);

    std::uint32_t jump[JumpEntries];
    FillRowJumps(jump, mask, order);
    std::uint32_t w[JumpRows];
    w[0] = static_cast<std::uint32_t>(workArea[work_area::FirstRow]) & indexMask;
    for (int k = 1; k < JumpRows; ++k) w[k] = PreviousRow(w[k - 1], mask, order);

    std::int32_t* lags = samples + 1;
    int j = 0;
    for (; j + JumpRows <= period; j += JumpRows) {
        for (int k = 0; k < JumpRows; ++k) {
            lags[j + k] = scratch[w[k]];
            w[k] = (w[k] >> JumpRows) ^ jump[w[k] & (JumpEntries - 1)];
        }
    }
    for (int k = 0; j + k < period; ++k) lags[j + k] = scratch[w[k]];
    samples[0] = 0;
    samples[length] = 0;
}

}  // namespace velquor::prelith
