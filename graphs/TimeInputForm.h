#pragma once
// "User Input": the view interval From .. To in milliseconds that a time
// window plots while its "Set View Time Interval" toggle is down. The
// interval is program-wide; a text that is no number leaves it unchanged.

#include <QDialog>

#include "platform/math/Extended.h"

class QLineEdit;
class QPushButton;

namespace velquor {

class TTimeInputForm : public QDialog {
public:
    explicit TTimeInputForm(QWidget* parent = nullptr);

    Extended FromMs = 0;
    Extended ToMs = 20;

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "OK"

    // Takes both edits; a message and false when one is not a number.
    bool BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace velquor
