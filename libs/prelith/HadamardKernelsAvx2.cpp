// The Hadamard kernels for processors with AVX2 (4 64-bit lanes, twice as many of 32).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "libs/prelith/HadamardKernels.h"

#pragma GCC target("avx2")

namespace velquor::prelith::avx2 {

#define HADAMARD_LANES 4
#include "libs/prelith/HadamardKernels.inl"
#undef HADAMARD_LANES

}  // namespace velquor::prelith::avx2

namespace velquor::prelith {

void HadamardAvx2(std::int32_t* samples, int order, std::int64_t* scratch) { avx2::Transform(samples, order, scratch); }

}  // namespace velquor::prelith
