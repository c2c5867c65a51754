/*
 * Ordinary windows go through Save, while the popup menu, the quick help panel and the modal
 * folder dialog are opened in their own way and grabbed directly for SaveImage. The main window
 * and the global help forms must already exist, as they do once CreateForms() has run. A failed
 * picture does not stop the following ones.
 */
#include "mainwin/gallery/HelpPictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QTimer>

#include "companions/remote/RemoteForm.h"
#include "mainwin/AboutWindows.h"
#include "mainwin/BarPopupMenu.h"
#include "mainwin/BrowseForFolderDialog.h"
#include "mainwin/HelpCommands.h"
#include "mainwin/HelpWindows.h"
#include "mainwin/MainForm.h"
#include "mainwin/ManualSetForm.h"
#include "mainwin/QuickMenu.h"
#include "mainwin/gallery/GalleryPictures.h"

namespace velquor::gallery {

namespace {

bool SaveAboutWindow(const QString& folder) {
    // Works on a copy, so the name set below does not reach the main window's own box.
    TAboutBox box = MainForm->Help->AboutBox;  // with the main window's picture
    box.AppName = "Velquor ";
    TAboutWnd window(box, MainForm);
    return Save(&window, folder, "AboutWnd");
}

bool SaveQuickMenu(const QString& folder) {
    TBarPopupMenu* menu = MainForm->Quick->BarPopupMenu1;
    // Popup takes screen coordinates and returns with the menu still open, so it can be grabbed
    // and hidden below.
    menu->Popup(MainForm->mapToGlobal(QPoint(60, 80)));
    QApplication::processEvents();
    const bool ok = SaveImage(menu->grab().toImage(), folder, "BarPopupMenu1");
    menu->hide();
    return ok;
}

bool SaveFolderBrowser(const QString& folder) {
    TkbBrowseForFolderDialog browser;
    browser.SetCaption("Select the default data folder");
    browser.InstructionText = "Data folder:";
    browser.ShowStatusText = true;
    browser.SetStatusText("The measurement files are stored here");
    bool ok = false;
    // Execute blocks until the dialog closes, so the picture is taken from a timer started here,
    // 200 ms later, when the dialog has had time to appear. The rejection ends Execute; without it
    // the run would wait for a user. The locals captured by reference outlive the timer, because
    // Execute returns only after the dialog has closed, while the dialog pointer is a parameter
    // and is captured by value.
    browser.OnInitialize = [&](TkbBrowseForFolderDialog&, QFileDialog* dialog) {
        QTimer::singleShot(200, dialog, [&, dialog] {
            ok = SaveImage(dialog->grab().toImage(), folder, "BrowseForFolder");
            dialog->reject();
        });
    };
    browser.Execute(MainForm);
    // Still false if the dialog closed before the timer fired.
    return ok;
}

bool SaveTelvoke(const QString& folder) {
    remote::TForm1 window(remote::RemoteCommandLine{});
    window.FormPaint();  // finds the running main window, so no question comes up
    window.Edit1->setText("/home/user/data/response.txt");
    window.CheckBox1->setChecked(true);
    return Save(&window, folder, "Telvoke");
}

}  // namespace

bool SaveHelpWindows(const QString& folder) {
    bool ok = SaveAboutWindow(folder);
    ok = Save(SplashForm, folder, "SplashForm") && ok;
    // File names come from the object names, so renaming a form renames its picture. The temporary
    // UTF-8 bytes live until the Save call has returned.
    for (THelpForm* form : {HelpScreen1, HelpScreen2, Help001, Help002, TheoForm, FormToolHelp})
        ok = Save(form, folder, form->objectName().toUtf8().constData()) && ok;
    ok = Save(ManualSetForm, folder, "ManualSetForm") && ok;
    MainForm->Help->QuickHelp1Click();
    QApplication::processEvents();
    ok = SaveImage(MainForm->Help->Panel7->grab().toImage(), folder, "QuickHelp") && ok;
    ok = SaveQuickMenu(folder) && ok;
    ok = SaveFolderBrowser(folder) && ok;
    ok = SaveTelvoke(folder) && ok;
    return ok;
}

}  // namespace velquor::gallery
