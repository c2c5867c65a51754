#include "libs/knabble/VirtualKeys.h"

namespace knabble {

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeVirtualKey) {
    // X reports Ctrl+Pause as the keysym Break, which Qt also names Key_Pause.
    if (nativeVirtualKey == BreakKeysym) return VkCancel;
    if (qtKey == Qt::Key_Pause) return (modifiers & Qt::ControlModifier) ? VkCancel : VkPause;
    if (qtKey == Qt::Key_Cancel) return VkCancel;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VkF1 + (qtKey - Qt::Key_F1);
    return 0;
}

}  // namespace knabble
