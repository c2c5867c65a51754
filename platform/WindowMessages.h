#pragma once
// Window handles and posted messages inside one process.
//
// A handle is a positive integer that names a MessageWindow. PostMessage
// queues the message; it is delivered on the GUI thread, in posting order, by
// the Qt event loop, to the window's onMessage. A message to a handle that no
// longer exists is dropped. Handles are never reused within a process.
// Threads: PostMessage may be called from any thread; everything else from
// the GUI thread. A window's own queued messages are dropped when it is destroyed;
// a subclass must not run an event loop in its destructor (onMessage is gone then).

#include <cstdint>

#include <QObject>

namespace velquor {

using WindowHandle = std::int64_t;
constexpr WindowHandle NoWindow = 0;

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

bool PostMessage(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam);

// Delivers queued messages until none is left (tests; a stand-in for the message loop):
// runs the current thread's posted events and event loop, again while messages posted
// by the handlers arrive. Messages for windows of other threads are left to those threads.
void ProcessPostedMessages();

}  // namespace velquor
