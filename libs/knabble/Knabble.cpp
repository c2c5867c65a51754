#include "libs/knabble/Knabble.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "libs/knabble/VirtualKeys.h"
#include "platform/WindowMessages.h"

namespace {

// Sees every key press of the application before any widget does; lets it through.
class KeyFilter : public QObject {
public:
    explicit KeyFilter(velquor::WindowHandle window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A release ends the press: the next press is a new one even when Qt builds
        // it at the same address.
        if (event->type() == QEvent::KeyRelease) lastEvent_ = nullptr;
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            // A key press the focus widget leaves travels up its parents one at a
            // time, never past a window: count it at the first one only.
            const bool propagated = key == lastEvent_ && lastHop_ && !lastHop_->isWindow() &&
                                    widget == lastHop_->parentWidget();
            lastEvent_ = key;
            lastHop_ = widget;
            if (!propagated) {
                const int code = knabble::VirtualKeyOf(key->key(), key->modifiers(), key->nativeVirtualKey());
                if (code > 0 && !key->isAutoRepeat()) velquor::PostMessage(window_, KeyPressedMessage, code, 0);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    velquor::WindowHandle window_;
    const QKeyEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastHop_;
};

KeyFilter* filter = nullptr;

}  // namespace

KNABBLE_EXPORT void Knabble_Start(std::int64_t window) {
    Knabble_Stop();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    filter = new KeyFilter(window);
    app->installEventFilter(filter);
}

KNABBLE_EXPORT void Knabble_Stop() {
    if (!filter) return;
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(filter);
    delete filter;
    filter = nullptr;
}
