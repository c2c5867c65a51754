#pragma once
// TBarPopupMenu: a popup menu with a coloured bar along its left edge that
// carries rotated text and a picture. The bar's geometry is a set of small
// formulas, kept apart so that they can be checked without a screen.

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QString>

namespace velquor {

enum class BitmapVertAlignment { bvaTop, bvaBottom, bvaMiddle };
enum class BitmapHorzAlignment { bhaLeft, bhaRight, bhaCenter };

// Colour (0x00BBGGRR) of bar row y in a popup of totalHeight rows: each of
// red, green and blue is start + (end - start) x y / totalHeight, integer
// division, kept to one byte.
std::uint32_t BarGradientColour(std::uint32_t start, std::uint32_t end, int y, int totalHeight);
// Left edge of the rotated text: round((barWidth - height of "X") / 2 - 0.5) - 1.
int BarTextX(int barWidth, int textHeight);
// Base line of the upward text: the bottom plus the offset, above a bottom-aligned picture.
int BarTextY(int totalHeight, int offsetY, bool pictureAtBottom, int pictureHeight);
QPoint BarBitmapPosition(BitmapVertAlignment vert, BitmapHorzAlignment horz, int totalHeight, int barWidth,
                         QPoint offset, QSize picture);

class TBarPopupMenu : public QMenu {
public:
    explicit TBarPopupMenu(QWidget* parent = nullptr);

    int BarWidth() const { return barWidth_; }
    void SetBarWidth(int width);
    std::uint32_t GradientStart = 0xFF0000;  // pure blue
    std::uint32_t GradientEnd = 0;
    QPixmap Bitmap;
    QPoint BitmapOffset;
    BitmapVertAlignment BitmapVert = BitmapVertAlignment::bvaBottom;
    BitmapHorzAlignment BitmapHorz = BitmapHorzAlignment::bhaLeft;
    QFont VerticalFont;
    QColor VerticalFontColour = Qt::white;
    QString VerticalText;
    int VerticalTextOffsetY = -6;

    void Popup(QPoint globalPosition) { popup(globalPosition); }
    // The bar alone, as the menu paints it over its left edge (the gallery and tests draw it too).
    void PaintBar(QPainter& painter, int totalHeight) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int barWidth_ = 31;
};

}  // namespace velquor
