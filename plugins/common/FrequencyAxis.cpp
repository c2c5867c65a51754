/*
 * Turns a frequency into a rounded pixel offset: with width 300 from 20 to 20000 Hz, 200 Hz gives
 * 100.
 */
#include "plugins/common/FrequencyAxis.h"

#include <cmath>

#include "platform/NumberFormat.h"

namespace velquor::plugin {

int LogFreqToX(int width, Extended minF, Extended maxF, Extended f) {
    const Extended lo = std::log10(minF + 0.001L);
    return static_cast<int>(
        Round(width * (std::log10(f + 0.001L) - lo) / (std::log10(maxF + 0.001L) - lo + 0.001L)));
}

}  // namespace velquor::plugin
