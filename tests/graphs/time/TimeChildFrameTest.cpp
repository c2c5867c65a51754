// The time window inside its MDI frame: its plot follows the frame's size.

#include <QMdiArea>

#include "graphs/GraphSubWindow.h"
#include "tests/graphs/time/TimeWindowFixture.h"

namespace velquor::test {
namespace {

TEST_F(TimeWindowTest, MaximizedFrameGrowsThePlot) {
    for (int limit : {0, 700}) {
        host.widthLimit = limit;
        QMdiArea area;
        area.resize(900, 700);
        auto* child = new TTimeChild(1);
        auto* sub = new GraphSubWindow(child);
        area.addSubWindow(sub);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        sub->showMaximized();
        QApplication::processEvents();
        EXPECT_GT(child->height(), 600) << limit;
        if (limit > 0)
            EXPECT_EQ(child->width(), limit);
        else
            EXPECT_GT(child->width(), 850);
        // The plot fills what the frame gives, inside the window's own margins.
        EXPECT_EQ(child->PaintBox1->width(), child->width() - 77) << limit;
        EXPECT_EQ(child->PaintBox1->height(), child->height() - 103) << limit;
    }
}

}  // namespace
}  // namespace velquor::test
