// Telvoke: drives a running Velquor from its window or from the command line.

#include <string>
#include <vector>

#include <QApplication>

#include "companions/remote/RemoteForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    velquor::remote::TForm1 form(velquor::remote::ParseRemoteCommandLine(args));
    form.FormCreate();
    form.show();
    form.activateWindow();
    return QApplication::exec();
}
