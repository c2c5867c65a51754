// The butterfly passes for processors with AVX2 and FMA (chosen at run time).
#include <cstring>

#include "platform/math/FftKernels.h"

#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace velquor::fft::avx2 {
#include "platform/math/FftKernels.inl"
}  // namespace velquor::fft::avx2
#pragma GCC pop_options
