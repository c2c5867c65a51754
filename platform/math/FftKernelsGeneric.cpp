// The butterfly passes for every x86-64 processor.
#include <cstring>

#include "platform/math/FftKernels.h"

// The vectors of four doubles never cross a function boundary of the library
// (every helper is internal and inlined), so the ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace velquor::fft::generic {
#include "platform/math/FftKernels.inl"
}  // namespace velquor::fft::generic
