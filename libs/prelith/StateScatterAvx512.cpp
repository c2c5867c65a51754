// The scatter for processors with AVX-512: the states of sixteen samples from
// one eight-byte load of the packed bits, shifted lane by lane, and one
// scatter instruction for their samples.

#include <immintrin.h>

#include <cstring>

#include "libs/prelith/StateScatter.h"

#pragma GCC target("avx512f")
// GCC 12 takes the intrinsics' deliberately undefined pass-through operand for
// an uninitialised variable.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace velquor::prelith {

void ScatterStatesAvx512(std::int32_t* to, const std::int32_t* recorded, const unsigned char* bits, int order)
{
    constexpr int Lanes = 16;
    const int period = (1 << order) - 1;
    const __m512i firstShifts = _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512i lastShifts = _mm512_setr_epi64(8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i indexMask = _mm512_set1_epi64(period);
    int t = 0;
    for (; t + Lanes <= period; t += Lanes) {
        std::uint64_t window;
        std::memcpy(&window, bits + t / 8, sizeof window);
        const __m512i w = _mm512_set1_epi64(static_cast<long long>(window));
        const __m256i first = _mm512_cvtepi64_epi32(_mm512_and_si512(_mm512_srlv_epi64(w, firstShifts), indexMask));
        const __m256i last = _mm512_cvtepi64_epi32(_mm512_and_si512(_mm512_srlv_epi64(w, lastShifts), indexMask));
        const __m512i states = _mm512_inserti64x4(_mm512_castsi256_si512(first), last, 1);
        _mm512_i32scatter_epi32(to, states, _mm512_loadu_si512(recorded + t), 4);
    }
    std::uint64_t window;
    std::memcpy(&window, bits + t / 8, sizeof window);
    const std::uint32_t mask = static_cast<std::uint32_t>(period);
    for (int i = 0; t + i < period; ++i) to[static_cast<std::uint32_t>(window >> i) & mask] = recorded[t + i];
}

}  // namespace velquor::prelith
