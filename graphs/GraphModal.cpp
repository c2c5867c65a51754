/*
 * Runs a dialog in its own modal loop or, while a hook is set, shows it just for the length of the
 * hook's call.
 */
#include "graphs/GraphModal.h"

#include <QDialog>

namespace velquor {

namespace {
std::function<int(QDialog&)>& Hook() {
    static std::function<int(QDialog&)> hook;
    return hook;
}
}  // namespace

int ShowGraphDialogModal(QDialog& dialog) {
    if (Hook()) {
        // Shown first, so that the hook meets a visible dialog whose showEvent has run.
        dialog.show();
        const int result = Hook()(dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

void SetGraphModalHook(std::function<int(QDialog&)> hook) { Hook() = std::move(hook); }

}  // namespace velquor
