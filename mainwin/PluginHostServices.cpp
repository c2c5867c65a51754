/*
 * Keeps the one registered host pointer for the main window and wraps the core's own host, so that
 * callers need no null check to minimise or restore plug-in windows.
 */
#include "mainwin/PluginHostServices.h"

#include "core/host/PluginHost.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

namespace {
// Not owned: whoever registers a host must clear it before destroying it.
PluginHostServices* host = nullptr;
}

void SetPluginServices(PluginHostServices* h) { host = h; }
PluginHostServices* PluginServices() { return host; }

void MinimizePluginFormsIfHost() {
    if (PluginHost* core = CurrentPluginHost()) core->MinimizePluginForms();
}

void RestorePluginFormsIfHost() {
    if (PluginHost* core = CurrentPluginHost()) core->RestorePluginForms();
}

bool AnyPluginOpen() {
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot)
        if (PluginTable[slot].OpenCount > 0) return true;
    return false;
}

}  // namespace velquor
