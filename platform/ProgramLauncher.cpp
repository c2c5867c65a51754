/*
 * Starts other programs, through a replaceable starter or else as a detached Qt process, and turns
 * a mixer selection into a program, a message or neither. Choosing starts nothing: the caller acts
 * on the returned choice.
 */
#include "platform/ProgramLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace velquor {

namespace {

ProgramStarter& Starter() {
    // Built at the first call, so it can be set during the start-up of other static objects. An
    // empty function means the detached process.
    static ProgramStarter starter;
    return starter;
}

std::string FirstDesktopVolumeControl() {
    for (const char* name : {"pavucontrol", "pavucontrol-qt", "gnome-control-center"}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

}  // namespace

void SetProgramStarter(ProgramStarter starter) { Starter() = std::move(starter); }

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    // Tested before the starter, so a replacement never sees an empty name, such as selection 1
    // gives when no volume control is found.
    if (program.empty()) return false;
    if (Starter()) return Starter()(program, args);
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

MixerChoice ChooseMixer(int selection, const std::string& externalApplication,
                        const std::filesystem::path& executableFolder) {
    switch (selection) {
    case 0:
        return {"", "No Mixer Application selected. click Ok to choose one", true};
    case 1:
        return {FirstDesktopVolumeControl(), "", false};
    case 2:
        return {(executableFolder / "bin1" / "Dorvane").string(), "", false};
    case 3:
        if (externalApplication.empty())
            return {"", "Please select the Mixer Application provided by the audio device manufacturer", true};
        return {externalApplication, "", false};
    default:
        return {};
    }
}

}  // namespace velquor
