#pragma once
// Small pieces shared by the frequency windows' dialogs.

#include <QSpinBox>

#include "core/host/MainWindowHost.h"

namespace velquor {

// A spin edit with its range and first value.
inline QSpinBox* NewSpinEdit(QWidget* parent, int min, int max, int value = 0) {
    auto* s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// Redraws every frequency window (nothing without a main window).
inline void RefreshSpectrumWindows() {
    if (MainWindowHost* host = CurrentMainWindowHost()) host->RefreshSpectrumWindows(nullptr);
}

}  // namespace velquor
