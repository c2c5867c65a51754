#pragma once
// The plot of a time window: shows the window's finished picture and hands
// the mouse to the window's handlers.

#include <QWidget>

namespace velquor {

class TTimeChild;

class TimePaintBox : public QWidget {
public:
    TimePaintBox(TTimeChild& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTimeChild& owner_;
};

}  // namespace velquor
