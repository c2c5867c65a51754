#include "mainwin/PluginHostServices.h"

#include "core/shared/SharedTypes.h"

namespace velquor {

namespace {
PluginHostServices* host = nullptr;
}

void SetPluginHost(PluginHostServices* h) { host = h; }
PluginHostServices* PluginHost() { return host; }

void MinimizePluginFormsIfHost() {
    if (host) host->MinimizePluginForms();
}

void RestorePluginFormsIfHost() {
    if (host) host->RestorePluginForms();
}

bool AnyPluginOpen() {
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot)
        if (PluginTable[slot].OpenCount > 0) return true;
    return false;
}

}  // namespace velquor
