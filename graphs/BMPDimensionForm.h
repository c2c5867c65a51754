#pragma once
// "Image Options": the size of an exported or printed graph image, a preset
// or a custom size; the size is kept between showings.

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velquor {

class TBMPDimensionForm : public QDialog {
public:
    explicit TBMPDimensionForm(QWidget* parent = nullptr);

    int ImageWidth = 1000;
    int ImageHeight = 500;

    QButtonGroup* RadioGroup1 = nullptr;  // items 0..3
    QSpinBox* SpinEdit1 = nullptr;        // X, 200..4000
    QSpinBox* SpinEdit2 = nullptr;        // Y, 100..1000
    QLabel* Label4 = nullptr;
    QPushButton* Button1 = nullptr;       // "Ok"
    QRadioButton* Item(int index) const;

    // The size of the checked item, shown in Label4.
    void TakeSize();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velquor
