#pragma once
// Main-window values that the plug-in host reads and writes.

namespace velquor {

extern int MicPosition;               // the measurement position handed to SetWindowInfoMode (5 at start)
extern bool PluginSelectionsAllowed;  // a plug-in may impose selections (True at start)
extern bool PluginSetsSelections;     // the last plug-in asked for forced selections

}  // namespace velquor
