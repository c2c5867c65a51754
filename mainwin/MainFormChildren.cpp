// TMainForm: child windows, the File and Window commands, Sampling Info and
// the control bar.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/spectra/SelectionSpectra.h"
#include "core/windows/InfoWin.h"
#include "graphs/GraphSubWindow.h"
#include "graphs/GraphWindow.h"
#include "mainwin/BlackBoard.h"
#include "mainwin/ChildKinds.h"
#include "mainwin/MRUFiles.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainValues.h"
#include "mainwin/PluginHostServices.h"
#include "mainwin/RecentFilesMenu.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

// Runs the main form's child windows and the commands around them. A new child comes from the
// supplied factory, gets its kind stored in the Tag property and goes into the MDI area; the
// refresh methods later read that tag to tell time windows from the others. The dialogs arrive as
// callbacks, and command availability follows from which callbacks are set. WindowCounter numbers
// the captions across kinds, while separate counts track scope, impulse-response and spectrum
// windows. UpdateMenuItems rebuilds the Window menu list when children come, go or change title.
// The last methods show the info window and drag the control bar.
int kindOf(const QMdiSubWindow* w) { return w->widget() ? w->widget()->property("Tag").toInt() : -1; }

// A graph window recomputes its picture; any other child only repaints.
void refreshChild(QMdiSubWindow* w) {
    if (auto* graph = dynamic_cast<GraphWindow*>(w->widget())) graph->RefreshGraph();
    else w->widget()->update();
}

}  // namespace

void TMainForm::SetDialogs(MainFormDialogs dialogs) {
    dialogs_ = std::move(dialogs);
    UpdateCommandAvailability();
}

// timeWindows tells whether the factory can build the scope and impulse-response kinds; without it
// their buttons stay disabled even though a factory is set.
void TMainForm::SetChildWindowFactory(ChildWindowFactory factory, bool timeWindows) {
    childFactory_ = std::move(factory);
    factoryMakesTimeWindows_ = timeWindows;
    UpdateCommandAvailability();
}

void TMainForm::UpdateCommandAvailability() {
    if (Recording && Playing && CycleRunning) return;  // the cycle's lock holds
    const bool timeWindows = childFactory_ && factoryMakesTimeWindows_;
    // The list mixes menu actions and buttons, which share only QObject as a base, so each item is
    // cast to find its setEnabled. A null entry fails both casts and is skipped.
    const auto enable = [](std::initializer_list<QObject*> items, bool on) {
        for (QObject* o : items) {
            if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(on);
            else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(on);
        }
    };
    enable({OpenBtn, Action("FileOpenItem")}, static_cast<bool>(dialogs_.LoadWin));
    enable({SaveBtn}, static_cast<bool>(dialogs_.SaveWin));
    enable({Action("SaveGeneratedSignal1")}, static_cast<bool>(dialogs_.SaveGeneratedSignal));
    enable({SpeedButton1, SpeedButton8, RTAbutton, Action("NewImpulseResponseWindow1")}, timeWindows);
    enable({SpeedButton9, Action("NewMeasurementWindowSelection1")}, static_cast<bool>(dialogs_.ChoiceMeasType));
    enable({Action("PluginsInfo1")}, PluginServices() != nullptr);
    enable({Action("VelquorTweak1")}, static_cast<bool>(dialogs_.Tweaks));
    enable({QuickSettButton, Action("QuickSettings1")}, static_cast<bool>(dialogs_.QuickSettings));
    enable({Action("FileOperations1")}, static_cast<bool>(dialogs_.FileOperations));
    enable({SpeedButton2, Action("Settings1")}, static_cast<bool>(dialogs_.Settings));
    enable({SpeedButton10, Action("GeometrySetup1")}, static_cast<bool>(dialogs_.MeasurementSetup));
    UpdateMenuItems();
}

