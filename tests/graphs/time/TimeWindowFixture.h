#pragma once
// A time window on its own (no main window), 440 x 256 pixels of plot, with
// a graph host that counts refreshes and keeps the popups.

#include <memory>

#include <QTest>
#include <QToolButton>

#include "graphs/GraphModal.h"
#include "graphs/TimeChild.h"
#include "graphs/TimePaintBox.h"
#include "tests/graphs/time/TimeFixture.h"

namespace velquor::test {

class TimeWindowTest : public TimeTest {
protected:
    void SetUp() override {
        TimeTest::SetUp();
        TestApp();
        SetGraphHost(&host);
    }
    void TearDown() override {
        window.reset();
        SetGraphModalHook(nullptr);
        SetGraphHost(nullptr);
        TimeTest::TearDown();
    }
    TTimeChild& Open(int kind) {
        window = std::make_unique<TTimeChild>(kind);
        window->resize(577, 383);  // plot panel 500 x 280: W 440, H 236
        window->show();
        window->Refresh();
        return *window;
    }
    // The x of sample s in the window's plot.
    int X(int s) const { return window->SampleToPixel(s); }
    void Press(int s) { QTest::mousePress(window->PaintBox1, Qt::LeftButton, {}, QPoint(X(s), 50)); }
    void MoveTo(int s) {
        // Qt Test sends no move with a held button; the event carries it.
        QMouseEvent move(QEvent::MouseMove, QPointF(X(s), 50), window->PaintBox1->mapToGlobal(QPointF(X(s), 50)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->PaintBox1, &move);
    }
    void Release(int s) { QTest::mouseRelease(window->PaintBox1, Qt::LeftButton, {}, QPoint(X(s), 50)); }
    void Click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    GraphHostDouble host;
    std::unique_ptr<TTimeChild> window;
};

}  // namespace velquor::test
