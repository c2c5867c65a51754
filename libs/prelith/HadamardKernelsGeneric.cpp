// The Hadamard kernels for any x86-64 processor (SSE2, 2 64-bit lanes, twice as many of 32).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "libs/prelith/HadamardKernels.h"

namespace velquor::prelith::generic {

#define HADAMARD_LANES 2
#include "libs/prelith/HadamardKernels.inl"
#undef HADAMARD_LANES

}  // namespace velquor::prelith::generic

namespace velquor::prelith {

const HadamardKernelSet HadamardGeneric = {generic::Transform, generic::BlockStages32, generic::CrossStages32};

}  // namespace velquor::prelith
