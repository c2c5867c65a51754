/*
 * Runs a replaceable handler every 50 ms while enabled, using one timer created on first use and
 * never deleted.
 */
#include "core/engine/AsyncRestart.h"

#include <QTimer>

namespace velquor {

bool AsyncRecordOnly = false;

namespace {

constexpr int AsyncRestartIntervalMs = 50;

std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}

QTimer& asyncRestartTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(AsyncRestartIntervalMs);
        QObject::connect(t, &QTimer::timeout, [] {
            // Looked up at each tick, so the handler may be changed while the timer runs; an empty
            // one makes the tick do nothing.
            if (handler()) handler()();
        });
        return t;
    }();
    return *timer;
}

}  // namespace

void SetAsyncRestartEnabled(bool enabled) {
    if (enabled) asyncRestartTimer().start();
    else asyncRestartTimer().stop();
}

bool AsyncRestartEnabled() { return asyncRestartTimer().isActive(); }

void SetAsyncRestartHandler(std::function<void()> h) { handler() = std::move(h); }

}  // namespace velquor
