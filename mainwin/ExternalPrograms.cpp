/*
 * Opens documents, files and web addresses through a replaceable opener or the desktop, and finds
 * the related paths and programs. OpenDocument sends text without a scheme to OpenLocalFile, which
 * returns it as a file URL; that URL has a scheme, so the two calls end after one round.
 */
#include "mainwin/ExternalPrograms.h"

#include <filesystem>

#include <QDesktopServices>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include "core/shared/SettingsStore.h"
#include "platform/Paths.h"

namespace velquor {

namespace {

DocumentOpener& Opener() {
    // Created on first use, so it can be set from other code during start-up; it begins empty,
    // which selects the desktop.
    static DocumentOpener opener;
    return opener;
}

}  // namespace

void SetDocumentOpener(DocumentOpener opener) { Opener() = std::move(opener); }

bool OpenDocument(const std::string& url) {
    // An address without a scheme would reach the desktop's opener as a bare word,
    // where a leading "-" reads as an option: it is a file here.
    if (QUrl(QString::fromStdString(url)).scheme().isEmpty()) return OpenLocalFile(url);
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool OpenLocalFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // If no absolute path can be formed, nothing is opened.
    if (ec) return false;
    return OpenDocument(QUrl::fromLocalFile(QString::fromStdString(absolute.string())).toString().toStdString());
}

std::string MakerPagesUrl() {
    const std::string shipped =
        QUrl::fromLocalFile(QString::fromStdString((ExecutableFolder() / "Data" / "Help" / "index.html").string()))
            .toString()
            .toStdString();
    // The shipped page is only the default; a stored setting takes precedence.
    return Settings().ReadString("FOptions", "MakerPagesUrl", shipped);
}

std::string BrowserQuestion(const std::string& url) {
    return "Open your default browser and connect to " + url + " ?";
}

bool IsOpenablePdf(const std::string& path) {
    // The comparison ignores case, so "Manual.PDF" passes.
    if (QString::fromStdString(std::filesystem::path(path).extension().string()).compare(".pdf", Qt::CaseInsensitive) !=
        0)
        return false;
    std::error_code ec;
    // With the error code, a path that can't be examined gives false and doesn't throw.
    return std::filesystem::is_regular_file(path, ec);
}

std::string SystemInfoProgram() {
    // The order is the preference: the first name found wins, even if later ones are installed
    // too.
    for (const char* name : {"hardinfo", "hardinfo2", "kinfocenter", "gnome-system-monitor"}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

}  // namespace velquor
