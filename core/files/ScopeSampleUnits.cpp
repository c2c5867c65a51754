/*
 * Converts scope values in place between calibrated units and 16-bit sample units. Both directions
 * run through Scale, which fetches the factors from AmpliCalibration at each call, so one undoes
 * the other only while the scope constants stay the same.
 */
#include "core/files/ScopeSampleUnits.h"

#include <algorithm>

namespace velquor {

namespace {

void Scale(std::span<Extended> values, int channels, bool toSamples) {
    // A count below 1 is treated as mono and one above 2 as stereo. In stereo the even elements
    // use the left factor, so the span has to begin with a left value.
    const int n = std::clamp(channels, 1, 2);
    const Extended scale[2] = {ScopeSampleScale(0), ScopeSampleScale(1)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Extended s = scale[n == 2 ? i % 2 : 0];
        values[i] = toSamples ? values[i] * s : values[i] / s;
    }
}

}  // namespace

Extended ScopeSampleScale(int channel) {
    const Extended constant =
        channel == 1 ? AmpliCalibration.ConstantMoltRightScope : AmpliCalibration.ConstantMoltLeftScope;
    return FullScaleValue / (constant > 0 ? constant : 1);
}

void ScopeToSamples(std::span<Extended> values, int channels) { Scale(values, channels, true); }

void ScopeFromSamples(std::span<Extended> values, int channels) { Scale(values, channels, false); }

}  // namespace velquor
