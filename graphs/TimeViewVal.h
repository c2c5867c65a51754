#pragma once
// "Time Data Values": a stay-on-top window listing sixteen consecutive
// samples of the Scope data or the impulse responses with their times and a
// colour swatch each; the time window that opened it feeds it at its
// refresh points.

#include <QDialog>

#include "platform/math/Extended.h"

class QLabel;
class QScrollBar;
class QTableWidget;

namespace velquor {

class TTimeViewVal : public QDialog {
public:
    explicit TTimeViewVal(QWidget* parent = nullptr);

    int Tag = 0;              // 0 Scope, 1 impulse response
    Extended ScaleMax = 1;    // the magnitude the colour scale spans

    void UpdateValues();

    QTableWidget* StringGrid1() const { return grid_; }
    QScrollBar* ScrollBar1() const { return scroll_; }
    QLabel *Label6 = nullptr, *Label8 = nullptr, *Label7 = nullptr;  // top, middle, bottom

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* grid_;
    QScrollBar* scroll_;
    bool filling_ = false;
};

}  // namespace velquor
