/*
 * Sets the default font by pixel size, which does not follow the screen's dpi.
 */
#include "platform/FormFont.h"

#include <QGuiApplication>
#include <QFont>

namespace velquor {

void UseFormFont() {
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    QGuiApplication::setFont(font);
}

}  // namespace velquor
