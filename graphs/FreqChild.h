#pragma once
// TSpecChild: the MDI child window that shows one frequency-domain data set
// (the spectrum of the Scope selection, of impulse-response selection A or
// B, or a plug-in's frequency result). Its kind is the "Tag" property that
// the main window sets after creating it.
//
// The window is a thin shell: its refresh points (shown, resized, data or
// view changed, settings applied) compute the picture's model
// (RefreshFreqPlot) and render it into the off-screen image; the paint box
// only copies that image. The controls are made in FreqChildControls.cpp,
// the tool handlers are in FreqChildTools.cpp, the navigation and the cursor
// readout in FreqChildNavigation.cpp.
// GUI thread only.

#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

#include "core/scales/SpectrumViewState.h"
#include "graphs/FreqNavigation.h"
#include "graphs/FreqPlotModel.h"
#include "graphs/GraphWindow.h"

class QFrame;
class QLabel;
class QSlider;
class QToolButton;

namespace velquor {

class KnobSliderPanel;

// The image and colour dialogs the window's "Save as Bitmap", "Print" and
// "Graph Appearance" buttons open. They come with the time window; while a
// hook is unset its button does nothing.
struct FreqImageDialogs {
    std::function<QSize()> ChooseImageSize;                          // the chosen image size
    std::function<void(const QImage&, bool saveMode)> ShowImage;     // save (true) or print the image
    std::function<void()> GraphColours;                              // the colour dialog, modal
};
extern FreqImageDialogs FreqWindowImageDialogs;

class TSpecChild : public QWidget, public GraphWindow {
public:
    explicit TSpecChild(QWidget* parent = nullptr);
    ~TSpecChild() override;

    int Tag() const;
    bool IsPluginWindow() const;

    // ---- the refresh point and drawing ----
    void RefreshGraph() override;
    QSize MinimumFrameSize() const override { return {510, 260}; }
    // Draws the last model into the off-screen image (DrawGrid + DrawData).
    void DrawPicture();
    const QImage& Picture() const { return image_; }
    const FreqPlotModel& Model() const { return model_; }

    void LoadViewOptions(int kind);
    Extended YZoomFactor() const;
    Extended YOffsetFactor() const;

    // ---- navigation (FreqChildNavigation.cpp) ----
    void TrackBar3Change();
    void ClickFreqEnlarge();
    void AutoScaleClick();
    void SetFreqRange();
    void ClickOnOffAutoscale();
    void ClickRoundYdB();
    void Scale1PiuClick();
    void Scale1MenoClick();
    void Scale2PiuClick();
    void Scale2MenoClick();
    void PaintBox1MouseDown(int x);
    void PaintBox1MouseMove(int x);
    void PaintBox1MouseUp();
    // Sets the track bar from code (its handler runs when the position changes).
    void SetTrackPosition(int position);

    // ---- tools (FreqChildTools.cpp) ----
    void SpeedButton12Click();  // View Options
    void SpeedButton5Click();   // View Values
    void SpeedButton6Click();   // More Info...
    void SpeedButton1Click();   // Inverse Fourier Transform
    void FreqOverButtonClick();
    void UserScaleClick();
    void EditClick();
    void QCcontrolButtonClick();
    void SpeedButton2Click();   // Graph Appearance
    void PrintSaveBMPClick(bool saveMode);
    // The picture at a chosen size (at most 4000 x 1000), at that size's print scale.
    QImage ExportImage(int width, int height) const;

    // ---- state ----
    Spectrum_ViewOpt ViewOpt;
    Spectrum_ViewState ViewState;
    FreqPlotControls Controls;
    FreqExtremes Extremes;  // DataMax/DataMin and their bins
    Extended DrawTop = 0, DrawBottom = 0;
    KnobSlider FreqZoomSlider, YZoomSlider, YOffsetSlider;
    int FreqCursorActive = 0;

    // ---- controls, by their form names ----
    QWidget* PanelChild = nullptr;
    QToolButton *SpeedButton12 = nullptr, *SpeedButton5 = nullptr, *SpeedButton7 = nullptr, *PrintTime = nullptr,
                *SpeedButton2 = nullptr, *SpeedButton11 = nullptr, *SpeedButton50 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton13 = nullptr, *SetUserFreqRange = nullptr, *UserScale = nullptr, *SpeedButton1 = nullptr,
                *Edit = nullptr, *FreqOverButton = nullptr, *QCcontrolButton = nullptr, *SpeedButton6 = nullptr;
    QFrame* Panel1 = nullptr;
    QWidget* PaintBox1 = nullptr;
    QSlider* TrackBar3 = nullptr;
    KnobSliderPanel *Panel_01 = nullptr, *Panel_02 = nullptr, *Panel_04 = nullptr;
    QToolButton *Scale1Piu = nullptr, *Scale1Meno = nullptr, *Scale2Piu = nullptr, *Scale2Meno = nullptr;
    QLabel *StaticText1 = nullptr, *Label1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class PaintBox;
    void buildToolBar();
    void buildSliders();
    void layOut();
    void connectControls();
    void zoomSliderMoved();
    void yOffsetSliderMoved();
    void updateRangeControls();
    // The Y zoom and offset knobs and their +/- buttons give way to the user's logarithmic range.
    void updateYScaleControls(bool userRange);
    void drawReadout(int x, Extended value, Extended freq);
    void showQcGlyph();
    void FormClose();

    FreqPlotModel model_;
    QImage image_;
    bool closed_ = false;
    bool activationConnected_ = false;
    int lastTrackPosition_ = 1;
};

}  // namespace velquor
