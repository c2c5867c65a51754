/*
 * Builds the window's picture in one direction: controls() copies the widgets' state into a plain
 * struct, BuildTimePlot turns it into model_, and RenderTimePlot draws that into image_. The paint
 * box hands its mouse events back to the window and shows image_. The layout has to be set before
 * a refresh, because the picture takes its size from PaintBox1. RenderImage walks the same path
 * with a size and scale of its own and leaves model_ and image_ alone.
 */
#include "graphs/TimeChild.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "core/engine/MeasurementState.h"
#include "core/host/GraphHost.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqPlotExport.h"
#include "graphs/GraphForms.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimePaintBox.h"
#include "graphs/TimePlotRenderer.h"
#include "graphs/TimeTotalPower.h"
#include "graphs/TimeViewVal.h"
#include "platform/PointerPixel.h"

namespace velquor {

TimePaintBox::TimePaintBox(TTimeChild& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    // Without tracking, Qt sends moves only while a button is held, so passing over the plot does
    // not reach the move handler.
    setMouseTracking(false);
}

void TimePaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, owner_.image_);
}

void TimePaintBox::mousePressEvent(QMouseEvent* event) { owner_.PaintBox1MouseDown(PixelXUnder(*event)); }
void TimePaintBox::mouseMoveEvent(QMouseEvent* event) { owner_.PaintBox1MouseMove(PixelXUnder(*event)); }
void TimePaintBox::mouseReleaseEvent(QMouseEvent*) { owner_.PaintBox1MouseUp(); }

TTimeChild::TTimeChild(int kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setWindowTitle("U.T.W. (Unidentified Time Window)");
    setProperty("Tag", kind);
    resize(507, 283);
    setMinimumSize(400, 240);
    SetGraphPrintScale(1);
    // Both kinds start from the scope peaks; this only gives the scale a value before the first
    // plot is built.
    Scale.PeakReference = LargerMagnitude(ScopePeakLeft, ScopePeakRight);
    Scale.ScaleReference = Scale.PeakReference;
    // The controls are built before they are connected: connectControls uses their pointers, and
    // the start values set while building reach no handler.
    buildControls();
    connectControls();
}

TTimeChild::~TTimeChild() {
    // The override cursor belongs to the whole application, so a window closed with a selection
    // still armed has to give it back or the shape would stay.
    restoreScreenCursor();
    int& count = kind_ == 0 ? ScopeWindowCount : IrWindowCount;
    if (count > 0) --count;
}

void TTimeChild::showEvent(QShowEvent* event) {
    // A drag cut short by hiding the window must not go on when it is shown again.
    cursorActive_ = false;
    QWidget::showEvent(event);
    Refresh();
}

void TTimeChild::resizeEvent(QResizeEvent* event) {
    if (GraphHost* host = CurrentGraphHost()) {
        const int limit = host->ChildWidthLimit();
        // A resize from inside this event sends no second one: lay out at the new width here.
        if (limit > 0 && width() > limit) resize(limit, height());
    }
    layoutControls();
    // model_.W is still the width of the previous plot here. The Refresh at the end takes XZoomMax
    // again from the model built for the new size.
    XZoomMax = XZoomMaxOf(CurrentTimeFormat(), model_.W);
    {
        // Signals are blocked because a lowered maximum clamps the slider, and its handler would
        // then write the clamped value into XZoom and refresh halfway through the layout.
        const QSignalBlocker b2(DIBSlider2), b3(DIBSlider3);
        DIBSlider2->setMaximum(std::max(1, XZoomMax));
        DIBSlider2->setValue(XZoom);
        DIBSlider3->setValue(YZoom);
    }
    QWidget::resizeEvent(event);
    Refresh();
}

