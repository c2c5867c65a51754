/*
 * Shows an image at its own pixel size in a scroll area, above a bottom strip whose button closes
 * the dialog.
 */
#include "graphs/ViewLargeBMP.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace velquor {

namespace {
constexpr int BottomPanelHeight = 41;
}

TViewLargeBMP::TViewLargeBMP(QWidget* parent) : QDialog(parent) {
    setWindowTitle("View Image");
    resize(544, 375);
    ScrollBox1 = new QScrollArea(this);
    Image1 = new QLabel;
    ScrollBox1->setWidget(Image1);
    Button1 = new QPushButton("Close", this);
    Button1->resize(64, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TViewLargeBMP::SetImage(const QImage& image) {
    Image1->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the label must take the image's
    // size itself.
    Image1->resize(image.size());
}

void TViewLargeBMP::resizeEvent(QResizeEvent* event) {
    ScrollBox1->setGeometry(0, 0, width(), height() - BottomPanelHeight);
    // Half the button's 64 pixels centres it; 8 + 25 + 8 fills the strip's 41.
    Button1->move(width() / 2 - 32, height() - BottomPanelHeight + 8);
    QDialog::resizeEvent(event);
}

}  // namespace velquor
