// TForm1: the refresh point of the plot, the autoscale, the view controls
// and the read-outs.

#include <QApplication>
#include <QPainter>

#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "plugins/common/ShownNumbers.h"
#include "plugins/impedance/PlotScales.h"
#include "plugins/impedance/window/ImpedanceWindow.h"
#include "plugins/impedance/window/PlotBox.h"

namespace velquor::ombrix {

namespace {

std::string Fixed(Extended x, int precision, int digits) {
    return plugin::Shown(FloatToStrF(x, FloatFormat::Fixed, precision, digits));
}

std::string General(Extended x) { return plugin::Shown(FloatToStr(x)); }

// Saturates before the narrowing to int, so an oversized quotient such as 3e9 becomes 2000000000
// and does not wrap.
int RoundInt(Extended x) { return static_cast<int>(std::clamp<std::int64_t>(Round(x), -2000000000, 2000000000)); }

// Nested refreshes (a spin written back by a refresh refreshes again) stop here.
constexpr int MaxRefreshDepth = 4;

}  // namespace

int TForm1::CurrentFftSize() const { return FftSizeOfIndex(FFTBox->currentIndex()); }

SearchRange TForm1::ResonanceRange() const {
    return MakeSearchRange(SampleRate, CurrentFftSize(), MinComputFrequency, ResonanceSearchTop(SampleRate));
}

// Until the first full computation, every curve refreshes the resonance values.
void TForm1::RefreshResonance() {
    if (!Button5->isEnabled()) ComputeQs(Analysis.ImpedanceCurve, ResonanceRange(), TS.Inputs, TS.Results);
}

AnalysisSettings TForm1::CurrentSettings() const {
    AnalysisSettings s;
    s.FftIndex = FFTBox->currentIndex();
    // An empty combo box reports index -1; the clamp turns that into 0, so the cast gets a value
    // from 0 to 2.
    s.Window = static_cast<AnalysisWindow>(std::clamp(ImpedWinType->currentIndex(), 0, 2));
    s.PartResistor = PartResistor->value();
    s.Smooth = Smooth->value();
    s.ConfMode = ConfMode->checkedId() == 1 ? 1 : 0;
    return s;
}

// Holds copies of the controls and scales, so a step that moves a spin box or changes SampleRate
// needs a fresh call afterwards.
PlotView TForm1::CurrentView() const {
    PlotView v;
    v.Mode = std::clamp(ViewData->checkedId(), 0, 3);
    v.White = WhiteCheck->isChecked();
    v.Log = LogCheck->isChecked();
    v.PlotPhase = PlotPhase->isChecked();
    v.MinF = MinFreqSpin->value();
    v.MaxF = MaxFreqSpin->value();
    v.MinTimeMs = MinTimeSpin->value();
    v.MaxTimeMs = MaxTimeSpin->value();
    v.Top = TopGraph->value();
    v.Range = RangeGraph->value();
    v.OffsetImp = OffsetImp->value();
    v.RangeImp = RangeImp->value();
    v.ConfMode = ConfMode->checkedId() == 1 ? 1 : 0;
    v.Uncalibrated = CalibState == CalibColour::Red;
    v.Loaded = ImpedanceMode->checkedId() == 1;
    v.SampleRate = SampleRate;
    v.FftSize = CurrentFftSize();
    v.TimeYScale = TimeYScale;
    v.NyquistScale = NyquistScale;
    v.ConstantMoltSpec = ConstantMoltSpec;
    v.WindowName = AnalysisWindowName(CurrentSettings().Window);
    return v;
}

// Takes new samples only while the window is visible. The peak and the computed flag are reset
// before Refresh, which reads both to decide what to redo; a zero peak means not measured yet.
void TForm1::ActionNow(int n) {
    if (!isVisible()) return;
    if (MaxTimeSpin->value() == 1 && TotTimeSpin->value() == 1) {
        // 1000 samples expressed in milliseconds: at 48000 Hz, 1e6 / 48000 = 20.83, rounded to 21.
        const int thousandSamples = RoundInt(1e6L / SampleRate);
        MinTimeSpin->setValue(thousandSamples);
        MaxTimeSpin->setValue(thousandSamples);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Analysis.TakeNewData(n);
    QApplication::restoreOverrideCursor();
    TimeDataPeak = 0;
    Analysis.ImpedanceComputed = false;
    Refresh();  // computes, so the host takes back the aligned banks
}

// Only stores the values; nothing is repainted here. A rate of zero or less keeps the old one,
// since SampleRate is a divisor in the time conversions.
void TForm1::HostParametersChanged(int sampleRate, Extended temperature, Extended constantMoltSpec,
                                   const Selections& selections) {
    if (sampleRate > 0) SampleRate = sampleRate;
    IrSelections = selections;
    Temperature = temperature;
    ConstantMoltSpec = constantMoltSpec;
}

void TForm1::ComputeImpedance() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool computed = Analysis.ComputeImpedance(CurrentSettings(), Calibration);
    // Override cursors stack in Qt, so the restore comes before the early return; otherwise a
    // failed computation would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    if (!computed) return;
    IrSelections = {0, Analysis.DataLength, 0, Analysis.DataLength, true, true};
    if (OnSelectionsChanged) OnSelectionsChanged(IrSelections);
    RefreshResonance();
    ShowTSValues();
}

void TForm1::Recompute() {
    Analysis.ImpedanceComputed = false;
    ComputeImpedance();
}

// Rate times the window's factor over the sample count, both ends included: 48000 Hz, factor 1 and
// a selection from 0 to 4799 give 48000 / 4800 = 10 Hz. A zero factor or an absent selection keeps
// the previous value.
void TForm1::UpdateResolutions() {
    const std::string name = AnalysisWindowName(CurrentSettings().Window);
    const Extended k = ResolutionFactor(name);
    if (k == 0) return;
    const Selections& s = IrSelections;
    if (s.AExists && s.AEnd - s.AStart + 1 != 0) DataWindowResolutionA = SampleRate * k / (s.AEnd - s.AStart + 1);
    if (s.BExists && s.BEnd - s.BStart + 1 != 0) DataWindowResolutionB = SampleRate * k / (s.BEnd - s.BStart + 1);
}

// Aligns the limits, computes if the curve is stale, renews the derived values, autoscales, paints
// into image_ and hands it to Image1. Past the guard, each way out must lower refreshDepth_ again;
// missed decrements would in the end block refreshing.
void TForm1::Refresh() {
    if (!isEnabled() || refreshDepth_ >= MaxRefreshDepth) return;
    ++refreshDepth_;
    const bool loaded = ImpedanceMode->checkedId() == 1;
    if (!loaded && MaxFreqSpin->value() > SampleRate / 2) MaxFreqSpin->setValue(SampleRate / 2);
    if (loaded && LoadedSampleRate > 0) SampleRate = LoadedSampleRate;
    Label45->setText(QString("Length: %1 samples").arg(Analysis.DataLength));
    Label46->setText(QString("Samp. Fr.: %1 Hz").arg(SampleRate));
    image_.fill(Qt::black);
    if (!PlotHasData(CurrentView(), Analysis)) {
        Canvas canvas(image_);
        PaintImpedancePlot(canvas, CurrentView(), Analysis, TS);
        Image1->SetPicture(image_);
        --refreshDepth_;
        return;
    }
    if (!Analysis.ImpedanceComputed) ComputeImpedance();
    RefreshResonance();
    ShowTSValues();
    UpdateResolutions();
    // In mode 0 AutoScaleY leaves a positive peak behind, so later refreshes skip it; the other
    // modes leave the peak alone and rescale again while it is zero.
    if (AutoScCheck->isChecked() && TimeDataPeak == 0) AutoScaleY();
    // Read after the autoscale, which may have moved the spins and scales that the view copies.
    const PlotView view = CurrentView();
    {
        Canvas canvas(image_);
        PaintImpedancePlot(canvas, view, Analysis, TS);
    }
    Image1->SetPicture(image_);
    if (view.Mode == 3) NyqViewChange();
    // A time range beyond the data shrinks to it.
    const SampleSpan span = TimeSpan(view, Analysis.DataLength);
    // Sample index back to milliseconds: 4800 at 48000 Hz is 100. The depth drops only after both
    // writes, so refreshes they trigger count as nested.
    MinTimeSpin->setValue(RoundInt(span.Lo * 1000.0L / SampleRate));
    MaxTimeSpin->setValue(RoundInt(span.Hi * 1000.0L / SampleRate));
    --refreshDepth_;
}

// Fits the current mode's scale to the data, either in TimeYScale or NyquistScale or through the
// spins. A zero sum over the time and curve values counts as no data and changes nothing.
void TForm1::AutoScaleY() {
    Extended s = Analysis.TimeSum450();
    for (int k = 1; k <= 450; ++k) s += Analysis.ImpedanceCurve[k].Re;
    if (s == 0 || Analysis.DataLength == 0) return;
    const PlotView v = CurrentView();
    const BinRange bins = ViewBins(SampleRate, v.FftSize, v.MinF, v.MaxF);
    switch (v.Mode) {
        case 0: {
            SampleSpan span = TimeSpan(v, Analysis.DataLength);
            span.Lo = std::max(span.Lo, 1);
            // A tiny positive floor: all-zero samples still give a positive scale, and the peak no
            // longer reads as unmeasured.
            TimeDataPeak = 1e-18L;
            for (const auto& bank : Analysis.Banks)
                for (int i = span.Lo; i <= span.Hi; ++i) TimeDataPeak = std::max(TimeDataPeak, std::fabs(bank[i]));
            // The zoom is a percentage: a peak of 0.5 at 200 gives a scale of 0.25.
            TimeYScale = 100.0L / YZoom->value() * TimeDataPeak;
            YZoom->setSingleStep(std::max(1, RoundInt(YZoom->value() / 4.0L)));
            break;
        }
        case 1: {
            std::vector<Extended> levels;
            for (int k = bins.Lo; k <= bins.Hi; ++k)
                for (const Curve* c : {&Analysis.SpectrumA, &Analysis.SpectrumB})
                    levels.push_back(ChannelLevelDB((*c)[k], ConstantMoltSpec, v.WindowName));
            const PowerScale p = AutoScalePower(levels);
            TopGraph->setValue(p.Top);
            RangeGraph->setValue(p.Range);
            break;
        }
        case 2:
            // ViewChanged calls this method whether or not the box is ticked; the check keeps
            // impedance limits set by hand.
            if (!AutoScCheck->isChecked()) break;
            OffsetImp->setValue(0);
            RangeImp->setValue(AutoScaleImpedanceRange(Analysis.ImpedanceCurve, bins));
            break;
        default: NyquistScale = AutoScaleNyquist(Analysis.ImpedanceCurve, bins); break;
    }
}

// Rescales from the stored peak first, since AutoScaleY renews TimeYScale in mode 0 only; a zoom
// change thus holds in the other modes too. Then it computes again, fits the scales and paints.
void TForm1::ViewChanged() {
    TimeYScale = 100.0L / YZoom->value() * TimeDataPeak;
    YZoom->setSingleStep(std::max(1, RoundInt(YZoom->value() / 4.0L)));
    ComputeImpedance();
    AutoScaleY();
    Refresh();
}

void TForm1::SetViewData(int mode) {
    ViewData->button(std::clamp(mode, 0, 3))->setChecked(true);
    ViewChanged();
}

void TForm1::SetConfMode(int item) {
    ConfMode->button(item == 1 ? 1 : 0)->setChecked(true);
    Recompute();
    Refresh();
}

void TForm1::ImpedWinTypeChange() {
    Recompute();
    Refresh();
}

// A new size needs time data to transform again. With a curve but no time data the box returns to
// the curve's size, and in loaded mode to the loaded size; otherwise the curve is recomputed and
// rescaled.
void TForm1::FFTBoxChange() {
    Extended curveSum = 0;
    for (int k = 1; k <= 450; ++k) curveSum += Analysis.ImpedanceCurve[k].Re;
    if (Analysis.TimeSum450() == 0 && curveSum != 0) {
        FFTBox->setCurrentIndex(FftIndexOfSize(Analysis.FFTSize));
    } else if (ImpedanceMode->checkedId() == 1) {
        FFTBox->setCurrentIndex(FftIndexOfSize(Analysis.LoadedFFTSize));
    } else {
        Recompute();
        AutoScaleY();
    }
    Refresh();
}

void TForm1::MouseMoveOnPlot(int x) {
    // While the configurations picture is up, the first mouse move only brings the plot back;
    // read-outs start with the next.
    if (ConfigInfoShown) {
        ConfigInfoShown = false;
        Refresh();
        return;
    }
    const int mode = ViewData->checkedId();
    if (mode != 2) {
        StatusBar1->setEnabled(false);
        for (int i = 0; i < 3; ++i) StatusPanels[i]->clear();
        return;
    }
    const PlotView v = CurrentView();
    const PlotLayout l = LayoutFor(2);
    const Extended df = Extended(SampleRate) / v.FftSize;
    const int f = XToFreq(v.Log, x, l.Left, l.Right - l.Left, v.MinF, v.MaxF);
    if (f < v.MinF || f > v.MaxF) {
        for (QLabel* panel : StatusPanels) panel->clear();
        return;
    }
    // Nearest bin to the pointer: 1000 Hz at a 48000 Hz rate and size 4096 is 1000 / 11.72 = 85.3,
    // so bin 85.
    const int k = std::clamp(RoundInt(f / df), 0, v.FftSize / 2);
    const ComplexValue& z = Analysis.ImpedanceCurve[k];
    std::string reactance;
    // Bins 0 and 1 and the one at half the sample rate get no reactance, so their last panel is
    // emptied.
    if (k > 1 && k < v.FftSize / 2) {
        if (z.Re == 0 && z.Im == 0) return;
        // The reactance is the bin's, so L or C follows from the bin's frequency:
        // the pointer's F lies up to half a bin away (11.7 % at 21 Hz on 11.7 Hz bins).
        reactance = ReactanceText(z, k * df);
    }
    StatusPanels[0]->setText(QString("F (Hz): %1").arg(f));
    StatusPanels[1]->setText(QString::fromStdString("Z (Ohm): " + Fixed(BinMagnitude(z), 4, 4)));
    StatusPanels[2]->setText(QString::fromStdString("Ph(Deg): " + Fixed(BinPhaseDeg(z), 3, 1)));
    StatusPanels[3]->setText(QString::fromStdString(reactance));
}

// Runs from Refresh at depth 1 and from outside at depth 0, where it refreshes first so that
// image_ is current. Deeper calls return, because the outermost refresh draws the read-out at its
// end.
void TForm1::NyqViewChange() {
    if (ViewData->checkedId() != 3 || refreshDepth_ > 1) return;
    const int size = CurrentFftSize();
    if (refreshDepth_ == 0) Refresh();
    // Set before the value is read: lowering the maximum pulls a larger point number down with it,
    // so n does not exceed half the FFT size.
    NyqView->setMaximum(size / 2);
    const int n = NyqView->value();
    const PlotLayout l = LayoutFor(3);
    const bool white = WhiteCheck->isChecked();
    // Drawn on a copy: the kept picture (and a saved bitmap) never holds the read-out.
    QImage shown = image_.copy();
    Canvas canvas(shown);
    canvas.Pen = {white ? 0x000000u : 0xC0C0C0u};
    canvas.Brush = {white ? 0xFFFFFFu : 0x000000u};
    canvas.Font = {"Small Fonts", 7, white ? 0x000000u : 0xFFFFFFu};
    const ComplexValue& z = Analysis.ImpedanceCurve[n];
    const std::string lines[6] = {
        "Point " + IntToStr(n),
        "Frequency " + General(Extended(SampleRate) / size * n) + " Hz",
        "Real " + General(z.Re),
        "Imag. " + General(z.Im),
        "Mag. " + General(BinMagnitude(z)) + " Ohm",
        "Phase " + General(BinPhaseDeg(z)) + " deg",
    };
    for (int i = 0; i < 6; ++i) canvas.TextOut(l.Right + 20, l.Top + 4 + 16 * i, lines[i]);
    if (NyquistScale > 0) {
        const int w1 = l.Right - l.Left - 1, h1 = l.Bottom - l.Top - 1;
        // Re runs from the left edge, and twice the scale reaches the right one: scale 10, Re 5
        // and w1 500 give 125 pixels.
        const int px = l.Left + RoundInt(z.Re / NyquistScale * w1 / 2);
        const int py = RoundInt((l.Top + l.Bottom - 1) / 2.0L + z.Im / NyquistScale * (-h1) / 2);
        canvas.Pen = {0x00FFFF};
        canvas.MoveTo(px, py - 8);
        canvas.LineTo(px, py + 8);
        canvas.MoveTo(px - 8, py);
        canvas.LineTo(px + 8, py);
    }
    Image1->SetOverlay(shown);
}

// The picture is taken before the file dialog opens, so the file holds the plot as it was at the
// click.
void TForm1::SpeedButton1Click() {
    const QImage bitmap = image_.convertToFormat(QImage::Format_RGB888);
    const std::string file = ChooseFile({"Save Bitmap as...", "Bitmap|*.bmp", "*.bmp", true});
    if (!file.empty() && !bitmap.save(QString::fromStdString(file), "BMP"))
        ShowMessage("Cannot write file " + file, static_cast<int>(MsgType::Error));
}

void TForm1::Button1Click() {
    if (ConfigInfoShown) {
        ConfigInfoShown = false;
        Refresh();
        return;
    }
    // Goes to Image1 alone; image_ keeps the plot, so saving a bitmap meanwhile still writes the
    // plot.
    Image1->SetPicture(ConfigurationsPicture());
    ConfigInfoShown = true;
}

QImage ConfigurationsPicture() {
    QImage picture(PlotWidth, PlotHeight, QImage::Format_RGB32);
    Canvas c(picture);
    c.Pen = {0xC0C0C0};
    c.Brush = {0x000000};
    c.Rectangle(0, 0, PlotWidth, PlotHeight);
    c.Font = {"Arial", 8, 0xFFFFFF};
    const char* titles[2] = {"Configuration 1", "Configuration 2"};
    // The first entry of a pair is drawn beside the driver, the second beside R1.
    const char* inputs[2][2] = {{"Input 1 (L)", "Input 2 (R)"}, {"Input 2 (R)", "Input 1 (L)"}};
    for (int i = 0; i < 2; ++i) {
        const int x0 = 20 + i * 265;
        c.TextOut(x0, 10, titles[i]);
        c.TextOut(x0, 40, "Output");
        // Output -> R1 -> load -> ground, drawn top to bottom.
        c.MoveTo(x0 + 60, 45);
        c.LineTo(x0 + 110, 45);
        c.LineTo(x0 + 110, 70);
        c.Rectangle(x0 + 100, 70, x0 + 121, 120);
        c.TextOut(x0 + 125, 90, "R1");
        c.MoveTo(x0 + 110, 120);
        c.LineTo(x0 + 110, 150);
        c.Rectangle(x0 + 100, 150, x0 + 121, 200);
        c.TextOut(x0 + 125, 170, "Driver");
        c.MoveTo(x0 + 110, 200);
        c.LineTo(x0 + 110, 240);
        c.MoveTo(x0 + 95, 240);
        c.LineTo(x0 + 126, 240);
        c.TextOut(x0 + 130, 233, "GND");
        c.TextOut(x0 + 160, 95, inputs[i][1]);
        c.TextOut(x0 + 160, 170, inputs[i][0]);
    }
    c.TextOut(20, 262, "Each input reads the voltage across the part beside it.");
    return picture;
}

// The page is chosen before adjustSize and the picture created after it, so the image gets the
// final size.
QImage RenderImpedanceWindow(TForm1& window, int page) {
    window.PageControl1->setCurrentIndex(page);
    window.adjustSize();
    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    window.render(&picture);
    return picture;
}

}  // namespace velquor::ombrix