// Returns null for a negative kind, a missing factory or a factory that yields nothing. Callers
// raise their window counts only on a non-null result.
QWidget* TMainForm::CreateChildWindow(const std::string& caption, int kind) {
    if (kind < 0 || !childFactory_) return nullptr;
    QWidget* child = childFactory_(kind);
    if (!child) return nullptr;
    child->setProperty("Tag", kind);
    child->setWindowTitle(QString::fromStdString(caption));
    auto* sub = new GraphSubWindow(child);
    MdiArea->addSubWindow(sub);
    // The signal comes while the subwindow is still being destroyed, so the zero timer puts the
    // menu rebuild off until the event loop runs again.
    connect(sub, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { UpdateMenuItems(); }); });
    // A load renames the window ("... (Loaded)"): the Window menu lists it by its new caption.
    connect(sub, &QWidget::windowTitleChanged, this, [this] { UpdateMenuItems(); });
    sub->show();
    UpdateMenuItems();
    return child;
}

// The number is used up even if no window results; only the scope count depends on success.
void TMainForm::CreateNewTime() {
    ++WindowCounter;
    if (CreateChildWindow("Scope " + std::to_string(WindowCounter), ScopeKind)) ++ScopeWindowCount;
}

void TMainForm::CreateNewImp() {
    ++WindowCounter;
    if (CreateChildWindow("Impulse Response " + std::to_string(WindowCounter), ImpulseResponseKind)) ++IrWindowCount;
    PluginSetsSelections = false;
}

bool TMainForm::anyChildMaximised() const {
    for (QMdiSubWindow* w : MdiArea->subWindowList())
        if (w->isMaximized()) return true;
    return false;
}

void TMainForm::CreateNewMeas() {
    if (!dialogs_.ChoiceMeasType) return;
    MinimizePluginFormsIfHost();
    ++WindowCounter;
    // The dialog reports its choice through this field, so it is reset first: a value still at -1
    // afterwards means that nothing was chosen.
    SelectedMeasurementKind = -1;
    dialogs_.ChoiceMeasType();
    RestorePluginFormsIfHost();
    const int kind = SelectedMeasurementKind;
    if (kind < 0) return;  // cancelled: the number is used all the same
    const bool maximised = anyChildMaximised();
    // Cascading first brings maximised children back to normal size; the second cascade, after
    // creation, gives the new window its place among them.
    if (maximised) WindowCascadeItemClick();
    createMeasurementWindow(kind);
    if (maximised) WindowCascadeItemClick();
}

// Kinds below FirstPluginSlot are built-in measurements. From there to LastPluginSlot the kind is
// also the index into PluginTable, so the range check must come before the table is read.
void TMainForm::createMeasurementWindow(int kind) {
    if (kind < FirstPluginSlot) {
        if (CreateChildWindow(MeasurementCaptionPrefix(kind) + std::to_string(WindowCounter), kind)) ++SpecWindowCount;
        return;
    }
    PluginHostServices* host = PluginServices();
    if (!host || kind > LastPluginSlot) return;
    PlugInfo& plug = PluginTable[kind];
    const std::string caption = plug.Name + " " + std::to_string(WindowCounter);
    switch (PluginOpenActionOf(plug.DataType, plug.OpenType, plug.OpenCount)) {
    case PluginOpenAction::RefuseSecond:
        // Blinks the refusal four times. Each round sleeps 50 ms twice, so the calling thread is
        // held for about 400 ms, and no window is created.
        for (int i = 0; i < 4; ++i) {
            statusBar()->showMessage("");
            QThread::msleep(50);
            statusBar()->showMessage("Only one instance of this kind of plugin is allowed");
            QThread::msleep(50);
        }
        return;
    case PluginOpenAction::WindowAndOpen: {
        QWidget* child = CreateChildWindow(caption, kind);
        if (!child) return;
        ++SpecWindowCount;
        if (!host->OpenPlugin(plug.FileName)) {
            // A window without its plug-in shows nothing: it goes at once.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) sub->close();
        }
        return;
    }
    case PluginOpenAction::Toggle:
        // Exactly one open instance is closed; with another count the plug-in is opened. No child
        // window is created here for either.
        if (plug.OpenCount == 1) host->ClosePlugin(kind);
        else host->OpenPlugin(plug.FileName);
        return;
    case PluginOpenAction::None:
        return;
    }
}

