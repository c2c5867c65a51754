#pragma once
// The plug-in host as the main window and the measurement core see it. While
// an instance lives it is the registered PluginHostServices and the core's
// plug-in host; create it before the main window, whose creation scans the
// plug-ins and creates the exchange block. GUI thread only.

#include <string>

#include "mainwin/PluginHostServices.h"
#include "platform/WindowHandle.h"

namespace velquor {

class MainPluginServices final : public PluginHostServices {
public:
    MainPluginServices();
    ~MainPluginServices() override;
    MainPluginServices(const MainPluginServices&) = delete;
    MainPluginServices& operator=(const MainPluginServices&) = delete;

    // The window that plug-ins post their close request to (their parameter 50).
    void SetHostWindow(WindowHandle window);

    void ScanPlugins() override;
    void MapSharedMemory() override;
    void UnmapSharedMemory() override;
    bool OpenPlugin(const std::string& fileName) override;
    void ClosePlugin(int slot) override;
    void ShowPluginsInfo() override;
    void PluginCloseRequest(int slot) override;
};

// "External Plugins:" and an entry per listed plug-in; runs the exchange
// self-test of each one.
std::string PluginsInfoText();

}  // namespace velquor
