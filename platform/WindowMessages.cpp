#include "platform/WindowMessages.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace velquor {

namespace {

// The live windows by handle. PostMessage posts while holding the mutex, and a
// window leaves the table (under the mutex) before QObject's destructor drops
// its queued events, so a message is either queued to a live window or refused.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<WindowHandle, MessageWindow*> windows;
};

HandleTable& Table() {
    static HandleTable t;
    return t;
}

std::atomic<WindowHandle> nextHandle{1};
std::atomic<long> queuedMessages{0};     // posted, neither delivered nor dropped yet
std::atomic<long> deliveredMessages{0};  // handed to onMessage, ever
thread_local long postsFromThisThread = 0;

QEvent::Type MessageEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(MessageEventType()), message(message), wParam(wParam), lParam(lParam) {
        ++queuedMessages;
    }
    // Qt deletes the event after delivery, and also when it drops it for a destroyed receiver.
    ~MessageEvent() override { --queuedMessages; }

    const unsigned message;
    const std::intptr_t wParam, lParam;
};

}  // namespace

MessageWindow::MessageWindow(QObject* parent) : QObject(parent), handle_(nextHandle++) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.windows.emplace(handle_, this);
}

MessageWindow::~MessageWindow() {
    {
        HandleTable& t = Table();
        std::lock_guard<std::mutex> lock(t.mutex);
        t.windows.erase(handle_);
    }
    // Messages still queued for this window are dropped here, not by ~QObject: the
    // derived part is gone already, and this also holds for an object of a thread
    // whose event loop no longer runs.
    QCoreApplication::removePostedEvents(this, MessageEventType());
}

bool MessageWindow::event(QEvent* e) {
    // Qt hands a posted event to this thread under a lock of its own that
    // ThreadSanitizer cannot see (Qt is not instrumented). This acquire pairs
    // with the count the event's constructor took on the posting thread, so
    // the hand-over of the event's fields is one the checker sees too.
    queuedMessages.load(std::memory_order_acquire);
    if (e->type() == MessageEventType()) {
        auto* m = static_cast<MessageEvent*>(e);
        ++deliveredMessages;
        onMessage(m->message, m->wParam, m->lParam);
        return true;
    }
    return QObject::event(e);
}

bool PostMessage(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.windows.find(window);
    if (it == t.windows.end()) return false;
    QCoreApplication::postEvent(it->second, new MessageEvent(message, wParam, lParam));
    ++postsFromThisThread;
    return true;
}

void ProcessPostedMessages() {
    // Handlers may post again: go on while messages are queued, the last round
    // delivered any and its handlers (this thread) posted more. A thread that posts
    // without end is not chased, or this would never return; messages for windows of
    // other threads are those threads' work.
    for (int round = 0; round < 100000; ++round) {
        const long deliveredBefore = deliveredMessages.load();
        const long postedBefore = postsFromThisThread;
        QCoreApplication::sendPostedEvents();
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (queuedMessages.load() == 0 || deliveredMessages.load() == deliveredBefore ||
            postsFromThisThread == postedBefore)
            break;
    }
}

}  // namespace velquor
