#pragma once
// The main window's help and information commands: the Help menu, about,
// version, the PDF manual and its path dialog, the maker's pages, the
// QuickHelp box with its topic buttons, the toolbar reference and the mixer
// command. GUI thread only.

#include <QObject>

#include "mainwin/AboutWindows.h"

class QCheckBox;
class QFrame;
class QPushButton;

namespace velquor {

class TMainForm;
class THelpForm;

class HelpCommands : public QObject {
public:
    explicit HelpCommands(TMainForm& form);

    void AboutForm();
    void HelpAboutItemClick() { AboutForm(); }
    void VersionInfo1Click();
    void ShowInternalMixer1Click();
    void SpeedButton26Click();  // Help: the PDF manual
    void WWWCall();
    void QuickHelp1Click();
    void ToolHelpClick();
    void ManualchangeClick();
    // The QuickHelp box's controls.
    void CheckBox1Click();
    void Button1Click();
    void ShowHelpForm(THelpForm* form);

    // The box is shown when the main window is laid out and ShowQuickHelp is on.
    void PlaceQuickHelp();

    TAboutBox AboutBox;
    QFrame* Panel7 = nullptr;  // the QuickHelp box
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHelpMenu();
    void buildQuickHelp();
    void runManualSetForm();

    TMainForm& form_;
    // The watched area, kept apart: its events still arrive while the main
    // window is being destroyed, when form_'s members may no longer be read.
    QObject* area_ = nullptr;
};

}  // namespace velquor
