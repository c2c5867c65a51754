#pragma once
// Small pieces shared by the frequency windows' dialogs.

#include <functional>

#include <QEvent>
#include <QSpinBox>

#include "core/host/MainWindowHost.h"

namespace velquor {

// The class library's spin edit: any whole number can be typed, and one past
// either end of the range becomes that end when the field is read (focus
// leaves it, Enter, interpretText). A plain QSpinBox refuses the keystroke
// that leaves the range, so "-300" typed into a -200..200 field read -30.
class SpinEdit : public QSpinBox {
public:
    explicit SpinEdit(QWidget* parent) : QSpinBox(parent) {}

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
};

// A spin edit with its range and first value.
inline QSpinBox* NewSpinEdit(QWidget* parent, int min, int max, int value = 0) {
    auto* s = new SpinEdit(parent);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// Runs an action on every mouse press on a widget (which still gets the press).
class PressAction : public QObject {
public:
    PressAction(QWidget* target, std::function<void()> action) : QObject(target), action_(std::move(action)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) action_();
        return false;
    }

private:
    std::function<void()> action_;
};

// Redraws every frequency window (nothing without a main window).
inline void RefreshSpectrumWindows() {
    if (MainWindowHost* host = CurrentMainWindowHost()) host->RefreshSpectrumWindows(nullptr);
}

}  // namespace velquor
