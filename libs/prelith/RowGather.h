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

// The fold-in of a jump of `steps` rows split into chunks of the low bits,
// for lookups in registers: table[k][x] is what chunk k folds in when its
// value is x. Bits past the low `steps` fold in nothing, so a lookup needs
// no mask for them.
template <int ChunkBits, int Chunks>
void FillChunkJumps(std::uint32_t (*table)[1 << ChunkBits], int steps, std::uint32_t mask, int order)
{
    for (int k = 0; k < Chunks; ++k) {
        for (unsigned x = 0; x < (1u << ChunkBits); ++x) {
            std::uint32_t fold = 0;
            for (int b = 0; b < ChunkBits; ++b) {
                const int bit = ChunkBits * k + b;
                if ((x >> b & 1u) != 0 && bit < steps) fold ^= RowsOn(1u << bit, steps, mask, order);
            }
            table[k][x] = fold;
        }
    }
}

}  // namespace velquor::prelith
