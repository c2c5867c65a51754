/*
 * Keeps selection A's start and moves only its end, subtracting in long long so that extreme
 * positions cannot overflow the length test.
 */
#include "plugins/waterfall/TessalyParameters.h"

#include <cstdlib>

namespace velquor::tessaly {

bool SelectionTruncated = false;

void LimitSelectionA(plugin::ParameterCopies& p) {
    SelectionTruncated = false;
    if (std::abs(static_cast<long long>(p.IrSelAEnd) - p.IrSelAStart) > MaxSelectionAPoints) {
        SelectionTruncated = true;
        p.IrSelAEnd = p.IrSelAStart + MaxSelectionAPoints;
    }
}

}  // namespace velquor::tessaly
