/*
 * Drives the value window through its widgets: the view and Tag are set before show(), which fills
 * the grid, and moving the scroll bar must refill it. Grid row 0 holds the headings, so data
 * starts at row 1.
 */
#include "graphs/FreqViewVal.h"

#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "GraphsFixture.h"

namespace velquor {
namespace {

class FreqViewValTest : public test::GraphsWindowTest {};

TEST_F(FreqViewValTest, ListsTheRowsOfTheScrollPosition) {
    // DataBank counts from 1, so bin 18 is element 19. Grid row 2 at position 2 shows bin 8 * 2 +
    // 2 = 18, and 18 * 11.71875 Hz gives 210.938.
    DataBank[0][8 * 2 + 3] = {1024, 0};  // 0.5 in row 2 at scroll position 2 (f = 18 df, element 19)
    TFreqViewVal window;
    window.Tag = 2;
    window.ViewState = test::LogDbView();
    window.ViewState.YScale = YScaleModuleLin;
    window.ViewState.YMode = YModeFromZero;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Frequency Values (Magnitude Module (Linear))");
    EXPECT_EQ(window.StringGrid1()->item(0, 0)->text(), "Hz");
    EXPECT_EQ(window.StringGrid1()->item(1, 1)->text(), "undefined");
    EXPECT_EQ(window.ScrollBar1()->maximum(), 4096 / 16 - 2);

    window.ScrollBar1()->setValue(2);
    EXPECT_EQ(window.StringGrid1()->item(2, 1)->text(), "0.5000000000");
    EXPECT_EQ(window.StringGrid1()->item(2, 0)->text(), "210.938");
    EXPECT_EQ(window.StringGrid1()->item(2, 2)->background().color(), QColor(146, 255, 0));
}

}  // namespace
}  // namespace velquor
