#pragma once
// The static help windows (HelpScreen1, HelpScreen2, Help001, Help002,
// TheoForm) and the toolbar reference FormToolHelp: fixed content, created
// once at start and shown or hidden by the QuickHelp box and the Help menu.

#include <string>
#include <vector>

#include <QDialog>

namespace velquor {

class THelpForm : public QDialog {
public:
    // html: the window's fixed content; links in it open the maker's pages.
    THelpForm(QWidget* parent, const char* objectName, const char* caption, const std::string& html,
              bool white = false);
    std::string ContentText() const;  // the content as plain text (tests)
};

// One numbered line of the toolbar reference (some lines run over two rows).
struct ToolbarReferenceLine {
    int number;
    std::vector<std::string> rows;
    std::string redText;  // shown in red after the rows, e.g. "RECORD AUDIO"
};
const std::vector<ToolbarReferenceLine>& ToolbarReferenceLines();

extern THelpForm *HelpScreen1, *HelpScreen2, *Help001, *Help002, *TheoForm, *FormToolHelp;

// Creators for the form table; each sets its form variable.
QWidget* CreateHelpScreen1(QWidget* main);
QWidget* CreateHelpScreen2(QWidget* main);
QWidget* CreateHelp001(QWidget* main);
QWidget* CreateHelp002(QWidget* main);
QWidget* CreateTheoForm(QWidget* main);
QWidget* CreateFormToolHelp(QWidget* main);
void ForgetHelpWindows();  // their owner destroyed them

// The five help windows the QuickHelp box switches between.
std::vector<THelpForm*> QuickHelpForms();

}  // namespace velquor
