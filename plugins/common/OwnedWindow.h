#pragma once
// A window held in a plug-in library's globals. Unloading the library runs
// the holder's destructor, which deletes the window, so an unload never
// leaves a widget behind. At process exit, when the application object is
// gone already, the window is left alone (Qt cannot delete it any more).

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace velquor::plugin {

template <typename W>
class OwnedWindow {
public:
    OwnedWindow() = default;
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    ~OwnedWindow() { Reset(); }

    W* get() const { return window_.data(); }
    W* operator->() const { return get(); }
    explicit operator bool() const { return !window_.isNull(); }

    // The host's minimise and restore: disable then hide, show then enable.
    void Minimize() const {
        if (!get()) return;
        get()->setEnabled(false);
        get()->hide();
    }
    void Restore() const {
        if (!get()) return;
        get()->show();
        get()->setEnabled(true);
    }

    void Reset(W* window = nullptr) {
        W* old = window_.data();
        window_ = window;
        if (old && old != window && QApplication::instance()) delete old;
    }

private:
    QPointer<W> window_;
};

}  // namespace velquor::plugin
