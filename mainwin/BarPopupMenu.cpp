/*
 * Draws a menu's left bar in two layers: a fill, either solid or a vertical gradient, then rotated
 * text and an optional picture. SetBarWidth reserves the strip through the left contents margin,
 * and paintEvent lets QMenu draw first and then has PaintBar cover that strip. PaintBar takes its
 * positions and row colours from the free functions, which hold no state and need no widget.
 */
#include "mainwin/BarPopupMenu.h"

#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>


namespace velquor {

namespace {

int Channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Red sits in the lowest byte, so shifts 0, 8 and 16 give QColor its red, green and blue in that
// order.
QColor ToQColor(std::uint32_t c) { return QColor(Channel(c, 0), Channel(c, 8), Channel(c, 16)); }

}  // namespace

std::uint32_t BarGradientColour(std::uint32_t start, std::uint32_t end, int y, int totalHeight) {
    // Guards the division below; a popup without rows gets the start colour.
    if (totalHeight <= 0) return start;
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const int s = Channel(start, shift), e = Channel(end, shift);
        // Multiplying before dividing keeps the fraction, and the division truncates towards zero.
        // From 255 to 0 over 100 rows, row 50 gives 255 - 127 = 128 and the last row, 99, gives 3,
        // so the end colour itself is not reached.
        const int value = s + (e - s) * y / totalHeight;
        out |= static_cast<std::uint32_t>(value & 0xFF) << shift;
    }
    return out;
}

int BarTextX(int barWidth, int textHeight) {
    // nearbyint in the default rounding mode takes halves to the even number: width 31 and text
    // height 23 give 3.5, rounded to 4, so x is 3.
    return static_cast<int>(std::nearbyint((barWidth - textHeight) / 2.0 - 0.5)) - 1;
}

int BarTextY(int totalHeight, int offsetY, bool pictureAtBottom, int pictureHeight) {
    // With 200 rows, offset -6 and a bottom picture 40 high, the text starts at 154 and runs
    // upwards from there.
    return totalHeight + offsetY - (pictureAtBottom ? pictureHeight : 0);
}

QPoint BarBitmapPosition(BitmapVertAlignment vert, BitmapHorzAlignment horz, int totalHeight, int barWidth,
                         QPoint offset, QSize picture) {
    int y = offset.y();
    if (vert == BitmapVertAlignment::bvaBottom) y = totalHeight + offset.y() - picture.height();
    else if (vert == BitmapVertAlignment::bvaMiddle) y = (totalHeight - picture.height()) / 2 + offset.y();
    int x = offset.x();
    // The 2 keeps the picture clear of the bar's right edge: in a bar of 31 a picture 20 wide
    // lands at x 9, or at 4 when centred.
    if (horz == BitmapHorzAlignment::bhaRight) x = barWidth + offset.x() - picture.width() - 2;
    else if (horz == BitmapHorzAlignment::bhaCenter) x = (barWidth - picture.width() - 2) / 2 + offset.x();
    return {x, y};
}

TBarPopupMenu::TBarPopupMenu(QWidget* parent) : QMenu(parent) {
    VerticalFont = QFont("Tahoma");
    VerticalFont.setPointSize(14);
    VerticalFont.setBold(true);
    VerticalFont.setItalic(true);
    VerticalText = QApplication::applicationName();
    // The member's initial value alone sets no margin, so the default width has to pass through
    // the setter once.
    SetBarWidth(barWidth_);
}

void TBarPopupMenu::SetBarWidth(int width) {
    barWidth_ = width;
    // Items move right by the bar, as if each grew by its width.
    setContentsMargins(barWidth_, 0, 0, 0);
}

void TBarPopupMenu::PaintBar(QPainter& painter, int totalHeight) const {
    const int sliceWidth = barWidth_ - 1;  // x from 0 to BarWidth - 2
    if (GradientStart == GradientEnd) {
        painter.fillRect(0, 0, sliceWidth, totalHeight, ToQColor(GradientStart));
    } else {
        for (int y = 0; y < totalHeight; ++y)
            painter.fillRect(0, y, sliceWidth, 1, ToQColor(BarGradientColour(GradientStart, GradientEnd, y, totalHeight)));
    }
    // The saved state is restored before the picture is drawn, so that the shift and rotation
    // apply to the text alone.
    painter.save();
    painter.setFont(VerticalFont);
    painter.setPen(VerticalFontColour);
    const int textHeight = QFontMetrics(VerticalFont).height();
    const bool pictureAtBottom = !Bitmap.isNull() && BitmapVert == BitmapVertAlignment::bvaBottom;
    const int x = BarTextX(barWidth_, textHeight);
    const int y = BarTextY(totalHeight, VerticalTextOffsetY, pictureAtBottom, Bitmap.height());
    // Rotated by 90 degrees: the text runs upwards from (x, y), its top towards the left edge.
    painter.translate(x, y);
    painter.rotate(-90);
    painter.drawText(0, QFontMetrics(VerticalFont).ascent(), VerticalText);
    painter.restore();
    if (!Bitmap.isNull())
        painter.drawPixmap(BarBitmapPosition(BitmapVert, BitmapHorz, totalHeight, barWidth_, BitmapOffset,
                                             Bitmap.size()),
                           Bitmap);
}

void TBarPopupMenu::paintEvent(QPaintEvent* event) {
    // The base class paints first; in the other order its background could cover the bar.
    QMenu::paintEvent(event);
    QPainter painter(this);
    PaintBar(painter, height());
}

}  // namespace velquor
