#pragma once
// Recorded samples sent to their register states (ac's scatter), compiled for
// two instruction sets; MlsPermutation.cpp picks one.

#include <cstdint>

namespace velquor::prelith {

// to[v_t] = recorded[t] for t = 0 .. 2^order - 2, where v_t is the `order`
// bits of `bits` (packed eight to a byte) from bit t on. bits holds 64 bits
// past the period; every index is masked to 2^order - 1.
void ScatterStatesGeneric(std::int32_t* to, const std::int32_t* recorded, const unsigned char* bits, int order);
void ScatterStatesAvx512(std::int32_t* to, const std::int32_t* recorded, const unsigned char* bits, int order);

}  // namespace velquor::prelith
