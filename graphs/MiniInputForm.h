#pragma once
// "User input": the user's plotted frequency range and the four sets of extra
// markers. However it closes, it stores what it shows (the numbers as typed;
// the window applies the 10 Hz and half-rate limits). An edit that is not a
// whole number is refused with the conversion message and nothing is stored.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velquor {

class TMiniInputForm : public QDialog {
public:
    explicit TMiniInputForm(QWidget* parent = nullptr);

    QLineEdit* LowEdit() const { return edit1_; }
    QLineEdit* HighEdit() const { return edit2_; }
    QCheckBox* ShowFreq(int set) const { return showFreq_[set - 1]; }  // sets 1..4
    QPushButton* OkButton() const { return bitBtn1_; }

protected:
    void showEvent(QShowEvent* event) override;  // FormActivate
    void done(int result) override;              // FormClose

private:
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QCheckBox* showFreq_[4];
    QPushButton* bitBtn1_;
};

}  // namespace velquor
