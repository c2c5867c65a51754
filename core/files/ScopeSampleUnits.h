#pragma once
// Scope data hold calibrated values (a recorded sample / FullScaleValue x the
// channel's scope constant), while a 16-bit scope file holds the samples
// themselves. These convert between the two, channel by channel of the
// interleaved data, so that a saved recording keeps its level and a loaded
// one shows in the units of a measurement.

#include <span>

#include "core/shared/SharedTypes.h"

namespace velquor {

// Sample units per calibrated unit of a channel (0 left, 1 right):
// FullScaleValue / its scope constant, the constant taken as 1 when not positive.
Extended ScopeSampleScale(int channel);

// Multiplies (ToSamples) or divides (FromSamples) values[i] by the scale of
// channel i mod channels.
void ScopeToSamples(std::span<Extended> values, int channels);
void ScopeFromSamples(std::span<Extended> values, int channels);

}  // namespace velquor
