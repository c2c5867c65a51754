#pragma once
// What the main window asks of the plug-in host, beyond what the measurement
// core asks of it (core/host/PluginHost.h, which also minimises the plug-in
// windows). The host implements both and is registered with SetPluginServices;
// without it the main window runs without plug-ins (their menu entries are
// disabled). GUI thread only.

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

    // "Plugins Info" and the other entries of the plug-in menus.
    virtual void ShowPluginsInfo() = 0;

    // A PluginCloseRequest ($0420) with the plug-in's slot.
    virtual void PluginCloseRequest(int slot) = 0;
};

void SetPluginServices(PluginHostServices* host);  // nullptr: no plug-ins
PluginHostServices* PluginServices();

// Minimise/restore the plug-in windows around a modal box, when a plug-in host is registered.
void MinimizePluginFormsIfHost();
void RestorePluginFormsIfHost();

// Slots 10..255 with an open count above 0.
bool AnyPluginOpen();

}  // namespace velquor
