// Dorvane: the audio mixer. One copy at a time: a second start ends at once, silently.

#include <QApplication>

#include "companions/mixer/MixUnit.h"
#include "platform/FormFont.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv) {
    velquor::NamedMutex mutex("MixerMutex");
    if (!mutex.tryAcquire()) return 0;
    QApplication app(argc, argv);
    velquor::UseFormFont();
    velquor::mixer::TForm1 form;
    if (!form.FormCreate()) return 0;
    form.show();
    return QApplication::exec();
}
