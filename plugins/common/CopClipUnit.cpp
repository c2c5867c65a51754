/*
 * Lays out a text box above a button, in one of two arrangements chosen once at construction. A
 * click runs Button1Click, which copies and then hides the window without deleting it, so its
 * owner can refill Memo1 and show it again. RenderCopClip paints the same window into an image,
 * without the clipboard or the button taking part.
 */
#include "plugins/common/CopClipUnit.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace velquor::plugin {

namespace {
constexpr int PanelHeight = 41;
}

TCopClip::TCopClip(Layout layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Memo1(new QPlainTextEdit(this)),
      Button1(new QPushButton("Copy Text to Clipboard", this)) {
    setObjectName("CopClip");
    setWindowTitle("Copy to Clipboard");
    Memo1->setObjectName("Memo1");
    Button1->setObjectName("Button1");
    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    Memo1->setFont(font);
    Memo1->setPlainText("");
    // The button keeps its 122-pixel width; a small face lets its caption fit.
    QFont buttonFont = Button1->font();
    buttonFont.setPixelSize(10);
    Button1->setFont(buttonFont);

    if (layout == Layout::WithScrollBars) {
        resize(801, 433);
        Memo1->setGeometry(0, 0, 801, 433 - PanelHeight);
        Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The text box ends at 433 - 41 = 392, so the button spans 401 to 426 and leaves 7 pixels
        // below it.
        Button1->setGeometry(335, 433 - PanelHeight + 9, 122, 25);
    } else {
        resize(801, 477);
        Memo1->setGeometry(4, 5, 784, 409);
        Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Button1->setGeometry(335, 421, 122, 25);
    }
    move(-1, 93);
    QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TCopClip::Button1Click() {
    // The copy below reads the whole text, so it does not depend on this selection.
    Memo1->selectAll();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Memo1->toPlainText());
    hide();
}

QImage RenderCopClip(TCopClip& window) {
    QImage image(window.size(), QImage::Format_RGB32);
    // A new QImage starts with uninitialised pixels, so it is filled before anything is painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    window.render(&painter);
    return image;
}

}  // namespace velquor::plugin
