// The Hadamard kernels for processors with AVX-512 (8 64-bit lanes, twice as many of 32).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "libs/prelith/HadamardKernels.h"

#pragma GCC target("avx512f")

namespace velquor::prelith::avx512 {

#define HADAMARD_LANES 8
#include "libs/prelith/HadamardKernels.inl"
#undef HADAMARD_LANES

}  // namespace velquor::prelith::avx512

namespace velquor::prelith {

void HadamardAvx512(std::int32_t* samples, int order, std::int64_t* scratch) { avx512::Transform(samples, order, scratch); }

}  // namespace velquor::prelith
