/*
 * Undoes the input restrictions of a cycle; task switching is unlocked even when no main window is
 * registered.
 */
#include "core/engine/MeasureWindow.h"

#include "core/host/MainWindowHost.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

void ReleaseMeasureWindow() {
    if (MainWindowHost* host = CurrentMainWindowHost()) {
        host->EnableMeasureControls(true);
        host->LiberaMouseMain();
    }
    UnlockTaskSwitch();
}

}  // namespace velquor
