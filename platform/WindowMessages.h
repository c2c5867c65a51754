#pragma once
// The windows that receive posted messages (handles and PostMessage: WindowHandle.h).
//
// Threads: GUI thread only. A window's own queued messages are dropped when
// it is destroyed; a subclass must not run an event loop in its destructor
// (onMessage is gone then).

#include <cstdint>

#include <QObject>

#include "platform/WindowHandle.h"

namespace velquor {

class MessageWindow : public QObject {
public:
    explicit MessageWindow(QObject* parent = nullptr);
    ~MessageWindow() override;
    WindowHandle handle() const { return handle_; }

protected:
    virtual void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
    bool event(QEvent* e) override;

private:
    WindowHandle handle_;
};

}  // namespace velquor
