// The Hadamard kernels for processors with AVX-512 (8 64-bit lanes, twice as many of 32).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "libs/prelith/HadamardKernels.h"

#pragma GCC target("avx512f")

namespace velquor::prelith::avx512 {

#define HADAMARD_LANES 8
#include "libs/prelith/HadamardKernels.inl"
#undef HADAMARD_LANES

}  // namespace velquor::prelith::avx512

namespace velquor::prelith {

const HadamardKernelSet HadamardAvx512 = {avx512::Transform, avx512::BlockStages32, avx512::CrossStages32};

}  // namespace velquor::prelith
