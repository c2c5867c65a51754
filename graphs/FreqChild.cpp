/*
 * Runs one frequency window from creation to close. RefreshGraph gathers the view state and the
 * button and slider positions, has them turned into model_, and DrawPicture renders that into
 * image_, which the paint box copies at each paint event. The constructor cannot know the window's
 * kind, so it marks the Y axis as not loaded and the first refresh loads the stored view options;
 * the Tag property must be set before the window is shown. Closing saves the frequency range and
 * takes the values and overlay windows along.
 */
#include "graphs/FreqChild.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include "core/engine/MeasurementState.h"
#include "core/host/GraphHost.h"
#include "core/scales/GraphGeometry.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphPalette.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqPlotRenderer.h"
#include "graphs/FreqViewVal.h"
#include "graphs/FreqWindowForms.h"
#include "graphs/KnobSliderPanel.h"
#include "graphs/OverlayFreq.h"
#include "graphs/ViewOptions.h"
#include "platform/Canvas.h"
#include "platform/PointerPixel.h"

namespace velquor {

FreqImageDialogs FreqWindowImageDialogs;

// The visible plot: it copies the window's picture and hands the mouse to the window.
class TSpecChild::PaintBox : public QWidget {
public:
    explicit PaintBox(TSpecChild* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, owner_->Picture());
    }
    void mousePressEvent(QMouseEvent* e) override { owner_->PaintBox1MouseDown(PixelXUnder(*e)); }
    // Without mouse tracking Qt sends moves only while a button is held; the flag then drops those
    // that come while the cursor is not active.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (owner_->FreqCursorActive == 1) owner_->PaintBox1MouseMove(PixelXUnder(*e));
    }
    void mouseReleaseEvent(QMouseEvent*) override { owner_->PaintBox1MouseUp(); }

private:
    // Not owned. The box is a descendant of this window through Panel1, so it is destroyed with
    // it.
    TSpecChild* owner_;
};

TSpecChild::TSpecChild(QWidget* parent) : QWidget(parent) {
    // FormCreate: the small font from this system's fonts, base geometry, the
    // range of a new window; the view waits for the kind (YAxis not loaded).
    {
        QImage probe(8, 8, QImage::Format_RGB32);
        Canvas canvas(probe);
        GraphSmallFontSize = SmallFontSizeFor(canvas);
    }
    SetGraphPrintScale(1);
    ViewState.MinFreq = DefaultMinFreq;
    ViewState.MaxFreq = DefaultMaxFreq(PcmInSamplingFrequency);
    ViewState.YAxis = YAxisNotLoaded;
    FreqZoomSlider = FreqZoomSliderDefaults();
    YZoomSlider = YZoomSliderDefaults();
    YOffsetSlider = YOffsetSliderDefaults();

    setAttribute(Qt::WA_DeleteOnClose);
    // The window is still hidden, so Qt holds the resize event back until it is shown. resizeEvent
    // calls layOut, which needs the controls made below.
    resize(507, 263);
    buildToolBar();
    buildSliders();
    Panel1 = new QFrame(this);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(QPalette(Qt::black));
    PaintBox1 = new PaintBox(this, Panel1);
    TrackBar3 = new QSlider(Qt::Horizontal, this);
    TrackBar3->setRange(0, 1000);
    // Set before connectControls, so TrackBar3Change does not run; it agrees with the first value
    // of lastTrackPosition_.
    TrackBar3->setValue(1);
    StaticText1 = new QLabel("Zoom  Scale", this);
    Label1 = new QLabel("ID: ", this);
    connectControls();
    layOut();
}

TSpecChild::~TSpecChild() = default;

// A window without the property has an invalid variant here, which reads as 0.
int TSpecChild::Tag() const { return property("Tag").toInt(); }

bool TSpecChild::IsPluginWindow() const { return Tag() >= FirstPluginSlot; }

// The namespace is spelled out because the member of the same name hides the free function; the
// same holds for the offset below.
Extended TSpecChild::YZoomFactor() const { return velquor::YZoomFactor(YZoomSlider.Position); }

Extended TSpecChild::YOffsetFactor() const { return velquor::YOffsetFactor(YOffsetSlider.Position); }

// ViewOpt.Count must be filled before this runs, as it bounds each stored choice to 0..Count-1.
// With a count of 3, a stored 3 falls back to the default.
void TSpecChild::LoadViewOptions(int kind) {
    // A stored choice outside its list takes the default.
    constexpr int defaults[5] = {1, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const auto n = static_cast<std::size_t>(i);
        int v = Settings().ReadInteger("Private", "Hand" + std::to_string(i), defaults[i]);
        if (v < 0 || v >= ViewOpt.Count[n]) v = defaults[i];
        ViewOpt.Selected[n] = v;
    }
    ViewOptToViewState(kind, ViewOpt, ViewState);
}

void TSpecChild::layOut() {
    const int w = width(), h = height();
    PanelChild->setGeometry(0, 0, w, 21);
    SpeedButton6->move(w - 32, 0);
    Panel1->setGeometry(4, 25, w - 95, h - 83);
    PaintBox1->setGeometry(0, 0, Panel1->width(), Panel1->height());
    StaticText1->setGeometry(w - 74, 26, 70, 16);
    TrackBar3->setGeometry(4, h - 52, w - 87, 24);
    Label1->setGeometry(w - 72, h - 52, 70, 16);
    // At a height of 263 this is 158 and half is 77: the upper slider starts at 48, the lower at
    // 129, and both columns end at 206.
    const int sliders = h - 105;
    const int half = sliders / 2 - 2;
    Panel_01->Place(w - 72, 48, sliders);
    Panel_02->Place(w - 39, 48, half);
    Panel_04->Place(w - 39, sliders / 2 + 50, half);
    // The +/- buttons take their places from the panels, so the panels have to be placed first.
    Scale1Piu->setGeometry(w - 23, 48, 16, 16);
    Scale1Meno->setGeometry(w - 23, Panel_02->y() + Panel_02->height() - 17, 16, 16);
    Scale2Piu->setGeometry(w - 23, Panel_04->y(), 16, 16);
    Scale2Meno->setGeometry(w - 23, Panel_04->y() + Panel_04->height() - 17, 16, 16);
}

