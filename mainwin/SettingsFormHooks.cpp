#include "mainwin/SettingsFormHooks.h"

#include <QFileDialog>

#include "dialogs/CuSign.h"
#include "dialogs/MicCalibWin.h"
#include "dialogs/Tweaks.h"
#include "dialogs/settings/SettingsWin.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainStartup.h"

namespace velquor {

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
    hooks.ChooseFolder = []() -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(SettingsForm, "Select Default Data Directory");
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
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
