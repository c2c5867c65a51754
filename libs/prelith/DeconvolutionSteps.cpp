#include "libs/prelith/DeconvolutionSteps.h"

#include <atomic>
#include <cstring>

#include "libs/prelith/HadamardTransform.h"
#include "libs/prelith/MlsPermutation.h"

namespace velquor::prelith {

namespace {

// Whose stages within blocks this thread's scratch holds. The ticket, also
// written into the samples, tells a later ac on the same array apart, on
// whichever thread it ran.
struct ScratchOwner {
    const std::int32_t* samples = nullptr;
    std::int32_t ticket = 0;
    int order = 0;
};
thread_local ScratchOwner owner;
std::atomic<std::int32_t> lastTicket{0};

std::int32_t* TransformOrder(std::int64_t* scratch) { return reinterpret_cast<std::int32_t*>(scratch); }

bool ScratchHolds(const std::int32_t* samples, int order)
{
    return owner.samples == samples && owner.order == order && owner.ticket == samples[1];
}

}  // namespace

void StartDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch)
{
    const int length = 1 << order;
    std::int32_t* transformOrder = TransformOrder(scratch);
    owner = {};
    ToTransformOrder(transformOrder, samples, workArea, order);
    std::uint32_t* inPlace = reinterpret_cast<std::uint32_t*>(transformOrder);
    if (HadamardStagesWithinBlocks(transformOrder, inPlace, order)) {
        // The recording stays where it is, so ae can start over should the scratch be taken meanwhile.
        owner = {samples, ++lastTicket, order};
        samples[0] = WithinBlocksDone;
        samples[1] = owner.ticket;
        return;
    }
    // Beyond the bound: the block stages ran in place, so permute once more.
    ToTransformOrder(transformOrder, samples, workArea, order);
    std::memcpy(samples, transformOrder, sizeof(std::int32_t) * length);
    samples[length] = 0;
}

void ContinueDeconvolution(std::int32_t* samples, int order, std::int64_t* scratch)
{
    if (samples[0] == WithinBlocksDone) return;
    owner = {};
    HadamardWithOffsetRemoved(samples, order, scratch);
}

void FinishDeconvolution(std::int32_t* samples, const std::int32_t* workArea, int order, std::int64_t* scratch)
{
    const int length = 1 << order;
    std::int32_t* transformOrder = TransformOrder(scratch);
    if (samples[0] == WithinBlocksDone && !ScratchHolds(samples, order)) {
        // Another array's ac (or another thread) came in between.
        StartDeconvolution(samples, workArea, order, scratch);
        ContinueDeconvolution(samples, order, scratch);
    }
    if (samples[0] == WithinBlocksDone) {
        HadamardStagesAcrossBlocks(reinterpret_cast<const std::uint32_t*>(transformOrder), transformOrder, order);
    } else {
        std::memcpy(transformOrder, samples, sizeof(std::int32_t) * length);
    }
    owner = {};
    ToLagOrder(samples, transformOrder, workArea, order);
}

}  // namespace velquor::prelith
