// The graph windows' MDI frame: it holds still while a measurement runs.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "core/shared/DeviceState.h"
#include "graphs/GraphSubWindow.h"
#include "tests/support/QtTestApp.h"

namespace velquor::test {
namespace {

// Runs real mouse gestures on a frame inside a shown QMdiArea, once for each busy state given as
// the parameter.
class GraphSubWindowTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        TestApp();
        Recording = Playing = false;
        area = std::make_unique<QMdiArea>();
        area->resize(900, 700);
        sub = new GraphSubWindow(new QWidget);
        // The area becomes the frame's parent and deletes it, so sub is a plain pointer that must
        // not outlive area.
        area->addSubWindow(sub);
        sub->setGeometry(20, 20, 400, 300);
        area->show();
        // Gestures are sent only once the area is on screen with its final layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
    }
    // Recording and Playing are globals that outlast the fixture; left set, they would freeze the
    // frames of later tests.
    void TearDown() override { Recording = Playing = false; }

    // Busy as the parameter says: 0 idle, 1 recording, 2 playing.
    void setBusy() {
        Recording = GetParam() == 1;
        Playing = GetParam() == 2;
    }
    // Computed from the current width, so it stays in the title bar after a resize.
    QPoint titlePoint() const { return QPoint(sub->width() / 2, sub->TitleBarRect().height() / 2); }
    // The frame picks its operation on hover, so each gesture starts with a
    // move without buttons, as a real pointer's would.
    void send(QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        // Qt reports no causing button for a move; the buttons held down travel in the separate
        // buttons argument, which is already empty on release.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, sub->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(sub, &e);
    }
    // The points are local and send() maps them through the frame's current position. Once the
    // frame has moved, later points shift with it, so delta is not the exact distance travelled
    // and callers test only for a change.
    void dragTitleBy(QPoint delta) {
        const QPoint p = titlePoint();
        send(QEvent::MouseMove, p, Qt::NoButton);
        send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        send(QEvent::MouseMove, p + delta / 2, Qt::LeftButton);
        send(QEvent::MouseMove, p + delta, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p + delta, Qt::NoButton);
    }
    void dragBottomRightBy(QPoint delta) {
        // Two pixels inside the corner is still on the border that resizes both ways.
        const QPoint p(sub->width() - 2, sub->height() - 2);
        send(QEvent::MouseMove, p, Qt::NoButton);
        send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        send(QEvent::MouseMove, p + delta, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p + delta, Qt::NoButton);
    }

    std::unique_ptr<QMdiArea> area;
    GraphSubWindow* sub = nullptr;
};

// One expectation serves all three states: each gesture must have an effect exactly when idle is
// true. The gestures follow one another on the same frame, so position and size are sampled just
// before use.
TEST_P(GraphSubWindowTest, TitleDragFrameResizeAndDoubleClickWorkOnlyWhenIdle) {
    setBusy();
    const bool idle = GetParam() == 0;
    const QPoint before = sub->pos();
    dragTitleBy(QPoint(60, 40));
    EXPECT_EQ(sub->pos() != before, idle);

    const QSize size = sub->size();
    dragBottomRightBy(QPoint(50, 30));
    EXPECT_EQ(sub->size() != size, idle);

    // The last hover was at the resize corner, so the frame must see the title bar again before
    // the double click.
    send(QEvent::MouseMove, titlePoint(), Qt::NoButton);
    send(QEvent::MouseButtonDblClick, titlePoint(), Qt::LeftButton);
    EXPECT_EQ(sub->isMaximized(), idle);
}

// Holding the frame still must not swallow presses on its menu button, so the expectation is the
// same in all three states.
TEST_P(GraphSubWindowTest, SystemMenuButtonStillOpensTheMenu) {
    setBusy();
    const QRect button = sub->SystemMenuButtonRect();
    ASSERT_TRUE(button.isValid());
    send(QEvent::MouseMove, button.center(), Qt::NoButton);  // the frame finds its buttons by hovering
    send(QEvent::MouseButtonPress, button.center(), Qt::LeftButton);
    EXPECT_TRUE(sub->systemMenu()->isVisible());
    // An open popup would keep taking the mouse input.
    sub->systemMenu()->hide();
}

INSTANTIATE_TEST_SUITE_P(Busy, GraphSubWindowTest, ::testing::Values(0, 1, 2));

TEST(GraphSubWindowMenu, HasNoMinimizeAndNoRestore) {
    TestApp();
    GraphSubWindow sub(new QWidget);
    QStringList names;
    // Menu texts carry an ampersand before the shortcut letter; without removing it, the two
    // absence checks could pass although the entry exists.
    for (QAction* a : sub.systemMenu()->actions()) names << a->text().remove(QLatin1Char('&'));
    EXPECT_FALSE(names.contains("Minimize"));
    EXPECT_FALSE(names.contains("Restore"));
    EXPECT_TRUE(names.contains("Close"));
    EXPECT_TRUE(names.contains("Move"));
}

}  // namespace
}  // namespace velquor::test
