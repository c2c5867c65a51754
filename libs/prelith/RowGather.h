#pragma once
// The rows of the transform read in lag order (ae's gather), compiled for two
// instruction sets; MlsPermutation.cpp picks one.

#include <cstdint>

#include "libs/prelith/TapSets.h"

namespace velquor::prelith {

// lags[j] = from[w_j] for j = 0 .. 2^order - 2, where w_0 = firstRow and
// w_{j+1} = PreviousRow(w_j). firstRow and mask lie below 2^order.
void GatherRowsGeneric(std::int32_t* lags, const std::int32_t* from, std::uint32_t firstRow, std::uint32_t mask,
                       int order);
void GatherRowsAvx2(std::int32_t* lags, const std::int32_t* from, std::uint32_t firstRow, std::uint32_t mask,
                    int order);
void GatherRowsAvx512(std::int32_t* lags, const std::int32_t* from, std::uint32_t firstRow, std::uint32_t mask,
                      int order);

// The row `steps` rows on. The step is linear and shifts the row right, so
// steps rows on, w is (w >> steps) ^ (what its low `steps` bits fold in),
// and that part is linear in those bits: the variants tabulate it.
inline std::uint32_t RowsOn(std::uint32_t w, int steps, std::uint32_t mask, int order)
{
    for (int step = 0; step < steps; ++step) w = PreviousRow(w, mask, order);
    return w;
}

// The rows of the first `lanes` lags, one lane each: w_0 = firstRow, then one row on per lane.
inline void FirstRows(std::uint32_t* rows, int lanes, std::uint32_t firstRow, std::uint32_t mask, int order)
{
    rows[0] = firstRow;
    for (int k = 1; k < lanes; ++k) rows[k] = PreviousRow(rows[k - 1], mask, order);
}

// The fold-in of a jump of `steps` rows split into chunks of the low bits,
// for lookups in registers: table[k][x] is what chunk k folds in when its
// value is x. Bits past the low `steps` fold in nothing, so a lookup needs
// no mask for them.
template <int ChunkBits, int Chunks>
void FillChunkJumps(std::uint32_t (*table)[1 << ChunkBits], int steps, std::uint32_t mask, int order)
{
    constexpr int Bits = ChunkBits * Chunks;
    std::uint32_t bitJump[Bits];
    for (int b = 0; b < Bits; ++b) bitJump[b] = b < steps ? RowsOn(1u << b, steps, mask, order) : 0;
    for (int k = 0; k < Chunks; ++k) {
        table[k][0] = 0;
        for (unsigned x = 1; x < (1u << ChunkBits); ++x) {
            const unsigned lowest = x & (0u - x);
            table[k][x] = table[k][x ^ lowest] ^ bitJump[ChunkBits * k + __builtin_ctz(lowest)];
        }
    }
}

}  // namespace velquor::prelith
