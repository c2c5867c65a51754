// Telvoke: drives a running Velquor from its window or from the command line.

#include <string>
#include <vector>

#include <QApplication>

#include "companions/remote/RemoteForm.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    velquor::remote::RemoteCommandLine commandLine = velquor::remote::ParseRemoteCommandLine(args);
    if (!commandLine.Recognised) velquor::MessageDlg("ERROR: Command not recognized", velquor::MsgType::Error);
    velquor::remote::TForm1 form(commandLine);
    form.FormCreate();
    form.show();
    form.activateWindow();
    return QApplication::exec();
}
