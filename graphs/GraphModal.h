#pragma once
// Modal dialogs of the graph windows go through one function, so that a test
// can answer a dialog instead of the user (the dialog is then driven by the
// hook and its result returned, and no event loop blocks).

#include <functional>

class QDialog;

namespace velquor {

// dialog.exec(), or the hook while one is set.
int ShowGraphDialogModal(QDialog& dialog);

// nullptr: back to exec().
void SetGraphModalHook(std::function<int(QDialog&)> hook);

}  // namespace velquor
