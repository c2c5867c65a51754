// The Hadamard kernels for processors with AVX2 (4 64-bit lanes, twice as many of 32).

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "libs/prelith/HadamardKernels.h"

#pragma GCC target("avx2")

namespace velquor::prelith::avx2 {

#define HADAMARD_LANES 4
#define HADAMARD_AVX2_SIGN
#include "libs/prelith/HadamardKernels.inl"
#undef HADAMARD_LANES
#undef HADAMARD_AVX2_SIGN

}  // namespace velquor::prelith::avx2

namespace velquor::prelith {

const HadamardKernelSet HadamardAvx2 = {avx2::Transform, avx2::BlockStages32, avx2::CrossStages32};

}  // namespace velquor::prelith
