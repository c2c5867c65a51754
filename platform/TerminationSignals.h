#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C, a closed terminal)
// handed to the GUI thread's event loop through a self-pipe, so that a
// program ends through its normal close instead of where the signal finds it.
//
// The handler only writes the signal's number to a non-blocking pipe; the
// event loop reads it and calls onSignal once. Later signals are read and
// ignored while that close runs: a logout sends SIGTERM and SIGHUP together,
// and neither may start a second close nor block the first.
// One object per process, made on the GUI thread after the QCoreApplication;
// its destruction restores the default actions.
//
// HoldTerminationSignals(), called first thing in main, keeps a signal that
// arrives before the object exists pending; the object takes it over, so a
// program killed while it starts still ends through its close.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace velquor {

void HoldTerminationSignals();
// Ends the hold for a program that ends before the object exists (a box about
// a failed start): a signal then ends it at once, as by default.
void ReleaseTerminationSignals();

class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made: the signals keep their default actions.
    bool installed() const { return notifier_ != nullptr; }

private:
    void readPending();

    std::function<void(int)> onSignal_;
    bool signalled_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velquor
