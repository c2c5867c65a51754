#include "mainwin/RecentFilesMenu.h"

#include <QAction>

#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/FileOperations.h"
#include "mainwin/MRUFiles.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainValues.h"
#include "mainwin/host/PluginManager.h"
#include "platform/Paths.h"

namespace velquor {

std::filesystem::path RecentFilesPath() { return ExecutableFolder() / "MRU Files.txt"; }

TMRUFiles* InstallRecentFiles(TMainForm& form) {
    auto* mru = new TMRUFiles(&form);
    mru->SetNumbered(false);
    mru->SetMenuItem(form.Action("FileExitItem"));
    TMainForm* f = &form;
    mru->OnClick = [f](const std::string& fileName) { MRUFilesClick(*f, fileName); };
    std::error_code ec;
    if (std::filesystem::exists(RecentFilesPath(), ec)) mru->LoadFromFile(RecentFilesPath());
    QAction* option = form.Action("MRUFilesShowOpenDialog1");
    QObject::connect(option, &QAction::triggered, &form, [](bool checked) {
        MRUFilesShowOpenDialog1Checked = checked;
        Settings().WriteBool("FOptions", "MRUFilesShowOpenDialog1Checked", checked);
    });
    return mru;
}

void MRUFilesClick(TMainForm& form, const std::string& fileName) {
    std::string folder, name, ext;
    SplitFilePath(fileName, folder, name, ext);
    const std::string saved = Settings().ReadString("CalibComp", "DefDataDir", LastDataDir);
    Settings().WriteString("CalibComp", "DefDataDir", folder);
    MinimizePluginForms();
    if (form.Dialogs().LoadRecentFile) form.Dialogs().LoadRecentFile("MRU+++" + name, ext);
    RestorePluginForms();
    Settings().WriteString("CalibComp", "DefDataDir", saved);
}

}  // namespace velquor
