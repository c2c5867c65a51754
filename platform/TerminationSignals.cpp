#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QSocketNotifier>

namespace velquor {

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};
int pipeEnds[2] = {-1, -1};

void onSignalArrived(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: a full pipe already holds a request, and the handler must never wait.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

void setMask(int how) {
    sigset_t set;
    sigemptyset(&set);
    for (int s : HandledSignals) sigaddset(&set, s);
    ::pthread_sigmask(how, &set, nullptr);
}

void setAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : HandledSignals) ::sigaction(s, &action, nullptr);
}

}  // namespace

void HoldTerminationSignals() { setMask(SIG_BLOCK); }
void ReleaseTerminationSignals() { setMask(SIG_UNBLOCK); }

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "No pipe for the end signals (%s): they end the program without its close\n",
                     std::strerror(errno));
        pipeEnds[0] = pipeEnds[1] = -1;
        setMask(SIG_UNBLOCK);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readPending(); });
    setAction(onSignalArrived);
    // A signal held since the start arrives now, through the pipe.
    setMask(SIG_UNBLOCK);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    setAction(SIG_DFL);
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::readPending() {
    unsigned char numbers[16];
    ssize_t got;
    int first = 0;
    while ((got = ::read(pipeEnds[0], numbers, sizeof numbers)) > 0)
        if (first == 0) first = numbers[0];
    // The close may run event loops of its own (a box of a plug-in), in which later signals arrive: only one close.
    if (first == 0 || signalled_) return;
    signalled_ = true;
    onSignal_(first);
}

}  // namespace velquor
