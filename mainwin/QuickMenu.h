#pragma once
// The main window's quick menu BarPopupMenu1, opened by a right-button press
// on the client area or on the control bar; the "Open Info Window on start"
// option that it shares with the Options menu. Its items call the main
// window's commands, so a command runs once whichever entry starts it.

#include <QObject>
#include <QPoint>

namespace velquor {

class TMainForm;
class TBarPopupMenu;
class HelpCommands;

class QuickMenu : public QObject {
public:
    QuickMenu(TMainForm& form, HelpCommands& help);

    TBarPopupMenu* BarPopupMenu1 = nullptr;

    // Both "Open Info Window on start" items: the clicked one toggles, the other follows, the setting stores it.
    void OpenInfoWindowToggled(bool checked);
    // Where the menu opens for a right press at `press` (main-window coordinates, or the bar's).
    static QPoint ClientAreaPopupPoint(QPoint pressGlobal) { return pressGlobal + QPoint(0, 40); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(HelpCommands& help);
    TMainForm& form_;
};

}  // namespace velquor
