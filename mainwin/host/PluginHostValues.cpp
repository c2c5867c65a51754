/*
 * Gives three process-wide variables the values they hold until something writes them.
 */
#include "mainwin/host/PluginHostValues.h"

namespace velquor {

int MicPosition = 5;
bool PluginSelectionsAllowed = true;
bool PluginSetsSelections = false;

}  // namespace velquor
