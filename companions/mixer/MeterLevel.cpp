/*
 * Converts peak samples to meter levels, lets held peaks decay and formats the level's label.
 */
#include "companions/mixer/MeterLevel.h"

#include <cmath>
#include <cstdlib>

#include "platform/NumberFormat.h"

namespace velquor::mixer {

int MeterLevel(long long value) {
    const long long v = std::llabs(value);
    if (v < 1) return 0;
    return static_cast<int>(Round(20000.0L * std::log10(2.0L * static_cast<Extended>(v))));
}

int DecayPeak(int Old, int New) {
    if (New >= Old) return New;
    // From 90000 the distance is 6331, half of it 3165, so the peak falls to 86835.
    const int fallen = Old - std::abs(Old - 96331) / 2;
    return fallen > New ? fallen : New;
}

std::string MeterLabel(int shown) {
    return "(dB) " + FloatToStr(static_cast<Extended>(shown - MeterGaugeMax) / 1000.0L);
}

}  // namespace velquor::mixer
