/*
 * Turns mouse input on a small panel into the position of a vertical slider and keeps the knob
 * picture in step. Events of the panel and, through an event filter, of the knob end in
 * moveHandler, which goes by DragMode: 0 is idle, 1 drags the knob, 2 and 3 page after a press
 * above or below the knob's place. A press sets the mode, moves use it and the release clears it.
 * The slider record is held by reference and must outlive the panel.
 */
#include "graphs/KnobSliderPanel.h"

#include <algorithm>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

constexpr int KnobWidth = 14;

QPixmap KnobPicture() {
    QPixmap p(KnobWidth, KnobHeight);
    p.fill(QColor(192, 192, 192));
    QPainter painter(&p);
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, KnobWidth - 1, 0);
    painter.drawLine(0, 0, 0, KnobHeight - 1);
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(KnobWidth - 1, 0, KnobWidth - 1, KnobHeight - 1);
    painter.drawLine(0, KnobHeight - 1, KnobWidth - 1, KnobHeight - 1);
    painter.setPen(Qt::black);
    painter.drawLine(2, KnobHeight / 2, KnobWidth - 3, KnobHeight / 2);
    return p;
}

}  // namespace

KnobSliderPanel::KnobSliderPanel(KnobSlider& slider, QWidget* parent)
    : QFrame(parent), slider_(slider), knob_(new QLabel(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    knob_->setPixmap(KnobPicture());
    knob_->setGeometry(1, 0, KnobWidth, KnobHeight);
    // The label covers part of the panel, so its events are caught here to make a press on the
    // picture start a drag.
    knob_->installEventFilter(this);
}

void KnobSliderPanel::Place(int left, int top, int height) {
    slider_.Left = left;
    slider_.Top = top;
    slider_.Travel = height;
    setGeometry(left, top, 16, height);
    showKnob();
}

void KnobSliderPanel::showKnob() { knob_->move(1, std::max(0, KnobTopOf(slider_))); }

// A position out of range ends at the nearer limit, which needs Min <= Max. Clearing DragMode ends
// a drag in progress, so that the next mouse move does not pull the knob away again.
void KnobSliderPanel::SetPosition(int position) {
    slider_.Position = std::clamp(position, slider_.Min, slider_.Max);
    slider_.DragMode = 0;
    showKnob();
}

void KnobSliderPanel::PlaceKnob(int position) {
    SetPosition(position);
    if (moved) moved();
}

void KnobSliderPanel::KnobMouseDown() {
    if (locked_) return;
    slider_.DragMode = 1;
}

void KnobSliderPanel::KnobMouseMove(int y) {
    if (locked_ || slider_.DragMode != 1) return;
    // From knob-local to window coordinates, less half a knob so that its middle follows the
    // pointer. With Top 100, the knob at 30 and y = 12 the new top is 12 + 30 + 100 - 12 = 130,
    // just where it was.
    moveHandler(y + knob_->y() + slider_.Top - KnobHeight / 2);
}

void KnobSliderPanel::PanelMouseDown(int y) {
    if (locked_) return;
    const int range = slider_.Max - slider_.Min;
    // The position scaled to the full Travel: 25 in a range of 0 to 100 with Travel 200 gives 50.
    // An empty range would divide by zero and counts as 0.
    const int k = range == 0 ? 0 : static_cast<int>(Round(static_cast<Extended>(slider_.Position - slider_.Min) *
                                                          slider_.Travel / range));
    // A press exactly at k sets no mode, so from idle it does nothing.
    if (y < k) slider_.DragMode = 2;
    else if (y > k) slider_.DragMode = 3;
    // The press itself pages once; moves with the button held go on in the mode chosen here.
    PanelMouseMove(y);
}

void KnobSliderPanel::PanelMouseMove(int y) {
    if (locked_) return;
    if (slider_.DragMode == 1) moveHandler(y + slider_.Top);
    else if (slider_.DragMode >= 2) moveHandler(y);
}

void KnobSliderPanel::MouseUp() {
    if (locked_) return;
    slider_.DragMode = 0;
}

void KnobSliderPanel::moveHandler(int y) {
    if (slider_.DragMode == 1) {
        const int travel = slider_.Travel - KnobHeight;
        // In a panel lower than the knob travel is negative; taking 0 instead keeps the upper
        // limit from falling below the lower one, which std::clamp does not allow.
        const int clamped = std::clamp(y, slider_.Top, slider_.Top + std::max(travel, 0));
        slider_.Position = PositionAtKnobY(slider_, clamped);
        // While dragged, the knob stands at the pointer's place and not at the one worked out from
        // Position, as showKnob would put it.
        knob_->move(1, clamped - slider_.Top);
    } else if (slider_.DragMode >= 2) {
        slider_.Position = PagedPosition(slider_, y);
        showKnob();
    } else {
        return;
    }
    // Runs after record and knob agree, and also when the position came out the same as before.
    if (moved) moved();
}

void KnobSliderPanel::mousePressEvent(QMouseEvent* event) { PanelMouseDown(event->position().toPoint().y()); }

void KnobSliderPanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) PanelMouseMove(event->position().toPoint().y());
}

void KnobSliderPanel::mouseReleaseEvent(QMouseEvent*) { MouseUp(); }

bool KnobSliderPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != knob_) return QFrame::eventFilter(watched, event);
    switch (event->type()) {
        // Returning true ends the event here; passed on, it could reach the panel as a press of
        // its own and start paging.
        case QEvent::MouseButtonPress: KnobMouseDown(); return true;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
                KnobMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            return true;
        case QEvent::MouseButtonRelease: MouseUp(); return true;
        default: return QFrame::eventFilter(watched, event);
    }
}

}  // namespace velquor
