#pragma once
// "View Values": a stay-on-top window listing sixteen frequency/value rows of
// a frequency window's data with colour swatches and a colour scale. The
// frequency window refreshes it after each of its refresh points.

#include <QDialog>

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

class QLabel;
class QScrollBar;
class QTableWidget;

namespace velquor {

class TFreqViewVal : public QDialog {
public:
    explicit TFreqViewVal(QWidget* parent = nullptr);

    int Tag = 0;
    Spectrum_ViewState ViewState;
    Extended ScaleBottom = 0;
    Extended ScaleTop = 1;

    void UpdateValues();

    QTableWidget* StringGrid1() const { return grid_; }
    QScrollBar* ScrollBar1() const { return scroll_; }
    QLabel* TopLabel() const { return label2_; }
    QLabel* MiddleLabel() const { return label4_; }
    QLabel* BottomLabel() const { return label3_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* grid_;
    QScrollBar* scroll_;
    QLabel* label2_;
    QLabel* label4_;
    QLabel* label3_;
    bool filling_ = false;
};

}  // namespace velquor
