/*
 * Sets up a black, frameless, maximised window that stays on top. The constructor doesn't show it,
 * and the maximised state takes effect once it is shown.
 */
#include "mainwin/BlackBoard.h"

namespace velquor {

TBlackBoard* BlackBoard = nullptr;

TBlackBoard::TBlackBoard(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("BlackBoard");
    setWindowTitle("BlackBoard");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setWindowState(Qt::WindowMaximized);
}

}  // namespace velquor
