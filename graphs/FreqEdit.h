#pragma once
// "Frequency Domain Edit": the range and the operation of a spectrum edit.
// Its fields keep their values from one showing to the next; "Ok" stores
// them in FreqEditValues, "Cancel" stores nothing.

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velquor {

class TFreqEdit : public QDialog {
public:
    explicit TFreqEdit(QWidget* parent = nullptr);

    void Button1Click();  // "Ok"

    QSpinBox* FromSpin() const { return spinEdit1_; }
    QSpinBox* ToSpin() const { return spinEdit2_; }
    QSpinBox* AddSpin() const { return spinEdit3_; }
    QSpinBox* SetSpin() const { return spinEdit4_; }
    QRadioButton* AddItem() const { return add_; }
    QRadioButton* SetItem() const { return set_; }
    QPushButton* OkButton() const { return button1_; }
    QPushButton* CancelButton() const { return button2_; }

private:
    QSpinBox* spinEdit1_;
    QSpinBox* spinEdit2_;
    QSpinBox* spinEdit3_;
    QSpinBox* spinEdit4_;
    QRadioButton* add_;
    QRadioButton* set_;
    QPushButton* button1_;
    QPushButton* button2_;
};

}  // namespace velquor
