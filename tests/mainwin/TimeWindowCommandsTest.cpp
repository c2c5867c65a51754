// The main window's New Time and New Impulse Response commands make the time
// windows, the engine's refreshes reach them after a cycle, and closing one
// counts it down.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include "core/engine/MeasurementState.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SharedTypes.h"
#include "graphs/TimeChild.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {
namespace {

TEST_F(MainWindowTest, TimeWindowsFromTheToolBarFollowTheMeasurement) {
    startProgram(SimulatedClock::Fast);
    QTest::mouseClick(main_->SpeedButton8, Qt::LeftButton);  // New Impulse Response Window
    QTest::mouseClick(main_->SpeedButton1, Qt::LeftButton);  // New Time Window
    const QList<QMdiSubWindow*> list = main_->MdiArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(list.size(), 2);
    auto* ir = dynamic_cast<TTimeChild*>(list[0]->widget());
    auto* scope = dynamic_cast<TTimeChild*>(list[1]->widget());
    ASSERT_TRUE(ir && scope);
    EXPECT_EQ(ir->Tag(), 1);
    EXPECT_EQ(scope->Tag(), 0);
    EXPECT_EQ(list[0]->windowTitle(), "Impulse Response 1");
    EXPECT_EQ(IrWindowCount, 1);
    EXPECT_EQ(ScopeWindowCount, 1);

    QTest::mouseClick(main_->SpeedButton7, Qt::LeftButton);  // a measurement cycle
    ASSERT_TRUE(pumpUntil([] { return !Recording && !Playing; }));
    // The engine's refresh reached both windows: their scales follow the new peaks.
    EXPECT_GT(IrPeak1, 0.3L);
    EXPECT_EQ(ir->Scale.PeakReference, LargerMagnitude(IrPeak1, IrPeak2));
    EXPECT_EQ(scope->Scale.PeakReference, LargerMagnitude(ScopePeakLeft, ScopePeakRight));

    list[0]->close();
    QApplication::processEvents();
    EXPECT_EQ(IrWindowCount, 0);
    EXPECT_EQ(ScopeWindowCount, 1);
}

}  // namespace
}  // namespace velquor::test
