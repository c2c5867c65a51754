#include "mainwin/SettingsFormHooks.h"

#include <QFileDialog>

#include "dialogs/CuSign.h"
#include "dialogs/MicCalibWin.h"
#include "dialogs/Tweaks.h"
#include "dialogs/settings/SettingsWin.h"
#include "mainwin/BrowseForFolderDialog.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainStartup.h"

namespace velquor {

namespace {

// The default data folder: directories only, the tree from its top (an empty root path).
std::optional<std::string> BrowseDataFolder() {
    TkbBrowseForFolderDialog browser;
    browser.Filter = TkbBrowseFilter::kbsdBrowseForDirectories;
    browser.InstructionText = "Select Default Data Directory";
    browser.ShowStatusText = true;
    browser.CanExpandDomains = true;
    browser.SetRootPath("");
    if (!browser.Execute(SettingsForm) || browser.RootPath().empty()) return std::nullopt;
    return browser.RootPath();
}

}  // namespace

TSettings* CreateSettingsForm(TMainForm* main) {
    SettingsForm = new TSettings(main);
    SettingsWindowHooks hooks;
    hooks.ChooseFile = [](const SettingsWindowHooks::FileRequest& r) -> std::optional<std::string> {
        const QString start = QString::fromStdString(
            r.folder.empty() || r.folder == "<none>" ? r.proposedName : r.folder + "/" + r.proposedName);
        const QString filter = QString::fromStdString(r.filter);
        const QString file =
            r.save ? QFileDialog::getSaveFileName(SettingsForm, QString::fromStdString(r.title), start, filter)
                   : QFileDialog::getOpenFileName(SettingsForm, QString::fromStdString(r.title), start, filter);
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
    };
    hooks.ChooseFolder = BrowseDataFolder;
    hooks.ShowTweaks = [] {
        if (Tweaks) Tweaks->show();
    };
    hooks.ShowCustomSignal = [](const CustomSignalFormat& working) {
        if (!CuSign) return;
        CuSign->workingFormat = [working] { return working; };
        CuSign->exec();
        CuSign->workingFormat = nullptr;
    };
    hooks.ShowMicCalib = [] {
        if (MicCalibWin) MicCalibWin->exec();
    };
    SettingsForm->SetHooks(std::move(hooks));
    if (main) {
        MainFormDialogs dialogs = main->Dialogs();
        dialogs.Settings = [] {
            if (SettingsForm) SettingsForm->exec();
        };
        main->SetDialogs(std::move(dialogs));
    }
    return SettingsForm;
}

}  // namespace velquor
