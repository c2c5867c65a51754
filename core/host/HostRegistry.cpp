// Where the windows and the plug-in host register themselves. GUI thread only.
#include "core/host/GraphHost.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/host/SamplingInfoHost.h"
#include "core/host/SettingsWindowHost.h"

namespace velquor {

namespace {
MainWindowHost* mainWindow = nullptr;
TransportDisplay* transportDisplay = nullptr;
SamplingInfoHost* samplingInfo = nullptr;
SettingsWindowHost* settingsWindow = nullptr;
PluginHost* pluginHost = nullptr;
GraphHost* graphHost = nullptr;
}  // namespace

void SetMainWindowHost(MainWindowHost* host) {
    mainWindow = host;
    transportDisplay = host;
}
MainWindowHost* CurrentMainWindowHost() { return mainWindow; }
void SetTransportDisplay(TransportDisplay* display) { transportDisplay = display; }
TransportDisplay* CurrentTransportDisplay() { return transportDisplay; }

void SetSamplingInfoHost(SamplingInfoHost* host) { samplingInfo = host; }
SamplingInfoHost* CurrentSamplingInfoHost() { return samplingInfo; }

void SetSettingsWindowHost(SettingsWindowHost* host) { settingsWindow = host; }
SettingsWindowHost* CurrentSettingsWindowHost() { return settingsWindow; }

void SetGraphHost(GraphHost* host) { graphHost = host; }
GraphHost* CurrentGraphHost() { return graphHost; }

int ChildWidthLimitBeside(bool barVisible, int barLeft, int barWidth, int mainWidth) {
    if (!barVisible || barLeft <= mainWidth - barWidth - 100) return 0;
    return mainWidth - barWidth - 10;
}

void SetPluginHost(PluginHost* host) { pluginHost = host; }
PluginHost* CurrentPluginHost() { return pluginHost; }

MsgResult ShowMessageOverPlugins(const std::string& text, MsgType type, MsgButtons buttons) {
    PluginHost* host = pluginHost;
    if (host) host->MinimizePluginForms();
    const MsgResult result = MessageDlg(text, type, buttons);
    if (host) host->RestorePluginForms();
    return result;
}

}  // namespace velquor
