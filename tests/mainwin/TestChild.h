#pragma once
// A small child window for the main window's tests: it counts its paints and,
// like the graph windows, gives its count back when it closes.

#include <QPaintEvent>
#include <QWidget>

#include "core/engine/MeasurementState.h"
#include "mainwin/ChildKinds.h"

namespace velquor::test {

class TestChild : public QWidget {
public:
    explicit TestChild(int kind) : kind_(kind) { resize(300, 200); }
    ~TestChild() override {
        if (kind_ == ScopeKind) --ScopeWindowCount;
        else if (kind_ == ImpulseResponseKind) --IrWindowCount;
        else --SpecWindowCount;
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }

private:
    int kind_;
};

inline QWidget* MakeTestChild(int kind) { return new TestChild(kind); }

}  // namespace velquor::test
