// The gather of rows for processors with AVX-512: sixteen lanes a row apart
// each jump sixteen rows at a time. Their samples are read one by one: with
// the transform in the second-level cache, sixteen plain loads take less time
// than one gather instruction.
// The fold-in of the low sixteen bits is four nibble tables of sixteen
// entries, one register each, so a jump reads no memory.

#include <immintrin.h>

#include "libs/prelith/RowGather.h"

#pragma GCC target("avx512f")
// GCC 12 takes the intrinsics' deliberately undefined pass-through operand for
// an uninitialised variable.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace velquor::prelith {

void GatherRowsAvx512(std::int32_t* lags, const std::int32_t* from, std::uint32_t firstRow, std::uint32_t mask,
                      int order)
{
    constexpr int Lanes = 16;
    const int period = (1 << order) - 1;
    alignas(64) std::uint32_t nibbles[4][16];
    FillChunkJumps<4, 4>(nibbles, Lanes, mask, order);
    const __m512i fold0 = _mm512_load_si512(nibbles[0]), fold1 = _mm512_load_si512(nibbles[1]);
    const __m512i fold2 = _mm512_load_si512(nibbles[2]), fold3 = _mm512_load_si512(nibbles[3]);

    alignas(64) std::uint32_t rows[Lanes];
    FirstRows(rows, Lanes, firstRow, mask, order);
    __m512i w = _mm512_load_si512(rows);
    // The permutes read the low four bits of each lane only: no masking between them.
    int j = 0;
    for (; j + Lanes <= period; j += Lanes) {
        _mm512_store_si512(rows, w);
#pragma GCC unroll 16
        for (int k = 0; k < Lanes; ++k) lags[j + k] = from[rows[k]];
        __m512i next = _mm512_xor_si512(_mm512_srli_epi32(w, 16), _mm512_permutexvar_epi32(w, fold0));
        next = _mm512_xor_si512(next, _mm512_permutexvar_epi32(_mm512_srli_epi32(w, 4), fold1));
        next = _mm512_xor_si512(next, _mm512_permutexvar_epi32(_mm512_srli_epi32(w, 8), fold2));
        w = _mm512_xor_si512(next, _mm512_permutexvar_epi32(_mm512_srli_epi32(w, 12), fold3));
    }
    _mm512_store_si512(rows, w);
    for (int k = 0; j + k < period; ++k) lags[j + k] = from[rows[k]];
}

}  // namespace velquor::prelith
