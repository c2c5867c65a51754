#pragma once
// Connects the plug-in host to the measurement core: the plug-in calls of
// SpectraHooks and EngineHooks and PlugViewValueHook. Called once at start,
// after the main window set its own hooks (those are kept).

namespace velquor {

void InstallPluginHostHooks();

}  // namespace velquor
