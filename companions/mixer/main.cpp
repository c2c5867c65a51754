// Dorvane: the audio mixer. One copy at a time: a second start ends at once, silently.

#include <iostream>

#include <QApplication>

#include "companions/mixer/MixUnit.h"
#include "platform/FormFont.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv) {
    velquor::NamedMutex mutex("MixerMutex");
    const bool firstCopy = mutex.tryAcquire();
    if (!firstCopy && mutex.error().empty()) return 0;  // another copy runs
    QApplication app(argc, argv);
    velquor::UseFormFont();
    if (!firstCopy) {
        // No lock could even be tried: started from Velquor's menu, ending unseen would look like nothing happened.
        std::cerr << mutex.error() << std::endl;
        velquor::MessageDlg(mutex.error(), velquor::MsgType::Error);
        return 1;
    }
    velquor::mixer::TForm1 form;
    if (!form.FormCreate()) return 0;
    form.show();
    return QApplication::exec();
}
