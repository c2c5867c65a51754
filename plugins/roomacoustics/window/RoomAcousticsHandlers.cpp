// The room-acoustics window's handlers, its data intake and the render of
// its picture.

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include "platform/Canvas.h"
#include "platform/NumberFormat.h"
#include "plugins/common/CopClipUnit.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/roomacoustics/RoomExport.h"
#include "plugins/roomacoustics/window/RoomAcousticsForm.h"
#include "plugins/roomacoustics/window/RoomParamView.h"
#include "plugins/roomacoustics/window/RoomPlot.h"

namespace velquor::halvern {

namespace {

// Renders asked for while one runs are done after it; a time window that
// cannot settle (it lies wholly beyond the data) stops after a few.
constexpr int MaxRendersPerRefresh = 4;
// The render sums bank elements 1 to 450 and takes a sum of exactly zero as no data, so a bank
// must hold at least 451 elements whatever DataLength says.
constexpr int DataPresentSamples = 450;

// Read anew at each call, so a changed rate takes effect at the next render. It can be 0, and the
// code below that divides by it tests it first.
int SampleRate() { return plugin::Params.SampleRate; }

// The busy cursor for the span of a computation.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so these objects may nest; the destructor removes
    // exactly the one pushed here, on early returns too.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// An empty combo box reports -1, which the clamp turns into channel 0; the result indexes the two
// banks used here.
int TForm1::Channel() const { return std::clamp(ChannCombo->currentIndex(), 0, 1); }

Extended* TForm1::Bank() const { return plugin::TimeBank[std::size_t(Channel())].data(); }

NoiseSettings TForm1::Noise() const { return {SchrNoiseComp->isChecked(), EndNoise->value(), NoiseWindowMode}; }

AllBandsSettings TForm1::BandSettings() const {
    return {RTcustFrom->value(), RTcustTo->value(), EDTMin->value(), Ccustom->value(), CompExp13oct->isChecked()};
}

// A hidden window drops the call altogether and keeps its old DataLength. Otherwise the length is
// set first, because ViewDataClick hands it to the curve computation, and the scale and parameter
// marks are reset so that nothing from the old data counts as current.
void TForm1::ActionNow(int n) {
    if (!isVisible()) return;
    if (MaxTimeSpin->value() == 1 && TotTimeSpin->value() == 1 && SampleRate() > 0) {
        // 1000 samples last 1000 * 1000 / rate ms: at 48000 Hz that is 20.83, rounded to 21. This
        // happens only while both spin boxes still read 1.
        const int ms = int(Round(1000000.0L / SampleRate()));  // the first 1000 samples
        MinTimeSpin->setValue(0);
        MaxTimeSpin->setValue(ms);
        TotTimeSpin->setValue(ms);
    }
    {
        BusyCursor busy;
        DataLength = DataLengthOf(Bank(), plugin::ClampExchangeCount(n));
    }
    ScalePeak = 0;
    ScalePeakIndex = -1;
    PlotPainted = false;
    ParamsCurrent = false;
    ViewDataClick();
    Repaint();
}

// Recomputes the curve from the current controls and then draws it. The inner block ends the busy
// cursor before the scaling and rendering start.
void TForm1::ViewDataClick() {
    PlotPainted = false;
    bool computed = false;
    {
        BusyCursor busy;
        CurveRequest request;
        request.Kind = ViewData->ItemIndex();
        request.Width = OctThirdSel->ItemIndex() == 1 ? BandWidth::ThirdOctave : BandWidth::Octave;
        request.BandIndex = BandSelector->currentIndex();
        request.EnabFiltering = EnabFiltering->isChecked();
        const CurveOutcome outcome = curves_.ComputeCurve(work_, Bank(), DataLength, SampleRate(), Noise(), request);
        // The computation may settle on another band than the one requested; the selector follows
        // it, so that the control names the curve really shown.
        if (outcome.BandIndex != BandSelector->currentIndex()) BandSelector->setCurrentIndex(outcome.BandIndex);
        if (!outcome.NoiseLabel.empty()) Label20->setText(QString::fromStdString(outcome.NoiseLabel));
        computed = outcome.Computed;
    }
    if (computed && AutoScCheck->isChecked()) {
        // If AutoScaleY returns early for want of a sample rate, the 0 stays and the first render
        // with a valid rate does the scaling.
        ScalePeak = 0;
        SpeedButton2Click();
    }
    Repaint();
}

// A call that arrives during a render only leaves a request and returns; the outer call's loop
// carries it out. PlotPainted is cleared in both cases, since the picture no longer matches the
// controls.
void TForm1::Repaint() {
    PlotPainted = false;
    if (rendering_) {
        renderAgain_ = true;
        return;
    }
    rendering_ = true;
    for (int pass = 0; pass < MaxRendersPerRefresh; ++pass) {
        // Cleared before the pass, so a request made from inside RenderOnce is still set at the
        // test below. Typically the first pass corrects a spin box, which asks for a second; that
        // one writes the same values, Qt reports no change, and the loop ends.
        renderAgain_ = false;
        RenderOnce();
        if (!renderAgain_) break;
    }
    rendering_ = false;
    PaintBox1->update();
}

void TForm1::RenderOnce() {
    ++renders_;
    const int rate = SampleRate();
    // The maxima come before the cursors are read, because Qt pulls a value above the new maximum
    // down to it. With DataLength falling from 48000 to 24000, a cursor at 30000 lands on 24000,
    // so neither cursor points past the curve.
    ScrollBar1->setMaximum(DataLength);
    ScrollBar2->setMaximum(DataLength);
    QImage& image = PaintBox1->Picture;
    Extended present = 0;
    const Extended* bank = Bank();
    for (int i = 1; i <= DataPresentSamples; ++i) present += bank[i];
    // Leaving here keeps PlotPainted false and the time window as the user set it.
    if (present == 0 || DataLength == 0 || rate <= 0) {
        Canvas canvas(image);
        DrawNoData(canvas, ViewMode);
        return;
    }
    const PlotWindow window = PlotWindowOf(MinTimeSpin->value(), MaxTimeSpin->value(), rate, DataLength);
    // A ScalePeak of 0 means not scaled yet. Once a peak is found, later renders keep the scale
    // until new data or a new curve resets it, so values set by hand survive a plain repaint.
    if (AutoScCheck->isChecked() && ScalePeak == 0) AutoScaleY();

    RoomPlotPicture p;
    p.Kind = ViewData->ItemIndex();
    // This pointer leads into curves_ and holds only until the curve is recomputed, so nothing in
    // this render may do that. AutoScaleY makes the same choice of curve; the two must agree or
    // the scale belongs to another curve.
    p.Values = (p.Kind == CurveTimeData ? curves_.ViewTimeData() : curves_.CurveData()).data();
    p.DataLength = DataLength;
    p.SampleRate = rate;
    p.MinTimeMs = MinTimeSpin->value();
    p.MaxTimeMs = MaxTimeSpin->value();
    // Read after the autoscale above, which writes its result into these two spin boxes.
    p.TopGraph = TopGraph->value();
    p.RangeGraph = RangeGraph->value();
    p.LinearFullScale = LinearFullScale;
    p.White = WhiteCheck->isChecked();
    p.ShowRL = ShowRL->isChecked();
    p.ViewMode = ViewMode;
    p.Cursor1 = ScrollBar1->value();
    p.Cursor2 = ScrollBar2->value();
    const PlotRect rect = PlotRectOf(image.width(), image.height(), ViewMode);
    if (p.Kind == CurveSchroeder)
        fit_ = SchroederFitLine(work_, p.Values, DataLength, rate, p.Cursor1, p.Cursor2, GeometryOf(p, rect));
    // For other kinds than the Schroeder curve this is still the last fit computed, not an empty
    // one.
    p.Fit = fit_;
    // Cursors are sample indices: 2400 at 48000 Hz reads as 50 ms.
    Label33->setText(QString::fromStdString(Fixed(Extended(p.Cursor1) * 1000 / rate, 4, 2) + " ms"));
    Label34->setText(QString::fromStdString(Fixed(Extended(p.Cursor2) * 1000 / rate, 4, 2) + " ms"));
    {
        Canvas canvas(image);
        DrawRoomPlot(canvas, p);
        ParamViewSettings s{RTcustFrom->value(),        RTcustTo->value(), Ccustom->value(),
                            SchrNoiseComp->isChecked(), p.White,           ViewAcGraph->currentIndex(),
                            GrRange1->value(),          GrRange2->value()};
        // The qualifier is needed: inside the class the plain name finds the member, which
        // computes instead of drawing. Results that are out of date are left out of the picture
        // until EnsureParams has renewed them.
        if (ViewMode == 1 && ParamsCurrent) velquor::DrawParamTable(canvas, rect, Results, s);
        if (ViewMode == 2 && ParamsCurrent) velquor::DrawParamGraph(canvas, rect, Results, s);
    }
    // Set before the write-back, because a spin box that changes there calls Repaint, which clears
    // the flag again and asks for another pass.
    PlotPainted = true;
    // The window drawn: a window set beyond the data is pulled back to its end.
    MinTimeSpin->setValue(int(Round(Extended(window.MinIdx) * 1000 / rate)));
    MaxTimeSpin->setValue(int(Round(Extended(window.MaxIdx) * 1000 / rate)));
}

// Works whether or not the check box is set; callers decide. A linear view gets a new full scale,
// a dB view gets new values in the TopGraph and RangeGraph spin boxes.
void TForm1::AutoScaleY() {
    const int rate = SampleRate();
    if (rate <= 0) return;
    BusyCursor busy;
    const int kind = ViewData->ItemIndex();
    const PlotWindow window = PlotWindowOf(MinTimeSpin->value(), MaxTimeSpin->value(), rate, DataLength);
    const AutoScale a =
        AutoScaleOf(kind, (kind == CurveTimeData ? curves_.ViewTimeData() : curves_.CurveData()).data(), window);
    ScalePeakIndex = a.ScalePeakIndex;
    ScalePeak = a.ScalePeak;
    if (a.Linear) {
        LinearScalePeak = ScalePeak;
        // Zoom is in percent: a peak of 0.5 gives a full scale of 0.5 at 100 and 0.25 at 200.
        // YZoom must never be 0.
        LinearFullScale = 100.0L / YZoom->value() * ScalePeak;
        // The step is a quarter of the zoom, 25 at 100; the lower limit of 1 keeps the arrows
        // working at small zooms, where the quarter rounds to 0.
        YZoom->setSingleStep(std::max<int>(1, int(Round(YZoom->value() / 4.0L))));
    } else {
        TopGraph->setValue(a.TopGraph);
        RangeGraph->setValue(a.RangeGraph);
    }
}

void TForm1::ShowFirstClick() {
    // The peak of the last linear autoscale: a dB autoscale leaves a level in ScalePeak.
    LinearFullScale = 100.0L / YZoom->value() * LinearScalePeak;
    YZoom->setSingleStep(std::max<int>(1, int(Round(YZoom->value() / 4.0L))));
    ParamsCurrent = false;
    ViewDataClick();
}

void TForm1::SpeedButton2Click() {
    // Scaling first gives ScalePeak a value, so the repaint draws with the new scale and normally
    // does not search for it again.
    AutoScaleY();
    Repaint();
}

void TForm1::SpeedButton3Click() {
    // The whole data length in ms, 96000 samples at 48000 Hz being 2000. With a start above 0 the
    // window then reaches past the data, and the render pulls its end back.
    if (SampleRate() > 0) TotTimeSpin->setValue(int(Round(Extended(DataLength) * 1000 / SampleRate())));
    Repaint();
}

void TForm1::SpeedButton4Click() {
    YZoom->setValue(100);
    PaintBox1->update();
}

void TForm1::AutoScCheckClick() {
    if (AutoScCheck->isChecked()) SpeedButton2Click();
}

void TForm1::TotTimeSpinChange() {
    // The three time boxes keep total = maximum - minimum. Each handler sets the others, and the
    // chain stops because Qt signals no change when a value is set again.
    MaxTimeSpin->setValue(MinTimeSpin->value() + TotTimeSpin->value());
    Repaint();
}

void TForm1::MaxTimeSpinChange() {
    // The window stays at least 1 ms long: with a minimum of 100, a maximum of 80 becomes 101 and
    // the total 1.
    if (MaxTimeSpin->value() <= MinTimeSpin->value()) MaxTimeSpin->setValue(MinTimeSpin->value() + 1);
    TotTimeSpin->setValue(MaxTimeSpin->value() - MinTimeSpin->value());
    Repaint();
}

void TForm1::MinTimeSpinChange() {
    if (MinTimeSpin->value() >= MaxTimeSpin->value()) MinTimeSpin->setValue(MaxTimeSpin->value() - 1);
    TotTimeSpin->setValue(MaxTimeSpin->value() - MinTimeSpin->value());
    Repaint();
}

// A cursor moved by the other one does not move it back: cursor 2 pulled to
// 0 leaves both at 0, although cursor 1 cannot go below 0.
void TForm1::ScrollBar1Change() {
    // Cursor 2 is kept at least one sample after cursor 1: moving cursor 1 to 200 with cursor 2 at
    // 150 puts cursor 2 at 201. At the end of the data the scroll bar's maximum stops it, and both
    // may coincide.
    if (!linkingCursors_ && ScrollBar1->value() >= ScrollBar2->value() - 1) {
        linkingCursors_ = true;
        ScrollBar2->setValue(ScrollBar1->value() + 1);
        linkingCursors_ = false;
    }
    Repaint();
}

void TForm1::ScrollBar2Change() {
    if (!linkingCursors_ && ScrollBar2->value() <= ScrollBar1->value() + 1) {
        linkingCursors_ = true;
        ScrollBar1->setValue(ScrollBar2->value() - 1);
        linkingCursors_ = false;
    }
    Repaint();
}

// Cursors on the first levels at or below `from` and `to` dB of the Schroeder curve.
void TForm1::CalcRTClick(Extended from, Extended to) {
    // The search below reads CurveData, so the Schroeder curve has to be chosen, and computed by
    // the group's click, before it starts.
    if (ViewData->ItemIndex() != CurveSchroeder) ViewData->SetItemIndex(CurveSchroeder);
    if (SampleRate() > 0) TotTimeSpin->setValue(int(Round(Extended(DataLength) * 1000 / SampleRate())));
    const auto first = [this](Extended level) {
        const std::vector<Extended>& curve = curves_.CurveData();
        // DataLength itself is included, so the curve needs DataLength + 1 values. For levels 0,
        // -3, -5.2, -6 and a limit of -5 the answer is index 2.
        for (int i = 0; i <= DataLength; ++i)
            if (curve[std::size_t(i)] <= level) return i;
        return 0;  // never reached: the scroll bar's minimum
    };
    ScrollBar1->setValue(first(from));
    ScrollBar2->setValue(first(to));
}

// Only marks the results as out of date; the bands are computed again when the table or graph is
// next asked for.
void TForm1::ParamsChanged() { ParamsCurrent = false; }

void TForm1::NoiseModeClick(int mode) {
    ParamsCurrent = false;
    (mode == NoiseWindowBeginning ? RadioButton2 : RadioButton1)->setChecked(false);
    // Set before ViewDataClick, since Noise() reads the mode for the new curve.
    NoiseWindowMode = mode;
    ViewDataClick();
}

void TForm1::OctThirdSelClick() {
    // The band list must match the new width first, because ViewDataClick reads the selected index
    // from it.
    FillBandSelector();
    ViewDataClick();
}

void TForm1::ViewLittBigClick() {
    ViewMode = ViewLittBig->ItemIndex();
    // Shows the new layout at once; if the parameters are out of date, the call below computes
    // them and renders a second time.
    Repaint();
    if (ViewMode == 1) DrawParamTable();
    if (ViewMode == 2) DrawParamGraph();
}

void TForm1::ShowParamClick() {
    ViewMode = 1;
    Repaint();
    DrawParamTable();
    // Comes last, so the click it may trigger finds the results current and has only to repaint.
    ViewLittBig->SetItemIndex(1);
}

void TForm1::ViewAcGraphChange() {
    ViewLittBig->SetItemIndex(2);
    ViewMode = 2;
    Repaint();
    DrawParamGraph();
}

void TForm1::GrRangeChange(bool first) {
    // The box just changed gives way, not its partner: with an upper band of 5, raising the lower
    // one to 5 returns it to 4.
    if (first && GrRange1->value() >= GrRange2->value()) GrRange1->setValue(GrRange2->value() - 1);
    if (!first && GrRange2->value() <= GrRange1->value()) GrRange2->setValue(GrRange1->value() + 1);
    if (ViewMode == 2) {
        Repaint();
        DrawParamGraph();
    }
}

void TForm1::CompExp13octClick() {
    if (CompExp13oct->isChecked()) ComputeAllBands();
}

// The table and the graph are drawn by the render once the results are current.
void TForm1::DrawParamTable() { EnsureParams(); }
void TForm1::DrawParamGraph() { EnsureParams(); }

void TForm1::EnsureParams() {
    if (ParamsCurrent) return;
    ComputeAllBands();
    // Set before the repaint, which draws the table or graph only when this is true.
    ParamsCurrent = true;
    Repaint();
}

void TForm1::ComputeAllBands() {
    BusyCursor busy;
    const int rate = SampleRate();
    if (rate <= 0) return;
    QImage& image = PaintBox1->Picture;
    const int w = image.width(), h = image.height();
    AllBandsProgress progress;
    // The progress strip is drawn straight into the cached picture: 900 pixels wide, it grows by
    // 100 per band. The next render paints over it.
    progress.BandDone = [&](int bands) {
        Canvas canvas(image);
        canvas.Pen = {0x0000FF, 1, PenStyle::Solid};
        canvas.Brush = {0x0000FF, BrushStyle::Solid};
        canvas.Rectangle(0, h - 4, (w / 9) * bands, h);
        // repaint() paints at once; update() would wait for the event loop, which this computation
        // holds up.
        PaintBox1->repaint();
    };
    progress.PassDone = [&] {
        Canvas canvas(image);
        const std::uint32_t bg = WhiteCheck->isChecked() ? 0xFFFFFF : 0x000000;
        canvas.Pen = {bg, 1, PenStyle::Solid};
        canvas.Brush = {bg, BrushStyle::Solid};
        // Ten steps wide, so it wipes a strip of up to ten bands.
        canvas.Rectangle(0, h - 4, (w / 9) * 10, h);
        PaintBox1->repaint();
    };
    const std::string label =
        velquor::ComputeAllBands(work_, RoomData{Bank(), DataLength, rate}, Noise(), BandSettings(), Results, progress);
    if (!label.empty()) Label20->setText(QString::fromStdString(label));
}

void TForm1::SpeedButton5Click() {
    Repaint();
    // Computes afresh even if the results are current, so the export matches the settings read
    // just below.
    ComputeAllBands();
    if (!copyWindow_) return;
    ExportSettings settings{RTcustFrom->value(), RTcustTo->value(), Ccustom->value(), SchrNoiseComp->isChecked(),
                            CompExp13oct->isChecked()};
    const ExportText text = ExportParameters(Results, settings);
    QStringList lines;
    for (const std::string& line : text.OctaveBlock) lines << QString::fromStdString(line);
    for (const std::string& line : text.ThirdOctaveBlock) lines << QString::fromStdString(line);
    copyWindow_->Memo1->setPlainText(lines.join('\n'));
    copyWindow_->show();
}

void TForm1::SpeedButton1Click() {
    // Taken before the dialog opens, as a separate image, so the file shows the picture as it was
    // at the click.
    const QImage picture = PaintBox1->Picture.convertToFormat(QImage::Format_RGB888);
    setEnabled(false);
    // While hidden, the window ignores ActionNow, so data arriving during the dialog are not taken
    // in.
    hide();
    QString file = QString::fromStdString(
        chooseFile_ ? chooseFile_()
                    : QFileDialog::getSaveFileName(nullptr, "Save Bitmap as...", {}, "Bitmap (*.bmp)").toStdString());
    // A name without a suffix gets one: "room" becomes "room.bmp", while "room.v2" stays. The
    // content is BMP either way, as save() is told the format.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += ".bmp";
    if (!file.isEmpty() && !picture.save(file, "BMP"))
        VqErrorBox(("The bitmap cannot be written:\r" + file.toStdString()).c_str());
    show();
    setEnabled(true);
}

}  // namespace velquor::halvern