void TMainForm::FileOpenItemClick() {
    if (!dialogs_.LoadWin) return;
    MinimizePluginFormsIfHost();
    dialogs_.LoadWin();
    RestorePluginFormsIfHost();
}

void TMainForm::FileCloseItemClick() {
    if (QMdiSubWindow* w = MdiArea->activeSubWindow()) w->close();
}

// With an active child the save dialog runs if there is one, and otherwise nothing is shown.
// Without an active child the user gets the message instead.
void TMainForm::FileSaveItemClick() {
    MinimizePluginFormsIfHost();
    if (MdiArea->activeSubWindow() && dialogs_.SaveWin) dialogs_.SaveWin();
    else if (!MdiArea->activeSubWindow()) MessageDlg("Nothing to Save...", MsgType::Information);
    RestorePluginFormsIfHost();
}

void TMainForm::FileExitItemClick() {
    // Written before the question below, so the list is saved even when the user answers No.
    if (MRUFiles) MRUFiles->SaveToFile(RecentFilesPath());  // the only place the list is written
    if (!DoSplash) {
        close();
        return;
    }
    MinimizePluginFormsIfHost();
    const bool quit = MessageDlg("Quit Velquor?", MsgType::Confirmation, MsgButtons::YesNo) == MsgResult::Yes;
    RestorePluginFormsIfHost();
    if (quit) close();
}

void TMainForm::PluginsInfo1Click() {
    if (PluginHostServices* host = PluginServices()) host->ShowPluginsInfo();
}

void TMainForm::WindowCascadeItemClick() {
    // A maximised child is restored first, so that the cascade arranges windows of normal size.
    for (QMdiSubWindow* w : MdiArea->subWindowList())
        if (w->isMaximized()) w->showNormal();
    MdiArea->cascadeSubWindows();
}

void TMainForm::WindowTileItemClick() {
    // Horizontal tiling: each child as wide as the client area, stacked top to bottom.
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* w : MdiArea->subWindowList())
        if (!w->isMinimized()) open.append(w);
    // Also keeps the division below from dividing by zero when each child is minimised.
    if (open.isEmpty()) return;
    const QRect area = MdiArea->viewport()->rect();
    // Three windows in a height of 800 get 266 each, at y 0, 266 and 532; the integer division
    // leaves 2 pixels free at the bottom.
    const int h = area.height() / static_cast<int>(open.size());
    int y = 0;
    for (QMdiSubWindow* w : open) {
        if (w->isMaximized()) w->showNormal();
        w->setGeometry(0, y, area.width(), h);
        y += h;
    }
}

// Lines up the minimised children from left to right along the bottom edge, each starting where
// the previous one ends. Other children keep their place.
void TMainForm::WindowArrangeItemClick() {
    int x = 0;
    const int bottom = MdiArea->viewport()->height();
    for (QMdiSubWindow* w : MdiArea->subWindowList()) {
        if (!w->isMinimized()) continue;
        w->move(x, bottom - w->height());
        x += w->width();
    }
}

void TMainForm::WindowMinimizeItemClick() {
    const QList<QMdiSubWindow*> list = MdiArea->subWindowList();
    for (auto it = list.crbegin(); it != list.crend(); ++it) (*it)->showMinimized();
}

void TMainForm::Refresh1Click() {
    // The spectra must be computed before the windows are refreshed, or they would draw the
    // previous results.
    ComputeSelectionSpectra(this);
    RefreshSpectrumWindows();
}

// Together with RefreshSpectrumWindows this splits the children by kind: a child that one of them
// refreshes is skipped by the other. The QObject argument is not used.
void TMainForm::RefreshTimeWindows(QObject*) {
    const QList<QMdiSubWindow*> list = MdiArea->subWindowList();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (IsTimeKind(kindOf(*it))) refreshChild(*it);
}

void TMainForm::RefreshSpectrumWindows(QObject*) {
    const QList<QMdiSubWindow*> list = MdiArea->subWindowList();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (!IsTimeKind(kindOf(*it))) refreshChild(*it);
}

