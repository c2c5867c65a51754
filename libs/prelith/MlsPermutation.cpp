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
