#pragma once
// A label that runs a function when it is clicked: the web and manual links
// of the help windows.

#include <functional>

#include <QLabel>

namespace velquor {

class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent*) override {
        if (clicked) clicked();
    }
};

}  // namespace velquor
