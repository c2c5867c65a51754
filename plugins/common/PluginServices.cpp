// The C services that the interface header offers plug-ins.

#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "plugins/common/SharedBlock.h"
#include "plugins/common/VelquorPlugin.h"

extern "C" {

int VqPostMessage(VqInteger window, uint32_t message, intptr_t wParam, intptr_t lParam) {
    try {
        return velquor::PostMessage(window, message, wParam, lParam) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

void VqErrorBox(const char* text) {
    try {
        velquor::MessageDlg(text ? text : "", velquor::MsgType::Error);
    } catch (...) {}
}

unsigned char* VqSharedBlock(void) { return velquor::PluginSharedBlock(); }

}  // extern "C"
