#pragma once
// The MDI frame of a graph window (frequency and time). While a measurement
// runs (Recording or Playing) the frame holds still: a press on the title bar
// or the frame moves and resizes nothing and its caption buttons do nothing,
// only the system-menu button still opens its menu; a double click on the
// frame neither maximises nor restores. The system menu has no Minimize and
// no Restore. The graph window itself is the frame's widget; closing the
// frame closes it first, and both are freed. A GraphWindow gives the frame
// its minimum size. GUI thread only.

#include <QMdiSubWindow>

namespace velquor {

// Recording or Playing: what blocks frame moves and the busy-gated tools.
bool MeasurementBusy();

class GraphSubWindow : public QMdiSubWindow {
public:
    explicit GraphSubWindow(QWidget* graph, QWidget* parent = nullptr);

    // The system-menu button of the title bar, in frame coordinates.
    QRect SystemMenuButtonRect() const;
    // The title bar, in frame coordinates.
    QRect TitleBarRect() const;

protected:
    bool event(QEvent* event) override;

private:
    void stripSystemMenu();
    bool onFrame(const QPoint& pos) const;
};

}  // namespace velquor
