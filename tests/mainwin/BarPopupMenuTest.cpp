// The bar of the popup menu: its formulas and the picture they give.

#include <QImage>
#include <QPainter>

#include "mainwin/BarPopupMenu.h"
#include "tests/support/TestSupport.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

// Checks the arithmetic that lays out and colours the popup menu's side bar, then the bar as it is
// really painted. The first two tests call the gradient and position functions with hand-worked
// cases; the last one starts the program, paints the Quick menu's bar into an image and reads
// single pixels back.
TEST(BarPopupMenu, GradientRowsAreIntegerSteps) {
    struct Case {
        std::uint32_t start, end;
        int y, total;
        std::uint32_t expected;
    };
    // Blue is the high byte and red the low one. Halfway down, blue is 160 * 50 / 100 = 80, which
    // is 0x50.
    for (const Case& c : {Case{0x000000, 0xA00000, 0, 100, 0x000000}, Case{0x000000, 0xA00000, 50, 100, 0x500000},
                          Case{0x000000, 0xA00000, 99, 100, 0x9E0000},  // 160 x 99 / 100 = 158
                          Case{0xFF0000, 0x000000, 1, 3, 0xAA0000},     // 255 - 255 / 3 = 170
                          Case{0x0000FF, 0x00FF00, 1, 2, 0x007F80},     // red 255 - 127, green 127
                          Case{0x123456, 0x123456, 7, 9, 0x123456}})
        EXPECT_EQ(BarGradientColour(c.start, c.end, c.y, c.total), c.expected)
            << std::hex << c.start << " " << c.end << " " << std::dec << c.y << "/" << c.total;
}

TEST(BarPopupMenu, TextAndPicturePositions) {
    EXPECT_EQ(BarTextX(31, 17), 5);   // round(7 - 0.5) - 1, halves to even
    EXPECT_EQ(BarTextX(20, 17), 0);   // round(1.5 - 0.5) - 1
    // The offset -6 is added to the height, 300 - 6 = 294, and with the flag set the 16 comes off
    // as well, giving 278.
    EXPECT_EQ(BarTextY(300, -6, false, 16), 294);
    EXPECT_EQ(BarTextY(300, -6, true, 16), 278);
    const QSize picture(10, 16);
    struct Case {
        BitmapVertAlignment v;
        BitmapHorzAlignment h;
        QPoint expected;
    };
    using V = BitmapVertAlignment;
    using H = BitmapHorzAlignment;
    // Top left gives the offset itself; bottom right works out to (10, 281) and the centre to (6,
    // 139).
    for (const Case& c : {Case{V::bvaTop, H::bhaLeft, {2, -3}}, Case{V::bvaBottom, H::bhaRight, {20 + 2 - 10 - 2, 300 - 3 - 16}},
                          Case{V::bvaMiddle, H::bhaCenter, {(20 - 10 - 2) / 2 + 2, (300 - 16) / 2 - 3}}})
        EXPECT_EQ(BarBitmapPosition(c.v, c.h, 300, 20, QPoint(2, -3), picture), c.expected)
            << static_cast<int>(c.v) << static_cast<int>(c.h);
}

TEST_F(MainWindowTest, TheQuickMenuBarRunsFromBlackToDarkBlue) {
    startProgram();
    TBarPopupMenu* menu = main_->findChild<TBarPopupMenu*>("BarPopupMenu1");
    ASSERT_NE(menu, nullptr);
    QImage image(40, 200, QImage::Format_RGB32);
    // The grey ground shows which columns the bar leaves unpainted.
    image.fill(Qt::gray);
    QPainter painter(&image);
    menu->PaintBar(painter, 200);
    // Painting has to be finished before the image is read.
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(0, 100), QColor(0, 0, 0x50));
    // On the last row blue is 160 * 199 / 200 = 159 after integer division.
    EXPECT_EQ(image.pixelColor(menu->BarWidth() - 2, 199).blue(), 159);
    EXPECT_EQ(image.pixelColor(menu->BarWidth() - 1, 100), QColor(Qt::gray)) << "the slice ends at BarWidth - 2";
}

}  // namespace velquor::test
