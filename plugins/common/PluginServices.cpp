// The C services that the interface header offers plug-ins.

#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "plugins/common/ExportGuard.h"
#include "plugins/common/SharedBlock.h"
#include "plugins/common/VelquorPlugin.h"

extern "C" {

// An exception must not cross the C interface, so a throw is reported as 0, like a failed post.
int VqPostMessage(VqInteger window, uint32_t message, intptr_t wParam, intptr_t lParam) {
    try {
        return velquor::PostMessage(window, message, wParam, lParam) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

void VqErrorBox(const char* text) {
    velquor::plugin::Guarded([&] { velquor::MessageDlg(text ? text : "", velquor::MsgType::Error); });
}

// A later call may unmap this address when the host's block has gone or been replaced, so fetch it
// anew for each use.
unsigned char* VqSharedBlock(void) { return velquor::PluginSharedBlock(); }

}  // extern "C"
