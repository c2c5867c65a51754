#pragma once
// Connects the plug-in host to the measurement core: the core's PluginHost
// interface and PlugViewValueHook. Called once at start.

namespace velquor {

void InstallPluginHostHooks();
void RemovePluginHostHooks();

}  // namespace velquor
