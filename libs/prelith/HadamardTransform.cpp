#include "libs/prelith/HadamardTransform.h"

#include "libs/prelith/HadamardKernels.h"

namespace velquor::prelith {
namespace {

using Kernel = void (*)(std::int32_t*, int, std::int64_t*);

Kernel PickKernel()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return HadamardAvx512;
    if (__builtin_cpu_supports("avx2")) return HadamardAvx2;
    return HadamardGeneric;
}

}  // namespace

void HadamardWithOffsetRemoved(std::int32_t* samples, int order, std::int64_t* scratch)
{
    static const Kernel kernel = PickKernel();
    kernel(samples, order, scratch);
}

}  // namespace velquor::prelith
