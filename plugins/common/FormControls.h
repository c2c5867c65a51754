#pragma once
// Small controls the plug-in windows are built from.
//
// RadioGroup: a titled group of radio buttons with an item index. As in the
// class library, setting the index by code runs the click handler too.
// SetUpPluginWindow, StepAside, NewLabel, NewSpin: what every plug-in window does alike.
// KeptImageView: a widget that only shows a picture computed elsewhere, so its
// paint never changes state.

#include <functional>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include "platform/Canvas.h"

namespace velquor::plugin {

// A plug-in window's frame: caption, fixed client size, the forms' font
// ("MS Sans Serif" 8), always on top with a minimise box, centred on the screen.
inline void SetUpPluginWindow(QWidget* window, const char* caption, int width, int height) {
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(width, height);
    window->setFont(CanvasQFont({"MS Sans Serif", 8}));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - QPoint(width / 2, height / 2));
}

// Runs `f` (a message box, a file dialog) with the window disabled and hidden,
// so that the host stays usable, and brings the window back afterwards.
template <typename F>
void StepAside(QWidget* window, F f) {
    window->setEnabled(false);
    window->hide();
    f();
    window->show();
    window->setEnabled(true);
}

// A label of its own size at (x, y).
inline QLabel* NewLabel(const char* text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// A spin edit with its range, step and first value, placed at `where`.
inline QSpinBox* NewSpin(QWidget* parent, int min, int max, int step, int value, QRect where) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setValue(value);
    spin->setGeometry(where);
    return spin;
}

class RadioGroup : public QGroupBox {
public:
    RadioGroup(const std::string& title, const std::vector<std::string>& items, int itemIndex, QWidget* parent,
               int columns = 1)
        : QGroupBox(QString::fromStdString(title), parent) {
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setSpacing(0);
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            auto* button = new QRadioButton(QString::fromStdString(items[static_cast<std::size_t>(i)]), this);
            group_.addButton(button, i);
            grid->addWidget(button, i % rows, i / rows);
        }
        if (group_.button(itemIndex)) group_.button(itemIndex)->setChecked(true);
        connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked && onClick) onClick();
        });
    }

    int ItemIndex() const { return group_.checkedId(); }
    void SetItemIndex(int index) {
        if (QAbstractButton* b = group_.button(index)) b->setChecked(true);
    }
    QAbstractButton* Item(int index) const { return group_.button(index); }

    std::function<void()> onClick;

private:
    QButtonGroup group_;
};

class KeptImageView : public QWidget {
public:
    explicit KeptImageView(QWidget* parent = nullptr) : QWidget(parent) {}

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture) {
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }

private:
    QImage picture_;
};

}  // namespace velquor::plugin
