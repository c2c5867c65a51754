#pragma once
// The exports that the program's analysis plug-ins answer alike: "Time" data,
// a window opened on request, manual refresh, the standard window requests and
// exchange. They are written once in frame/TimePluginFrame.cpp and
// frame/PluginWindowExports.cpp, which each plug-in compiles in
// (VQ_TIME_PLUGIN_FRAME in CMake; a plug-in of another kind may take the
// window requests alone); the plug-in supplies its identity, its window, its
// ActionNow and optional hooks through ThisPlugin.

#include <QWidget>

namespace velquor::plugin {

struct PluginDefinition {
    int tag;
    const char* name;
    const char* description;
    QWidget* (*createWindow)();              // made by OpenLocalForm when none is open
    void (*action)(QWidget* window, int n);  // ActionNow; window is nullptr when none is open
    void (*parametersStored)() = nullptr;    // after every MainToPlugParam
    const char* copyright = "Velquor";
    void (*opened)(QWidget* window) = nullptr;  // after every OpenLocalForm has shown the window
    void (*closed)() = nullptr;                 // after CloseLocalForm has deleted the window
};

// Defined by each plug-in.
extern const PluginDefinition ThisPlugin;

// The plug-in's window while it is open, else nullptr.
QWidget* PluginWindow();

// The numbers every one of these plug-ins reports.
constexpr int StandardMemoryAllocation = 8389632;

}  // namespace velquor::plugin
