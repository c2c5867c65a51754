#include "graphs/FreqPlotExport.h"

#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "graphs/FreqGraphPalette.h"
#include "graphs/FreqGraphValues.h"
#include "platform/Canvas.h"
#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

class FreqPlotExportTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        test::TestApp();
        view = test::LogDbView();
        DataBank[0][100] = {1000, 0};
    }
    static std::uint32_t At(const QImage& image, int x, int y) { return test::PixelAt(image, x, y); }
    Spectrum_ViewState view;
    FreqPlotControls controls;
    FreqExtremes extremes;
};

TEST_F(FreqPlotExportTest, SizeAndScaleFollowTheWidth) {
    struct Case {
        int w, h, wantW, wantH, scale;
    };
    for (const Case c : {Case{1200, 1500, 1200, 1000, 2}, {1600, 600, 1600, 600, 3}, {700, 300, 700, 300, 1}}) {
        const QImage image = RenderFreqPlotImage(2, view, controls, extremes, c.w, c.h);
        EXPECT_EQ(image.size(), QSize(c.wantW, c.wantH)) << c.w;
        // The frame's left edge stands at the scaled margin; the rows above it are background.
        const int left = BaseGraphMarginLeft * c.scale;
        const int midY = c.wantH / 2 + 7;
        EXPECT_EQ(At(image, left, midY), FreqGraphPalette.Grid) << c.w;
        EXPECT_NE(At(image, left - 1, midY), FreqGraphPalette.Grid) << c.w;
        EXPECT_EQ(GraphMarginLeft, BaseGraphMarginLeft);  // restored afterwards
        EXPECT_EQ(GraphPrintScale, 1);
    }
    EXPECT_EQ(GraphPrintScaleFor(799), 1);
    EXPECT_EQ(GraphPrintScaleFor(800), 2);
    EXPECT_EQ(GraphPrintScaleFor(1499), 2);
    EXPECT_EQ(GraphPrintScaleFor(1500), 3);
}

}  // namespace
}  // namespace velquor

namespace velquor {
namespace {

TEST_F(FreqPlotExportTest, SmallFontSizeFollowsTheCanvasFont) {
    QImage image(10, 10, QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.Font = {"Arial", 8};  // 11 pixels: the usual font
    EXPECT_EQ(SmallFontSizeFor(canvas), 6);
    canvas.Font = {"Arial", 12};  // 16 pixels: large fonts
    EXPECT_EQ(SmallFontSizeFor(canvas), 5);
}

}  // namespace
}  // namespace velquor
