#pragma once
// The message popup: a small white stay-on-top window that shows one line
// for a given time and closes itself. Callers set MessageText and
// DisplayTime, then show it without waiting.

#include <string>

#include <QDialog>

class QLabel;
class QTimer;

namespace velquor {

class TsmsWin : public QDialog {
public:
    explicit TsmsWin(QWidget* parent = nullptr);

    std::string MessageText;
    int DisplayTime = 0;  // milliseconds

    // Sets MessageText and DisplayTime and shows the popup.
    void ShowMessageFor(const std::string& text, int ms);

    QLabel* Label1 = nullptr;
    QTimer* Timer1() const { return timer_; }

    // Width from the text, the label, and the timer started.
    void FormPaint();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTimer* timer_ = nullptr;
};

// Width of the popup for a text: 10 pixels per character and 80 more.
int SmsWinWidth(const std::string& text);

extern TsmsWin* smsWin;

}  // namespace velquor
