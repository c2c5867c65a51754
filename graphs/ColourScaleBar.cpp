/*
 * Paints the bar afresh on each paint event with one ramp call per pixel row; at the fixed height
 * of 268, row 67 takes the colour of 201/268 = 0.75.
 */
#include "graphs/ColourScaleBar.h"

#include <QPainter>

namespace velquor {

ColourScaleBar::ColourScaleBar(Ramp ramp, QWidget* parent) : QWidget(parent), ramp_(ramp) { setFixedSize(24, 268); }

void ColourScaleBar::paintEvent(QPaintEvent*) {
    const int h = height();
    if (h == 0) return;
    QPainter p(this);
    for (int i = 0; i <= h; ++i) {
        std::uint8_t r = 0, g = 0, b = 0;
        ramp_(static_cast<Extended>(h - i) / h, r, g, b);
        p.setPen(QColor(r, g, b));
        p.drawLine(0, i, width(), i);
    }
}

}  // namespace velquor
