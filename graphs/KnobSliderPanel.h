#pragma once
// One of a frequency window's three vertical sliders: a 16-pixel panel with a
// 14 x 24 knob picture, dragged by the knob or paged by a press on the panel.
// The slider record (KnobSlider) belongs to the window; the panel keeps it in
// step with the knob and calls `moved` after each change of position (the
// window applies the slider's own step there and redraws). GUI thread only.

#include <functional>

#include <QFrame>

#include "graphs/FreqNavigation.h"

class QLabel;

namespace velquor {

class KnobSliderPanel : public QFrame {
public:
    KnobSliderPanel(KnobSlider& slider, QWidget* parent);

    // Places the panel (window coordinates) and its knob at the slider's position.
    void Place(int left, int top, int height);
    // Puts the knob at position p, as the window's own code does: the
    // position stays exactly p, and `moved` runs.
    void PlaceKnob(int position);
    // The same without `moved`.
    void SetPosition(int position);
    // While locked every press, move and release is ignored.
    void SetLocked(bool locked) { locked_ = locked; }

    std::function<void()> moved;

    QLabel* Knob() const { return knob_; }  // Slidimg_0n
    const KnobSlider& Slider() const { return slider_; }

    // The mouse handlers, as the panel and the knob get them (y panel-local
    // for the panel, knob-local for the knob).
    void PanelMouseDown(int y);
    void PanelMouseMove(int y);
    void KnobMouseDown();
    void KnobMouseMove(int y);
    void MouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's move handler; y in window coordinates while dragging the
    // knob, panel-local while paging.
    void moveHandler(int y);
    void showKnob();

    KnobSlider& slider_;
    QLabel* knob_;
    bool locked_ = false;
};

}  // namespace velquor
