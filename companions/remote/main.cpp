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

int main(int argc, char** argv) {
    velquor::NamedMutex mutex("RemoteMutex");
    if (!mutex.tryAcquire()) {
        std::fprintf(stderr, "Telvoke: another copy is already running; nothing was sent to Velquor\n");
        return 1;
    }
    QApplication app(argc, argv);
    velquor::UseFormFont();
    const std::vector<std::string> args(argv + 1, argv + argc);
    velquor::remote::TForm1 form(velquor::remote::ParseRemoteCommandLine(args));
    form.FormCreate();
    form.show();
    form.activateWindow();
    const int code = QApplication::exec();
    return form.ExitCode() != 0 ? form.ExitCode() : code;
}