// Rebuilds the child list from scratch instead of patching it. The childEntry property marks the
// entries added here, so the fixed commands of the Window menu survive the clearing.
void TMainForm::UpdateMenuItems() {
    const QList<QMdiSubWindow*> list = MdiArea->subWindowList();
    const bool any = !list.isEmpty();
    for (const char* name : {"FileCloseItem", "WindowCascadeItem", "WindowTileItem", "WindowArrangeItem",
                             "WindowMinimizeItem"})
        Action(name)->setEnabled(any);
    // Saving needs both an open child and a save dialog, unlike the commands above, which need
    // only a child.
    Action("FileSaveItem")->setEnabled(any && static_cast<bool>(dialogs_.SaveWin));
    // The open child windows, listed under the Window commands.
    for (QAction* a : WindowMenu->actions())
        if (a->property("childEntry").toBool()) {
            WindowMenu->removeAction(a);
            // Deletion waits for the event loop, so an action whose signal is still being handled
            // stays valid until then.
            a->deleteLater();
        }
    for (QMdiSubWindow* w : list) {
        QAction* a = WindowMenu->addAction(w->windowTitle());
        a->setProperty("childEntry", true);
        a->setCheckable(true);
        a->setChecked(w == MdiArea->activeSubWindow());
        // The entry keeps a bare pointer to its subwindow, which is why the destruction of a child
        // has to lead to a rebuild of this list.
        connect(a, &QAction::triggered, this, [this, w] { MdiArea->setActiveSubWindow(w); });
    }
}

// With onlyWhenHidden an already visible window is just brought to the front. Otherwise it is
// shown, and in blinded mode it runs modally over the maximised BlackBoard.
void TMainForm::showInfoWin(bool onlyWhenHidden) {
    if (!InfoWin) return;
    if (onlyWhenHidden && InfoWin->isVisible()) {
        InfoWin->raise();
        InfoWin->activateWindow();
        return;
    }
    if (BlindedMode) {
        if (BlackBoard) BlackBoard->showMaximized();
        InfoWin->exec();
        // exec returns when the info window is closed, so the board stays up for as long as that
        // window is open.
        if (BlackBoard) BlackBoard->close();
        return;
    }
    InfoWin->show();
}

void TMainForm::SpeedButton12Click() { showInfoWin(false); }

void TMainForm::ShowInfoWindows1Click() { showInfoWin(true); }

void TMainForm::SpeedButton11Click() { Panel1->hide(); }

void TMainForm::ShowControlbar1Click() {
    // The bar returns to just under the toolbar on each call, undoing an earlier vertical drag.
    // QRect's bottom is the last row inside: a toolbar at 0 with height 40 gives 39, and the added
    // 1 puts the bar at 40.
    Panel1->move(Panel1->x(), SpeedBar1->geometry().bottom() + 1);
    Panel1->setVisible(!Panel1->isVisible());
}

// The bar cannot be picked up while either device is running.
bool TMainForm::BeginControlBarDrag() { return !(Recording || Playing); }

// Panel6 and Label12 act as the drag handle. Their press, move and release events are consumed
// here; other events go on to the base class.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != static_cast<QObject*>(Panel6) && watched != static_cast<QObject*>(Label12))
        return QMainWindow::eventFilter(watched, event);
    // Cast only in the mouse cases: the filter sees every event of the title strip.
    const auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        draggingBar_ = mouse()->button() == Qt::LeftButton && BeginControlBarDrag();
        // Keeps the distance between pointer and bar, so the bar does not jump. A press at (500,
        // 300) with the bar at (100, 80) stores (400, 220); moving to (510, 310) then puts the bar
        // at (110, 90).
        barGrab_ = mouse()->globalPosition().toPoint() - Panel1->pos();
        return true;
    case QEvent::MouseMove:
        if (draggingBar_) Panel1->move(mouse()->globalPosition().toPoint() - barGrab_);
        return true;
    case QEvent::MouseButtonRelease:
        draggingBar_ = false;
        update();
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

}  // namespace velquor
