/*
 * Holds an MDI frame still while Recording or Playing is set, and otherwise leaves its events to
 * Qt. Mouse events pass through event(), which swallows the unwanted ones by returning true before
 * QMdiSubWindow sees them. A point counts as frame when it lies outside the graph's geometry; the
 * system-menu button is found by asking the current style for its place.
 */
#include "graphs/GraphSubWindow.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "core/shared/DeviceState.h"
#include "graphs/GraphWindow.h"

namespace velquor {

bool MeasurementBusy() { return Recording || Playing; }

GraphSubWindow::GraphSubWindow(QWidget* graph, QWidget* parent) : QMdiSubWindow(parent) {
    // Qt merely hides a closed widget that lacks this attribute, so closed graphs and frames would
    // stay in memory.
    setAttribute(Qt::WA_DeleteOnClose);
    graph->setAttribute(Qt::WA_DeleteOnClose);
    setWidget(graph);
    // The graph comes in as a plain QWidget and GraphWindow is a separate interface, so the cast
    // has to be dynamic; a widget without the interface gets no minimum.
    if (const auto* g = dynamic_cast<const GraphWindow*>(graph)) {
        const QSize least = g->MinimumFrameSize();
        // isEmpty() is true as soon as one side is zero or less, so a limit needs both sides
        // positive.
        if (!least.isEmpty()) setMinimumSize(least);
    }
    setWindowTitle(graph->windowTitle());
    stripSystemMenu();
}

void GraphSubWindow::stripSystemMenu() {
    // By name, not by position: the order of the frame's menu is the toolkit's.
    QMenu* menu = systemMenu();
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        // Qt marks the shortcut letter with an ampersand: "Mi&nimize" has to become "Minimize"
        // before it can match.
        const QString text = a->text().remove(QLatin1Char('&'));
        if (text == QLatin1String("Minimize") || text == QLatin1String("Restore")) menu->removeAction(a);
    }
}

QRect GraphSubWindow::TitleBarRect() const {
    QStyleOptionTitleBar opt;
    opt.initFrom(this);
    const int h = style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, this);
    return QRect(0, 0, width(), h);
}

QRect GraphSubWindow::SystemMenuButtonRect() const {
    QStyleOptionTitleBar opt;
    opt.initFrom(this);
    opt.rect = TitleBarRect();
    opt.subControls = QStyle::SC_TitleBarSysMenu;
    // The style places the buttons by these flags and the window state, so both must be those of
    // the real frame or the rectangle misses the drawn button.
    opt.titleBarFlags = windowFlags();
    opt.titleBarState = static_cast<int>(windowState());
    opt.icon = windowIcon();
    return style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarSysMenu, this);
}

bool GraphSubWindow::onFrame(const QPoint& pos) const {
    const QWidget* graph = widget();
    // Without a graph the whole area counts as frame.
    return !graph || !graph->geometry().contains(pos);
}

bool GraphSubWindow::event(QEvent* event) {
    // Tested anew for each event, so the lock starts and ends with the flags and needs no signal.
    if (MeasurementBusy()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (onFrame(pos) && !SystemMenuButtonRect().contains(pos)) return true;
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (onFrame(static_cast<QMouseEvent*>(event)->position().toPoint())) return true;
            break;
        case QEvent::MouseMove:
            // A drag begun before the measurement started stops here too.
            if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) return true;
            break;
        default:
            break;
        }
    }
    return QMdiSubWindow::event(event);
}

}  // namespace velquor
