// TSpecChild: the track bar, the three knob sliders and their buttons, the
// range and autoscale commands, and the cursor readout on the plot.

#include <algorithm>
#include <cmath>

#include <QSlider>
#include <QToolButton>

#include "core/scales/AxisMapping.h"
#include "core/scales/BankAccess.h"
#include "core/scales/BinDisplayValue.h"
#include "core/scales/GraphGeometry.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqPlotRenderer.h"
#include "graphs/FreqWindowForms.h"
#include "graphs/KnobSliderPanel.h"
#include "graphs/MiniInputForm.h"
#include "graphs/PluginFormsAround.h"
#include "graphs/FreqChild.h"
#include "platform/Canvas.h"
#include "platform/ColourTable.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

int Rate() { return PcmInSamplingFrequency; }

// The Y-mode branch "Y Autoscale Now!" takes: a plug-in names it by its
// OffsetYScale (0 linear, 1 symmetric, 2 dB).
int AutoscaleMode(int kind, int yMode) {
    if (!IsPluginKind(kind)) return yMode;
    switch (PluginTable[static_cast<std::size_t>(kind)].OffsetYScale) {
        case 0: return YModeFromZero;
        case 1: return YModeSymmetric;
        case 2: return YModeDb;
        default: return 0;
    }
}

}  // namespace

void TSpecChild::SetTrackPosition(int position) { TrackBar3->setValue(position); }

void TSpecChild::TrackBar3Change() {
    const PanResult pan = PanTo(Rate(), TrackBar3->value(), {ViewState.MinFreq, ViewState.MaxFreq});
    ViewState.MinFreq = pan.Range.MinFreq;
    ViewState.MaxFreq = pan.Range.MaxFreq;
    Panel_01->SetPosition(pan.ZoomPosition);
    SetTrackPosition(pan.TrackPosition);  // runs this handler again when it moves the bar
    RefreshGraph();
}

void TSpecChild::zoomSliderMoved() {
    const ZoomStep step = FreqZoomStep(Rate(), FreqZoomSlider.Position, TrackBar3->value(), ViewState.MinFreq);
    Panel_01->SetPosition(step.Position);
    ViewState.MaxFreq = step.MaxFreq;
    RefreshGraph();
}

void TSpecChild::yOffsetSliderMoved() {
    Panel_04->SetPosition(SnapYOffset(YOffsetSlider.Position));
    RefreshGraph();
}

void TSpecChild::ClickFreqEnlarge() {
    SetUserFreqRange->setChecked(false);
    const PanResult full = ZoomOutFull(Rate());
    ViewState.MinFreq = full.Range.MinFreq;
    ViewState.MaxFreq = Rate() / 2;
    Panel_01->PlaceKnob(full.ZoomPosition);
    SetTrackPosition(full.TrackPosition);
}

void TSpecChild::SetFreqRange() {
    {
        PluginFormsAround minimised;
        if (SetUserFreqRange->isChecked()) {
            if (MiniInputForm) MiniInputForm->exec();
            const FreqRange r = RepairUserRange(UserMinPlottedFreq, UserMaxPlottedFreq, Rate(), FFTLength());
            ViewState.MinFreq = r.MinFreq;
            ViewState.MaxFreq = r.MaxFreq;
        } else {
            const int a = FrequencyStep(Rate());
            ViewState.MinFreq = DefaultMinFreq;
            ViewState.MaxFreq = Rate() / 2;
            Panel_01->PlaceKnob(static_cast<int>(Round(static_cast<Extended>(ViewState.MaxFreq - DefaultMinFreq) / a)));
            SetTrackPosition(static_cast<int>(Round(static_cast<Extended>(ViewState.MinFreq - DefaultMinFreq) / a)));
        }
    }
    RefreshGraph();
}

void TSpecChild::Scale1PiuClick() {
    YZoomSlider.Position = std::max(YZoomSlider.Min, YZoomSlider.Position - 5);
    SpeedButton3->setChecked(false);
    RefreshGraph();
}

void TSpecChild::Scale1MenoClick() {
    YZoomSlider.Position = std::min(YZoomSlider.Max, YZoomSlider.Position + 5);
    SpeedButton3->setChecked(false);
    RefreshGraph();
}

void TSpecChild::Scale2PiuClick() {
    YOffsetSlider.Position = std::max(YOffsetSlider.Min, YOffsetSlider.Position - 5);
    SpeedButton3->setChecked(false);
    RefreshGraph();
}

void TSpecChild::Scale2MenoClick() {
    YOffsetSlider.Position = std::min(YOffsetSlider.Max, YOffsetSlider.Position + 5);
    SpeedButton3->setChecked(false);
    RefreshGraph();
}

void TSpecChild::ClickOnOffAutoscale() {
    SpeedButton50->setToolTip(SpeedButton50->isChecked() ? "Y Autoscale ON/OFF (ON)" : "Y Autoscale ON/OFF (OFF)");
    RefreshGraph();
}