void TSpecChild::RefreshGraph() {
    const int tag = Tag();
    std::string name;
    MeasurementKindName(tag, name);
    Label1->setText("ID: " + QString::number(tag));
    Label1->setToolTip(QString::fromStdString(name));
    if (ViewState.YAxis == YAxisNotLoaded) {
        FillViewOptItems(tag, ViewOpt, "");
        if (ViewOptions) {
            ViewOptions->ViewOpt = ViewOpt;
            ViewOptions->Tag = tag;
        }
        LoadViewOptions(tag);
    }
    const bool plugin = IsPluginWindow();
    SpeedButton50->setEnabled(!plugin);
    SpeedButton3->setEnabled(!plugin);
    SpeedButton6->setEnabled(plugin);
    updateRangeControls();
    // The overlay window can be closed on its own, so the button follows it here. setChecked does
    // not emit clicked, and the button's handler stays out of it.
    if (!OverlayFreqShowing()) FreqOverButton->setChecked(false);

    Controls.Autoscale = SpeedButton50->isChecked();
    Controls.RoundDb = SpeedButton3->isChecked();
    Controls.UserScale = UserScale->isChecked();
    Controls.YZoomPosition = YZoomSlider.Position;
    Controls.YOffsetPosition = YOffsetSlider.Position;
    Controls.OverlayWindowShowing = OverlayFreqShowing();
    Controls.QualityControlOn = QCcontrolButton->isChecked();
    const QSize size = PaintBox1->size();
    // The controls are up to date by now, but a plot without area has nothing to compute; the old
    // model and image stay.
    if (size.isEmpty()) return;
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);

    // This call can switch Controls.QualityControlOn off, which is why the flag is compared below
    // with the button it was just copied from.
    RefreshFreqPlot(tag, ViewState, Controls, Extremes, FreqPlotGeometryOf(size.width(), size.height()), model_);
    if (!Controls.QualityControlOn && QCcontrolButton->isChecked()) {
        QCcontrolButton->setChecked(false);  // the mask failed; its message was shown once
        showQcGlyph();
    }
    // Drawn dB data only: the user's range replaces the sliders there.
    if (model_.BankValid && !model_.NoData && ViewState.YMode == YModeDb) updateYScaleControls(Controls.UserScale);
    DrawTop = model_.Limits.Top;
    DrawBottom = model_.Limits.Bottom;
    // The values window belongs to one data set at a time, so only the window with the same Tag
    // feeds it.
    if (FreqViewVal && FreqViewVal->isVisible() && FreqViewVal->Tag == tag) {
        FreqViewVal->ScaleBottom = model_.Extremes.Min;
        FreqViewVal->ScaleTop = model_.Extremes.Max;
        FreqViewVal->UpdateValues();
    }
    DrawPicture();
}

// Uses the model as it stands, so it can redraw without computing anything. Before the first
// refresh with a visible plot there is no image and it does nothing.
void TSpecChild::DrawPicture() {
    if (image_.isNull()) return;
    {
        Canvas canvas(image_);
        RenderFreqPlot(canvas, model_, FreqGraphPalette);
    }
    PaintBox1->update();
}

void TSpecChild::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The parent is an MDI frame only once the window has been added to the area, too late for the
    // constructor. The flag keeps repeated showings from connecting twice.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame && !activationConnected_) {
        activationConnected_ = true;
        // FormActivate: overlay actions apply to the active frequency window.
        connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (OverlayFreq) OverlayFreq->Tag = Tag();
        });
        // A new window is activated before it shows: it counts as activated now.
        if (OverlayFreq && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame) OverlayFreq->Tag = Tag();
    }
    RefreshGraph();
}

void TSpecChild::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Clear of a control bar parked at the main window's right edge.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (GraphHost* host = CurrentGraphHost(); host && frame) {
        const int limit = host->ChildWidthLimit();
        // A limit of 0 or less means none. The frame's resize can change this widget's size, so
        // layOut comes after it and reads the final width.
        if (limit > 0 && frame->width() > limit) frame->resize(limit, frame->height());
    }
    layOut();
    // A hidden window skips the work, since showEvent refreshes it anyway.
    if (isVisible()) RefreshGraph();
}

void TSpecChild::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TSpecChild::FormClose() {
    if (closed_) return;
    // Set before the calls below, so a close that comes back through ClosePlugin returns at once
    // and SpecWindowCount drops only once.
    closed_ = true;
    const int tag = Tag();
    if (IsPluginKind(tag))
        if (GraphHost* host = CurrentGraphHost()) host->ClosePlugin(tag);
    --SpecWindowCount;
    if (FreqViewVal && FreqViewVal->isVisible()) FreqViewVal->close();
    FreqOverButton->setChecked(false);
    if (OverlayFreq && OverlayFreq->isVisible()) OverlayFreq->close();
    // Each closing window overwrites these shared values, so they hold the range of the one closed
    // last.
    UserMinPlottedFreq = ViewState.MinFreq;
    UserMaxPlottedFreq = ViewState.MaxFreq;
    Settings().WriteInteger("FreqOverlay", "UserMinPlottedFreq", UserMinPlottedFreq);
    Settings().WriteInteger("FreqOverlay", "UserMaxPlottedFreq", UserMaxPlottedFreq);
}

}  // namespace velquor
