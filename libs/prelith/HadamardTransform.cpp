/*
 * Forwards each transform call to one kernel set, chosen by what the processor supports. The
 * choice is made on the first call and kept, so both passes of a split transform use the same
 * kernels.
 */
#include "libs/prelith/HadamardTransform.h"

#include "libs/prelith/HadamardKernels.h"

namespace velquor::prelith {
namespace {

const HadamardKernelSet& PickKernels()
{
    __builtin_cpu_init();
    // Widest first: a processor with AVX-512 also reports AVX2.
    if (__builtin_cpu_supports("avx512f")) return HadamardAvx512;
    if (__builtin_cpu_supports("avx2")) return HadamardAvx2;
    return HadamardGeneric;
}

const HadamardKernelSet& Kernels()
{
    static const HadamardKernelSet& kernels = PickKernels();
    return kernels;
}

}  // namespace

void HadamardWithOffsetRemoved(std::int32_t* samples, int order, std::int64_t* scratch)
{
    Kernels().transform(samples, order, scratch);
}

bool HadamardStagesWithinBlocks(const std::int32_t* in, std::uint32_t* out, int order)
{
    return Kernels().blockStages(in, out, order);
}

void HadamardStagesAcrossBlocks(const std::uint32_t* in, std::int32_t* out, int order)
{
    Kernels().crossStages(in, out, order);
}

}  // namespace velquor::prelith