// Places everything from the window's size, with sizes kept at 1 or more. At 507 x 283 the plot
// panel is 430 x 180 and ends at y 205, the bottom panel starts at y 209, and the zoom sliders are
// 153 high.
void TTimeChild::layoutControls() {
    const int w = width(), h = height();
    PanelChild->setGeometry(0, 0, w, 21);
    Panel1->setGeometry(4, 25, std::max(1, w - 77), std::max(1, h - 103));
    PaintBox1->setGeometry(0, 0, Panel1->width(), Panel1->height());
    Label5->move(w - 68, 30);
    Label6->move(w - 40, 30);
    Panel6->setGeometry(w - 61, 25, 24, std::max(1, h - 50));
    Panel7->setGeometry(w - 33, 25, 24, std::max(1, h - 50));
    DIBSlider2->setGeometry(0, 80, 24, std::max(1, Panel6->height() - 80));
    DIBSlider3->setGeometry(0, 80, 24, std::max(1, Panel7->height() - 80));
    Panel5->setGeometry(4, h - 74, std::max(1, w - 79), 46);
    DIBSlider1->setGeometry(0, 0, Panel5->width(), 22);
}

TimeWindowControls TTimeChild::controls() const {
    TimeWindowControls c;
    c.Kind = kind_;
    c.YAutoScale = SpeedButton12->isChecked();
    c.IntervalMode = SetUserTimeRange->isChecked();
    // The limits come from the input form, not from the window, and are filled in only while the
    // interval button is down.
    if (c.IntervalMode) {
        c.FromMs = TimeInputForm().FromMs;
        c.ToMs = TimeInputForm().ToMs;
    }
    c.XZoom = XZoom;
    c.YZoom = YZoom;
    c.SliderPosition = DIBSlider1->value();
    c.InfoMode = InfoMode;
    c.GeneratorOverlay = SpeedButton24->isChecked();
    c.FreeFieldOverlay = SpeedButton19->isChecked();
    c.ShowLeft = SpeedButton21->isChecked();
    c.ShowRight = SpeedButton22->isChecked();
    c.Caption = windowTitle().toStdString();
    return c;
}

void TTimeChild::updateTotalPower() {
    const TimeFormat f = CurrentTimeFormat();
    if (kind_ != 0) {
        Label4->setText(QString());
        Label4->setToolTip(QString());
        return;
    }
    RefreshScopeTotalPower();
    const TotalPowerLabel l = TotalPowerLabelOf(AmpliCalibration.CalSignalUnits, AmpliCalibration.SampledKind,
                                                f.Channels, TotPowerPeakLeft, TotPowerPeakRight, TotPowerRmsLeft,
                                                TotPowerRmsRight);
    Label4->setToolTip(QString::fromStdString(l.Hint));
    // An empty caption keeps the text already shown; the hint and the enabled state are still
    // updated.
    if (!l.Caption.empty()) Label4->setText(QString::fromStdString(l.Caption));
    Label4->setEnabled(l.Enabled);
}

void TTimeChild::Refresh() {
    const TimeFormat f = CurrentTimeFormat();
    // A maximum of 0 or less is not applied. The signal is blocked because a smaller maximum can
    // move the slider, whose handler calls Refresh again.
    if (const int max = ScrollSliderMax(f.Bits); max > 0 && DIBSlider1->maximum() != max) {
        const QSignalBlocker block(DIBSlider1);
        DIBSlider1->setMaximum(max);
    }
    updateTotalPower();
    // A new image for each refresh, which also drops the cursor line and readout that
    // cursorReadout drew on the old one.
    image_ = QImage(std::max(1, PaintBox1->width()), std::max(1, PaintBox1->height()), QImage::Format_RGB32);
    {
        // Readouts and labels take their size from the canvas they are drawn on.
        const Canvas measure(image_);
        GraphSmallFontSize = SmallFontSizeFor(measure);
    }
    const QSize size = PaintBox1->size();
    model_ = BuildTimePlot(controls(), Scale, std::max(1, size.width()), std::max(1, size.height()));
    XZoomMax = model_.XZoomMax;
    {
        const QSignalBlocker block(DIBSlider2);
        DIBSlider2->setMaximum(std::max(1, XZoomMax));
    }
    const bool interval = SetUserTimeRange->isChecked();
    for (QSlider* s : {DIBSlider1, DIBSlider2, DIBSlider3}) {
        s->setEnabled(!interval);
        s->setVisible(!interval);
    }
    Label5->setEnabled(!interval);
    Label6->setEnabled(!interval);
    // The factors are relative to the start values: XZoom 50 reads x1.00 and 100 reads x0.50,
    // while YZoom 16384 reads x2.00. A smaller number means a larger zoom.
    DIBSlider2->setToolTip(QString("Zoom X axis: x%1").arg(50.0 / XZoom, 0, 'f', 2));
    DIBSlider3->setToolTip(QString("Zoom Y axis: x%1").arg(32768.0 / YZoom, 0, 'f', 2));
    {
        Canvas canvas(image_);
        RenderTimePlot(canvas, model_);
    }
    enableButtons();
    feedValuesWindow();
    PaintBox1->update();
}

