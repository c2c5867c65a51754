#include "libs/prelith/ImpulseScaling.h"

#include <cmath>

#include "libs/prelith/Prelith.h"

namespace velquor::prelith {
namespace {

ResponsePeak FindLargest(const long double* ir, int n)
{
    ResponsePeak peak;
    for (int i = 1; i <= n; ++i) {
        const long double m = std::fabs(ir[i]);
        if (m > peak.magnitude) {
            peak.magnitude = m;
            peak.index = i;
        }
    }
    return peak;
}

void Scale(long double* ir, int n, long double factor)
{
    for (int i = 0; i <= n; ++i) ir[i] *= factor;
}

}  // namespace

ResponsePeak RescaleResponse(long double* ir, int n, long double gain, bool normalize, long double level)
{
    if (ir == nullptr || n < 1 || n > MaxResponseLength) return {};
    if (!(gain > 0) || !std::isfinite(gain)) gain = 1;
    // The transform leaves n * gain times the response in 16-bit units.
    Scale(ir, n, 1 / (static_cast<long double>(n) * gain * PRELITH_FULL_SCALE));
    ResponsePeak peak = FindLargest(ir, n);
    if (normalize && peak.magnitude > 0 && std::isfinite(level) && std::isfinite(peak.magnitude)) {
        const bool negative = ir[peak.index] < 0;
        Scale(ir, n, level / peak.magnitude);
        // The factor can be off by a rounding step; the peak is set to the level itself.
        ir[peak.index] = negative ? -level : level;
        peak.magnitude = std::fabs(level);
    }
    return peak;
}

}  // namespace velquor::prelith
