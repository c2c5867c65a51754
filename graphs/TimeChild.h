#pragma once
// TTimeChild: the MDI child that shows time data. Tag 0 is a Scope window
// (ScopeData), 1 an Impulse Response window (ImpulseResponse1/2). Every
// window shares the data and the three selections; zoom, scroll, the buttons
// and the view interval toggle belong to each window and are not stored.
//
// Refresh() is the refresh point: it recomputes the total power, the slider
// ranges, the buttons, the picture (TimePlotModel) and the values-window
// feed; painting only copies the finished picture. The plot geometry is the
// window's own. GUI thread only.

#include <QImage>
#include <QWidget>

#include "graphs/GraphWindow.h"
#include "graphs/TimePlotModel.h"

class QFrame;
class QLabel;
class QSlider;
class QToolButton;

namespace velquor {

class TimePaintBox;

class TTimeChild : public QWidget, public GraphWindow {
public:
    explicit TTimeChild(int kind, QWidget* parent = nullptr);
    ~TTimeChild() override;

    int Tag() const { return kind_; }

    int XZoom = 50;
    int XZoomMax = 1000;
    int YZoom = 32768;
    int InfoMode = 0;
    TimeWindowScale Scale;

    void Refresh();
    void RefreshGraph() override { Refresh(); }
    QSize MinimumFrameSize() const override { return {510, 265}; }
    const TimePlotModel& Model() const { return model_; }
    const QImage& Picture() const { return image_; }
    // This window's mapping (valid after a refresh).
    int PixelToSample(int x) const { return model_.View.PixelToSample(x); }
    int SampleToPixel(int s) const { return model_.View.SampleToPixel(s); }
    // The graph at another size (export), drawn at that size's print scale.
    QImage RenderImage(QSize size);

    // ---- controls, by their form names ----
    QWidget* PanelChild = nullptr;
    QFrame* Panel1 = nullptr;
    TimePaintBox* PaintBox1 = nullptr;
    QWidget *Panel5 = nullptr, *Panel6 = nullptr, *Panel7 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    QSlider *DIBSlider1 = nullptr, *DIBSlider2 = nullptr, *DIBSlider3 = nullptr;
    QToolButton *SpeedButton12 = nullptr, *SetUserTimeRange = nullptr, *SpeedButton14 = nullptr,
                *SpeedButton16 = nullptr, *PrintTime = nullptr, *SpeedButton26 = nullptr;
    QToolButton *SpeedButton8 = nullptr, *SpeedButton5 = nullptr, *SpeedButton13 = nullptr, *SpeedButton2 = nullptr;
    QToolButton *SpeedButton9 = nullptr, *SpeedButton6 = nullptr, *SpeedButton15 = nullptr, *SpeedButton3 = nullptr;
    QToolButton *SpeedButton10 = nullptr, *SpeedButton7 = nullptr, *SpeedButton11 = nullptr,
                *SpeedButton25 = nullptr, *SpeedButton4 = nullptr;
    QToolButton *SpeedButton17 = nullptr, *SpeedButton18 = nullptr, *SpeedButton19 = nullptr,
                *SpeedButton24 = nullptr, *SpeedButton21 = nullptr, *SpeedButton22 = nullptr,
                *SpeedButton23 = nullptr, *SpeedButton20 = nullptr;

    // ---- handlers (TimeChildTools.cpp) ----
    void SelectionButtonClick(QToolButton* button);
    void SpeedButton17Click();  // Locate Peak
    void SpeedButton18Click();  // Show Info on Image
    void SpeedButton19Click();  // free-field overlay
    void SpeedButton21Click();  // "L"
    void SpeedButton14Click();  // View Values
    void SpeedButton26Click();  // Graph Appearance
    void SpeedButton20Click();  // Clear ALL Data
    void SpeedButton23Click();  // Clear Data between Selection A cursors
    void SetUserTimeRangeClick();
    void PrintSaveBMPClick(QToolButton* sender);

    // ---- mouse on PaintBox1 (TimeChildMouse.cpp) ----
    void PaintBox1MouseDown(int x);
    void PaintBox1MouseMove(int x);
    void PaintBox1MouseUp();
    bool CursorActive() const { return cursorActive_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TimePaintBox;
    void buildControls();
    void connectControls();
    void layoutControls();
    TimeWindowControls controls() const;
    void updateTotalPower();
    void enableButtons();
    void feedValuesWindow();
    void cursorReadout(int x, int s);
    void setScreenCursor(Qt::CursorShape shape);
    void restoreScreenCursor();

    int kind_;
    TimePlotModel model_;
    QImage image_;
    bool cursorActive_ = false;
    bool cursorSet_ = false;
};

}  // namespace velquor
