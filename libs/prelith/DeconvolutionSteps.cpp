#include "libs/prelith/DeconvolutionSteps.h"

#include <cstring>

#include "libs/prelith/HadamardTransform.h"
#include "libs/prelith/MlsPermutation.h"

namespace velquor::prelith {

void StartDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch)
{
    const int length = 1 << order;
    std::int32_t* transformOrder = reinterpret_cast<std::int32_t*>(scratch);
    ToTransformOrder(transformOrder, samples, workArea, order);
    if (HadamardStagesWithinBlocks(transformOrder, reinterpret_cast<std::uint32_t*>(samples), order)) {
        samples[length] = WithinBlocksDone;
        return;
    }
    std::memcpy(samples, transformOrder, sizeof(std::int32_t) * length);
    samples[length] = 0;
}

void ContinueDeconvolution(std::int32_t* samples, int order, std::int64_t* scratch)
{
    if (samples[1 << order] == WithinBlocksDone) return;
    HadamardWithOffsetRemoved(samples, order, scratch);
}

void FinishDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch)
{
    const int length = 1 << order;
    std::int32_t* transformOrder = reinterpret_cast<std::int32_t*>(scratch);
    if (samples[length] == WithinBlocksDone) {
        HadamardStagesAcrossBlocks(reinterpret_cast<const std::uint32_t*>(samples), transformOrder, order);
    } else {
        std::memcpy(transformOrder, samples, sizeof(std::int32_t) * length);
    }
    ToLagOrder(samples, transformOrder, workArea, order);
}

}  // namespace velquor::prelith
