#include "mainwin/ExternalPrograms.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/shared/SettingsStore.h"
#include "platform/Paths.h"

namespace velquor {

namespace {

DocumentOpener& Opener() {
    static DocumentOpener opener;
    return opener;
}

ProgramStarter& Starter() {
    static ProgramStarter starter;
    return starter;
}

}  // namespace

void SetDocumentOpener(DocumentOpener opener) { Opener() = std::move(opener); }

void SetProgramStarter(ProgramStarter starter) { Starter() = std::move(starter); }

bool OpenDocument(const std::string& url) {
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return false;
    if (Starter()) return Starter()(program, args);
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

std::string MakerPagesUrl() {
    const std::string shipped =
        QUrl::fromLocalFile(QString::fromStdString((ExecutableFolder() / "Data" / "Help" / "index.html").string()))
            .toString()
            .toStdString();
    return Settings().ReadString("FOptions", "MakerPagesUrl", shipped);
}

std::string BrowserQuestion(const std::string& url) {
    return "Open your default browser and connect to " + url + " ?";
}

bool IsOpenablePdf(const std::string& path) {
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".pdf") != 0) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

MixerChoice ChooseMixer(int selection, const std::string& externalApplication,
                        const std::filesystem::path& executableFolder) {
    switch (selection) {
    case 0:
        return {"", "No Mixer Application selected. click Ok to choose one", true};
    case 1:
        return {"pavucontrol", "", false};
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

std::string SystemInfoProgram() {
    for (const char* name : {"hardinfo", "hardinfo2", "kinfocenter", "gnome-system-monitor"}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

}  // namespace velquor
