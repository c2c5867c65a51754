#pragma once
// The plot area of the impedance window: shows the last finished picture,
// or that picture with the Nyquist read-out drawn over it, which no saved
// picture holds.

#include <QImage>
#include <QWidget>

#include <functional>

namespace velquor::ombrix {

class PlotBox : public QWidget {
public:
    explicit PlotBox(QWidget* parent);
    void SetPicture(const QImage& picture);
    void SetOverlay(const QImage& shown);  // shown instead of the picture; a null image clears it
    // What the box shows now.
    const QImage& Shown() const { return overlay_.isNull() ? picture_ : overlay_; }
    std::function<void(int x)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage picture_, overlay_;
};

}  // namespace velquor::ombrix
