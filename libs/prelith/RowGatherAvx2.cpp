// The gather of rows for processors with AVX2 and without AVX-512: eight
// lanes a row apart each jump eight rows at a time, and their samples are
// read one by one. A register permute looks up eight entries, so the fold-in
// of the low eight bits is three tables of three bits each (the last uses two).

#include <immintrin.h>

#include "libs/prelith/RowGather.h"

#pragma GCC target("avx2")

namespace velquor::prelith {

void GatherRowsAvx2(std::int32_t* lags, const std::int32_t* from, std::uint32_t firstRow, std::uint32_t mask,
                    int order)
{
    constexpr int Lanes = 8;
    const int period = (1 << order) - 1;
    alignas(32) std::uint32_t chunks[3][8];
    FillChunkJumps<3, 3>(chunks, Lanes, mask, order);
    const __m256i fold0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(chunks[0]));
    const __m256i fold1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(chunks[1]));
    const __m256i fold2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(chunks[2]));

    alignas(32) std::uint32_t rows[Lanes];
    FirstRows(rows, Lanes, firstRow, mask, order);
    __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(rows));
    // The permutes read the low three bits of each lane only: no masking between them.
    int j = 0;
    for (; j + Lanes <= period; j += Lanes) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(rows), w);
#pragma GCC unroll 8
        for (int k = 0; k < Lanes; ++k) lags[j + k] = from[rows[k]];
        __m256i next = _mm256_xor_si256(_mm256_srli_epi32(w, 8), _mm256_permutevar8x32_epi32(fold0, w));
        next = _mm256_xor_si256(next, _mm256_permutevar8x32_epi32(fold1, _mm256_srli_epi32(w, 3)));
        w = _mm256_xor_si256(next, _mm256_permutevar8x32_epi32(fold2, _mm256_srli_epi32(w, 6)));
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(rows), w);
    for (int k = 0; j + k < period; ++k) lags[j + k] = from[rows[k]];
}

}  // namespace velquor::prelith
