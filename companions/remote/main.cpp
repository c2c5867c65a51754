// Telvoke: drives a running Velquor from its window or from the command line.
// One copy at a time: Velquor tells only one remote program that a cycle ended, and a second copy's start would
// stop the first one's cycle, so a second copy says so and ends.

#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>

#include "companions/remote/RemoteForm.h"
#include "platform/FormFont.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

int main(int argc, char** argv) {
    // Scripts end a run with a signal, also one that has only just started.
    velquor::HoldTerminationSignals();
    velquor::NamedMutex mutex("RemoteMutex");
    if (!mutex.tryAcquire()) {
        std::fprintf(stderr, "Telvoke: another copy is already running; nothing was sent to Velquor\n");
        return 1;
    }
    QApplication app(argc, argv);
    velquor::UseFormFont();
    const std::vector<std::string> args(argv + 1, argv + argc);
    velquor::remote::TForm1 form(velquor::remote::ParseRemoteCommandLine(args));
    // A script's time limit, Ctrl+C or a logout close the window as its close box does, so that "RemoteHandle" is
    // withdrawn and the run says that it saved nothing.
    bool ended = false;
    velquor::TerminationSignals endSignals([&form, &ended](int) {
        ended = true;
        form.close();
        QCoreApplication::exit(0);  // every event loop ends, a box's too
    });
    form.FormCreate();
    if (ended) return form.ExitCode();  // during the box of a command line not recognised
    form.show();
    form.activateWindow();
    const int code = QApplication::exec();
    return form.ExitCode() != 0 ? form.ExitCode() : code;
}