void TSpecChild::ClickRoundYdB() {
    SpeedButton3->setToolTip(SpeedButton3->isChecked() ? "Round dB Y Scale (ON)" : "Round dB Y Scale (OFF)");
    RefreshGraph();
}

void TSpecChild::AutoScaleClick() {
    UserScale->setChecked(false);
    const int tag = Tag();
    if (const std::optional<int> bank = KnownBankOfMeasurementKind(tag)) {
        const FreqExtremes whole = FindExtremes(tag, ViewState, *bank, true);
        const FreqExtremes range = FindExtremes(tag, ViewState, *bank, false);
        DrawTop = whole.Max;
        DrawBottom = whole.Min;
        if (const auto z = AutoscaleZoomPosition(AutoscaleMode(tag, ViewState.YMode), whole.Max, range.Max, range.Min)) {
            Panel_02->SetPosition(*z);
            Panel_04->SetPosition(1000);
        }
    }
    // One drawing with autoscale on: later drawings with it off keep these extremes.
    const bool autoscale = SpeedButton50->isChecked();
    SpeedButton50->setChecked(true);
    RefreshGraph();
    SpeedButton50->setChecked(autoscale);
}

// ---- cursor readout ----

namespace {

struct BinUnderCursor {
    int Column = 0;
    Extended Freq = 0;  // the bin's frequency
    int Element = 0;    // its bank element
};

BinUnderCursor BinAt(const FreqPlotModel& model, int x) {
    const Extended df = BinWidth();
    const int f = AxisPosToFreq(model.View, x, model.Geometry.W);
    BinUnderCursor b;
    b.Element = FreqToBin(f);
    b.Freq = df * (b.Element - 1);
    b.Column = FreqAxisX(model.View, model.Geometry, b.Freq);
    return b;
}

}  // namespace

void TSpecChild::drawReadout(int x, Extended value, Extended freq) {
    if (image_.isNull()) return;
    const FreqPlotGeometry& g = model_.Geometry;
    {
        Canvas canvas(image_);
        canvas.Pen = {Colour::Yellow, 1, PenStyle::Solid, PenMode::MaskPenNot};
        canvas.MoveTo(x, g.T);
        canvas.LineTo(x, g.B());
        canvas.Pen = {Colour::Yellow, 1, PenStyle::Solid, PenMode::Copy};
        canvas.Font = {"Small Fonts", GraphSmallFontSize, Colour::Yellow};
        canvas.Brush = {Colour::Black, BrushStyle::Solid};
        const int bottom = g.PanelHeight - GraphMarginBottom;
        canvas.TextOut(x + 2, bottom - 19, "Value=" + FloatToStrF(value, FloatFormat::Fixed, 10, 8));
        canvas.TextOut(x + 2, bottom - 11, "Fr=" + FloatToStrF(freq, FloatFormat::Fixed, 6, 3));
    }
    PaintBox1->update();
}

void TSpecChild::PaintBox1MouseDown(int x) {
    FreqCursorActive = 1;
    const std::optional<int> bank = KnownBankOfMeasurementKind(Tag());
    if (!bank || model_.Geometry.W <= 0) return;
    const BinUnderCursor b = BinAt(model_, x);
    const Extended v = BinDisplayValue(Tag(), BankBin(*bank, FreqToBin(b.Freq)), ViewState, FFTLength(), b.Freq);
    drawReadout(b.Column, v, b.Freq);
}

void TSpecChild::PaintBox1MouseMove(int x) {
    if (FreqCursorActive != 1) return;
    const std::optional<int> bank = KnownBankOfMeasurementKind(Tag());
    if (!bank || model_.Geometry.W <= 0) return;
    const BinUnderCursor b = BinAt(model_, x);
    if (x != b.Column) return;  // only on the pixel of a bin
    DrawPicture();
    const Extended df = BinWidth();
    const int n = FFTLength();
    const int k0 = FreqToBin(b.Freq);
    const auto valueOf = [&](int k) { return BinDisplayValue(Tag(), BankBin(*bank, k), ViewState, n, df * (k - 1)); };
    Extended best = valueOf(k0);
    Extended bestFreq = b.Freq;
    if (ViewState.XAxis == XAxisLinear) {
        // The column shows the largest of its bins: so does the readout (later bin among equals).
        const bool db = ViewState.YMode == YModeDb;
        best = db ? -1e1000L : 0;
        const int count = std::max(1, static_cast<int>(Round(model_.BinsPerPixel)));
        for (int j = 0; j < count; ++j) {
            const Extended v = valueOf(k0 + j);
            const bool better = db ? v >= best : std::fabs(v) >= std::fabs(best);
            if (better) {
                best = v;
                bestFreq = b.Freq + df * j;
            }
        }
    }
    drawReadout(b.Column, best, bestFreq);
}

void TSpecChild::PaintBox1MouseUp() {
    FreqCursorActive = 0;
    RefreshGraph();
}

}  // namespace velquor