void TTimeChild::feedValuesWindow() {
    // The values window holds one kind at a time, so a refresh of the other kind must not replace
    // its scale.
    if (!TimeViewValShowing() || TimeViewVal().Tag != kind_) return;
    TimeViewVal().ScaleMax = model_.ValuesScaleMax;
    TimeViewVal().UpdateValues();
}

void TTimeChild::enableButtons() {
    const bool scope = kind_ == 0;
    const auto enable = [](std::initializer_list<QWidget*> list, bool on) {
        for (QWidget* w : list) w->setEnabled(on);
    };
    const GraphHost* host = CurrentGraphHost();
    const PluginSelectionState plugin = host ? host->PluginSelections() : PluginSelectionState{};
    // E*: enabled only while no plug-in sets the selections, else left as it is.
    const auto enableUnlessPlugin = [&](std::initializer_list<QWidget*> list, bool on) {
        if (!on) enable(list, false);
        else if (!plugin.setByPlugin) enable(list, true);
    };
    Label1->setEnabled(scope);
    Label2->setEnabled(!scope);
    Label3->setEnabled(!scope);
    enableUnlessPlugin({SpeedButton2, SpeedButton5, SpeedButton8, SpeedButton13}, scope);
    enableUnlessPlugin({SpeedButton3, SpeedButton6, SpeedButton9, SpeedButton15, SpeedButton4, SpeedButton7,
                        SpeedButton10, SpeedButton11},
                       !scope);
    enable({SpeedButton25, SpeedButton18, SpeedButton19, SpeedButton20, SpeedButton23}, !scope);
    enable({SpeedButton24}, scope);
    SpeedButton17->setEnabled(!scope && model_.LocatePeakEnabled);
    // While a plug-in sets the selections, the helper above leaves a button of the right kind as
    // it was; with the allowed flag also set, this turns the selection buttons off for both kinds.
    if (plugin.setByPlugin && plugin.allowed)
        enable({SpeedButton8, SpeedButton5, SpeedButton13, SpeedButton2, SpeedButton9, SpeedButton6, SpeedButton15,
                SpeedButton3, SpeedButton10, SpeedButton7, SpeedButton11, SpeedButton4},
               false);
    const bool stereo = CurrentTimeFormat().Channels == 2;
    SpeedButton21->setEnabled(true);
    SpeedButton22->setEnabled(stereo);
    // Mono forces L down and R up. setChecked does not emit clicked, which is what the handlers
    // listen to, so this cannot start another refresh.
    if (!stereo) {
        SpeedButton21->setChecked(true);
        SpeedButton22->setChecked(false);
    }
}

// The print scale is global: it is set for the target width before the model is built, kept while
// it is drawn, and then put back so that the windows on screen keep theirs.
QImage TTimeChild::RenderImage(QSize size) {
    const int previous = GraphPrintScale;
    SetGraphPrintScale(GraphPrintScaleFor(size.width()));
    // A copy, so nothing done to the scale for this size reaches the window's own.
    TimeWindowScale scale = Scale;
    const TimePlotModel model = BuildTimePlot(controls(), scale, size.width(), size.height());
    QImage image(size, QImage::Format_RGB32);
    {
        Canvas canvas(image);
        RenderTimePlot(canvas, model);
    }
    SetGraphPrintScale(previous);
    return image;
}

}  // namespace velquor
