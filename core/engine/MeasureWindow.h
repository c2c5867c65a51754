#pragma once
// Giving the main window back after a measurement cycle. The windows and the
// plug-in host that the engine reports to are in core/host. GUI thread only.

namespace velquor {

// Controls enabled, mouse free, task switching allowed.
void ReleaseMeasureWindow();

}  // namespace velquor
