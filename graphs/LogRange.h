#pragma once
// "Logarithmic Plot custom settings": the user's fixed dB range of the
// frequency windows (UserLogTop, UserLogBottom, UserLogdBDiv). Every change
// redraws the frequency windows; "Ok" also stores the three values.

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace velquor {

class TLogRange : public QDialog {
public:
    explicit TLogRange(QWidget* parent = nullptr);

    void RefreshClick();
    void Button1Click();  // "Set (constant Top)"
    void Button3Click();  // "Set (constant Bottom)"
    void Button2Click();  // "Ok"

    QSpinBox* TopSpin() const { return top_; }
    QSpinBox* BottomSpin() const { return bottom_; }
    QSpinBox* DbDivSpin() const { return dbDiv_; }
    QPushButton* SetTopButton() const { return button1_; }
    QPushButton* SetBottomButton() const { return button3_; }
    QPushButton* RefreshButton() const { return refresh_; }
    QPushButton* OkButton() const { return button2_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // An equal pair shows Top as Bottom + 10 (the values already taken keep the pair).
    void SeparateEqualPair();
    QSpinBox* top_;
    QSpinBox* bottom_;
    QSpinBox* dbDiv_;
    QPushButton* button1_;
    QPushButton* button3_;
    QPushButton* refresh_;
    QPushButton* button2_;
};

}  // namespace velquor
