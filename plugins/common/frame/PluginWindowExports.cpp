// The host's window requests, answered alike by every plug-in that supplies a
// PluginDefinition (see PluginFrame.h): one window, made on the first open.

#include "plugins/common/ExportGuard.h"
#include "plugins/common/OwnedWindow.h"
#include "plugins/common/PluginFrame.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor::plugin {

namespace {

// Destroyed with the library: an unload never leaves a window behind.
OwnedWindow<QWidget> window;

}  // namespace

QWidget* PluginWindow() { return window.get(); }

}  // namespace velquor::plugin

using namespace velquor::plugin;

extern "C" {

VqInteger OpenLocalForm(void) {
    Guarded([] {
        if (!window) window.Reset(ThisPlugin.createWindow());
        window->show();
        if (ThisPlugin.opened) ThisPlugin.opened(window.get());
    });
    return 0;
}

VqInteger CloseLocalForm(void) {
    Guarded([] {
        window.Reset();
        if (ThisPlugin.closed) ThisPlugin.closed();
    });
    return 0;
}

VqInteger MinimizeLocalForm(void) {
    Guarded([] { window.Minimize(); });
    return 0;
}

VqInteger RestoreLocalForm(void) {
    Guarded([] { window.Restore(); });
    return 0;
}

}  // extern "C"
