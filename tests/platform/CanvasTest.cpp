/*
 * Checks drawing through Canvas mainly by reading pixels back: the fixture supplies a small black
 * image, a test sets pen, brush or font, draws, and compares single pixels just inside and outside
 * the expected edge. Text tests take their limits from the canvas's own measurements, so they do
 * not depend on exact glyph widths. The last test needs no image and compares a
 * wavelength-to-colour function with a table.
 */
#include "platform/Canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include "platform/Colors.h"
#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

// Colours are 0xBBGGRR, so red sits in the lowest byte and yellow is red plus green.
constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Yellow = 0x00FFFF;

class CanvasTest : public ::testing::Test {
protected:
    // TestApp comes first because Qt's font classes need an application object.
    void SetUp() override {
        test::TestApp();
        image = QImage(60, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    QImage image;
};

TEST_F(CanvasTest, RectangleLeavesOutTheRightAndBottomEdge) {
    Canvas c(image);
    c.Pen = {Red};
    c.Brush = {White, BrushStyle::Solid};
    c.Rectangle(10, 10, 20, 15);
    EXPECT_EQ(c.Pixel(10, 10), Red);
    EXPECT_EQ(c.Pixel(19, 14), Red);  // last column and row drawn are x2 - 1, y2 - 1
    EXPECT_EQ(c.Pixel(20, 12), Black);
    EXPECT_EQ(c.Pixel(15, 15), Black);
    EXPECT_EQ(c.Pixel(15, 12), White);  // inside: the brush

    c.Brush = {Yellow, BrushStyle::Solid};
    // There is no outline: the corner (30, 5) has the brush colour though the pen is still red.
    c.FillRect(30, 5, 33, 7);
    EXPECT_EQ(c.Pixel(30, 5), Yellow);
    EXPECT_EQ(c.Pixel(32, 6), Yellow);
    EXPECT_EQ(c.Pixel(33, 6), Black);
    EXPECT_EQ(c.Pixel(32, 7), Black);
}

TEST_F(CanvasTest, ColoursAreStoredBgrAndLinesEndWhereAsked) {
    Canvas c(image);
    c.Pen = {0x123456};
    c.MoveTo(5, 30);
    c.LineTo(25, 30);
    // 0x123456 is blue 0x12, green 0x34 and red 0x56, while qRgb takes red first.
    EXPECT_EQ(image.pixel(5, 30), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(c.Pixel(25, 30), 0x123456);
    EXPECT_EQ(c.Pixel(26, 30), Black);
    EXPECT_EQ(c.PenPos(), QPoint(25, 30));
}

TEST_F(CanvasTest, XorTwiceRestoresAndMaskPenNotKeepsOnlyNewBits) {
    image.fill(qRgb(0x0F, 0xF0, 0x55));  // stored 0x55F00F
    Canvas c(image);
    c.Pen = {Yellow, 1, PenStyle::Solid, PenMode::Xor};
    c.MoveTo(10, 5);
    c.LineTo(10, 20);
    // The value is 0x55F00F ^ 0x00FFFF = 0x550FF0; drawing the same line again cancels it.
    EXPECT_EQ(c.Pixel(10, 10), 0x55F00F ^ Yellow);
    c.MoveTo(10, 5);
    c.LineTo(10, 20);
    EXPECT_EQ(c.Pixel(10, 10), 0x55F00F);

    c.Pen = {Yellow, 1, PenStyle::Solid, PenMode::MaskPenNot};
    c.MoveTo(12, 5);
    c.LineTo(12, 20);
    // Keeps the pen bits that the background lacks: 0x00FFFF & 0xAA0FF0 = 0x000FF0. The last mask
    // drops the top byte, which ~ has set.
    EXPECT_EQ(c.Pixel(12, 10), Yellow & ~0x55F00Fu & 0xFFFFFF);
    EXPECT_EQ(c.Pixel(13, 10), 0x55F00F);
}

TEST_F(CanvasTest, TextOutPutsTheCellTopLeftAtThePointOnTheBrushColour) {
    Canvas c(image);
    c.Font = {"Small Fonts", 6, White};
    c.Brush = {Red, BrushStyle::Solid};
    c.TextOut(4, 3, "Wg");
    const int w = c.TextWidth("Wg");
    const int h = c.TextHeight("Wg");
    EXPECT_GT(w, 4);
    EXPECT_EQ(h, QFontMetrics(CanvasQFont(c.Font)).height());
    EXPECT_EQ(c.Pixel(4, 3), Red);  // the opaque cell starts at the point
    EXPECT_EQ(c.Pixel(3, 3), Black);
    EXPECT_EQ(c.Pixel(4, 2), Black);
    EXPECT_EQ(c.Pixel(4 + w, 3), Black);
    // One pixel of the pure font colour is enough; blended edge pixels do not count.
    bool ink = false;
    for (int y = 3; y < 3 + h; ++y)
        for (int x = 4; x < 4 + w; ++x) ink = ink || c.Pixel(x, y) == White;
    EXPECT_TRUE(ink);
    EXPECT_EQ(c.PenPos(), QPoint(4 + w, 3));

    c.Brush = {Red, BrushStyle::Clear};
    image.fill(Qt::black);
    c.TextOut(4, 3, "-");
    EXPECT_EQ(c.Pixel(4, 3), Black);  // a clear brush leaves the background
}

TEST_F(CanvasTest, FontNamesMapToMetricTwinsAt96Dpi) {
    EXPECT_EQ(CanvasFontFamily("Small Fonts"), "Liberation Sans");
    EXPECT_EQ(CanvasFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(CanvasFontFamily("Times New Roman"), "Liberation Serif");
    const QFont f = CanvasQFont({"Times New Roman", 12});
    EXPECT_EQ(f.pixelSize(), 16);  // 12 pt at 96 dpi
    EXPECT_EQ(QFontInfo(f).family(), "Liberation Serif");
}

TEST_F(CanvasTest, TextOutRotatedReadsUpwardFromThePoint) {
    QImage tall(40, 80, QImage::Format_RGB32);
    tall.fill(Qt::black);
    Canvas c(tall);
    c.Font = {"Arial", 10, White};
    c.Brush = {Red, BrushStyle::Solid};
    const int w = c.TextWidth("degrees");
    const int h = c.TextHeight("degrees");
    // 900 makes a quarter turn, so the text's width runs up from y = 70 and its height runs right
    // from x = 10.
    TextOutRotated(c, 10, 70, 900, "degrees");
    // The cell turns about (10, 70): it now spans x 10..10 + h and y 70 - w..70.
    EXPECT_EQ(c.Pixel(11, 68), Red);
    EXPECT_EQ(c.Pixel(10 + h - 2, 70 - w + 2), Red);
    EXPECT_EQ(c.Pixel(11, 72), Black);
    EXPECT_EQ(c.Pixel(8, 60), Black);
    EXPECT_EQ(c.Font.Size, 10);  // the canvas font is untouched
}

TEST(WavelengthToRGB, RampTable) {
    struct Case {
        Extended x;
        int r, g, b;
    };
    // The wavelength is 400 + 300x nm. For x = 1.2 that is 760 nm, and red is 255 x 0.475 = 121.1,
    // stored as 121. For x = 0.05 blue is 255 x 0.9125 = 232.7, stored as 233.
    const Case cases[] = {
        {0.5L, 146, 255, 0},   // 550 nm
        {0.2L, 0, 102, 255},   // 460 nm
        {0, 1, 1, 1},          // exactly 0: near black
        {1, 255, 0, 0},        // 700 nm
        {1.2L, 121, 0, 0},     // 760 nm: fading red, factor 0.475
        {1.3L, 0, 0, 0},       // 790 nm: black
        {-0.1L, 0, 0, 0},      // 370 nm: outside
        {0.05L, 97, 0, 233},   // 415 nm: violet, factor 0.3 + 0.7 x 35/40
    };
    for (const Case& c : cases) {
        // 9 occurs in no expected row, so an output left unwritten fails the test.
        std::uint8_t r = 9, g = 9, b = 9;
        WavelengthToRGB(c.x, r, g, b);
        EXPECT_EQ(r, c.r) << static_cast<double>(c.x);
        EXPECT_EQ(g, c.g) << static_cast<double>(c.x);
        EXPECT_EQ(b, c.b) << static_cast<double>(c.x);
    }
}

}  // namespace
}  // namespace velquor
