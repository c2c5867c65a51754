#include "mainwin/SmsWin.h"

#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace velquor {

TsmsWin* smsWin = nullptr;

int SmsWinWidth(const std::string& text) {
    return static_cast<int>(QString::fromStdString(text).size()) * 10 + 80;
}

TsmsWin::TsmsWin(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("smsWin");
    setWindowTitle("");
    resize(159, 37);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* icon = new QLabel(this);
    icon->setObjectName("Image1");
    icon->setGeometry(3, 3, 32, 31);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 31));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(40, 8, 110, 22);
    Label1->setStyleSheet("color: navy; font: bold italic 15px Arial;");
    timer_ = new QTimer(this);
    timer_->setSingleShot(false);
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        close();
    });
}

void TsmsWin::ShowMessageFor(const std::string& text, int ms) {
    MessageText = text;
    DisplayTime = ms;
    show();
}

void TsmsWin::FormPaint() {
    const int width = SmsWinWidth(MessageText);
    resize(width, height());
    setWindowTitle("");
    Label1->setGeometry(40, 8, width - 44, 22);
    Label1->setText(QString::fromStdString(MessageText));
    timer_->setInterval(DisplayTime);
    timer_->start();
}

void TsmsWin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormPaint();
}

}  // namespace velquor
