// The library's C exports: argument checks, then the work of each in its own unit.

#include <cstring>

#include "libs/prelith/DeconvolutionSteps.h"
#include "libs/prelith/ImpulseScaling.h"
#include "libs/prelith/Prelith.h"
#include "libs/prelith/ScratchBuffer.h"
#include "libs/prelith/SequenceBuilder.h"
#include "libs/prelith/WorkArea.h"

using namespace velquor::prelith;

namespace {

// A deconvolution step that cannot run leaves no stale recording behind as if it were a response.
void ClearSamples(std::int32_t* samples, int n)
{
    if (samples && SupportedLength(n)) std::memset(samples, 0, sizeof(std::int32_t) * (n + 1));
}

int OrderOfLength(int n)
{
    return SupportedLength(n) ? __builtin_ctz(static_cast<unsigned>(n)) : 0;
}

using Step = void (*)(std::int32_t*, const std::int32_t*, int, std::int64_t*);

// ac and ae: a step that the work area must have been prepared for.
void RunPrepared(std::int32_t* samples, const std::int32_t* workArea, int n, Step step)
{
    if (!samples) return;
    const int order = PreparedOrder(workArea, n);
    std::int64_t* scratch = Scratch();
    if (order == 0 || !scratch) return ClearSamples(samples, n);
    step(samples, workArea, order, scratch);
}

}  // namespace

extern "C" {

PRELITH_EXPORT void ag(int32_t type, int32_t* orderIndex, int32_t* orderTable, int32_t* paramTable)
{
    std::int32_t index = 1;
    FillTables(type, index, orderTable, paramTable);
    if (orderIndex) *orderIndex = index;
}

PRELITH_EXPORT void aa(int32_t* orderIndex, int32_t* orderTable, int32_t* /*start*/, int32_t* paramTable,
                       int32_t* sequence, int32_t* workArea, int32_t* limit)
{
    if (!orderIndex || !limit) return;
    PrepareSequence(*orderIndex, orderTable, paramTable, sequence, workArea, *limit);
}

PRELITH_EXPORT void ab(int32_t* sequence, int32_t length)
{
    CompleteSequence(sequence, length);
}

PRELITH_EXPORT void ac(int32_t* samples, int32_t* workArea, int32_t n)
{
    RunPrepared(samples, workArea, n, StartDeconvolution);
}

PRELITH_EXPORT void ad(int32_t* samples, int32_t n, int32_t order)
{
    if (!samples) return;
    std::int64_t* scratch = Scratch();
    if (OrderOfLength(n) == 0 || OrderOfLength(n) != order || !scratch) return ClearSamples(samples, n);
    ContinueDeconvolution(samples, order, scratch);
}

PRELITH_EXPORT void ae(int32_t* samples, int32_t* workArea, int32_t n)
{
    RunPrepared(samples, workArea, n, FinishDeconvolution);
}

PRELITH_EXPORT void af(long double* ir, int32_t n, int32_t* peakIndex, long double* peakValue, long double* gain,
                       int32_t normalize, long double level)
{
    const ResponsePeak peak = RescaleResponse(ir, n, gain ? *gain : 1.0L, normalize != 0, level);
    if (peakIndex) *peakIndex = peak.index;
    if (peakValue) *peakValue = peak.magnitude;
}

}  // extern "C"
