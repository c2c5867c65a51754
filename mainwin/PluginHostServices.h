#pragma once
// What the main window asks of the plug-in host. The host implements this
// and is handed to the main window with SetPluginHost; without a host the
// main window runs without plug-ins (their menu entries are disabled).
// GUI thread only.

#include <string>

namespace velquor {

class PluginHostServices {
public:
    virtual ~PluginHostServices() = default;

    // Start-up: finds the plug-ins and fills PluginTable; creates the shared memory.
    virtual void ScanPlugins() = 0;
    virtual void MapSharedMemory() = 0;
    // Shutdown.
    virtual void UnmapSharedMemory() = 0;

    // Opens the plug-in of a table row (its window, or its own windows). False
    // when the plug-in refused or failed: the caller then closes its window.
    virtual bool OpenPlugin(const std::string& fileName) = 0;
    virtual void ClosePlugin(int slot) = 0;

    // Bracket every modal box while plug-in windows are open.
    virtual void MinimizePluginForms() = 0;
    virtual void RestorePluginForms() = 0;

    // "Plugins Info" and the other entries of the plug-in menus.
    virtual void ShowPluginsInfo() = 0;

    // A PluginCloseRequest ($0420) with the plug-in's slot.
    virtual void PluginCloseRequest(int slot) = 0;
};

void SetPluginHost(PluginHostServices* host);  // nullptr: no plug-ins
PluginHostServices* PluginHost();

// Minimise/restore around a call when a host is set.
void MinimizePluginFormsIfHost();
void RestorePluginFormsIfHost();

// Slots 10..255 with an open count above 0.
bool AnyPluginOpen();

}  // namespace velquor
