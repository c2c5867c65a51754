/*
 * Paints the overlay if there is one, else the picture; a new picture drops the overlay, so a
 * read-out drawn on the old plot cannot stay on screen.
 */
#include "plugins/impedance/window/PlotBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/PointerPixel.h"
#include "plugins/impedance/ImpedancePlot.h"

namespace velquor::ombrix {

PlotBox::PlotBox(QWidget* parent) : QWidget(parent) {
    setFixedSize(PlotWidth, PlotHeight);
    // Without tracking, Qt reports moves only while a mouse button is held.
    setMouseTracking(true);
    setObjectName("Image1");
}

void PlotBox::SetPicture(const QImage& picture) {
    picture_ = picture;
    overlay_ = QImage();
    update();
}

void PlotBox::SetOverlay(const QImage& shown) {
    overlay_ = shown;
    update();
}

void PlotBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!Shown().isNull()) p.drawImage(0, 0, Shown());
}

void PlotBox::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(PixelXUnder(*event));
}

}  // namespace velquor::ombrix
