#pragma once
// What the waterfall derives from the host's parameters: selection A is cut
// to its first 16384 points (selection B is not), and the window tells the
// user once when it opens after such a cut.

#include "plugins/common/PluginParameters.h"

namespace velquor::tessaly {

constexpr int MaxSelectionAPoints = 16384;

// Set by every parameter push that cut selection A; cleared by the notice.
extern bool SelectionTruncated;

// Cuts selection A of `p` and sets SelectionTruncated accordingly.
void LimitSelectionA(plugin::ParameterCopies& p);

}  // namespace velquor::tessaly
