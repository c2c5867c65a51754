#include "graphs/FreqPlotModel.h"

#include <algorithm>

#include "core/scales/AxisMapping.h"
#include "core/scales/BankAccess.h"
#include "core/scales/BinDisplayValue.h"
#include "core/scales/GraphGeometry.h"
#include "core/scales/MeasurementKinds.h"
#include "core/scales/PixelReduction.h"
#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqNavigation.h"
#include "graphs/OverlaySlots.h"
#include "graphs/SpectrumOverlay.h"

namespace velquor {

namespace {

void Compare(FreqExtremes& e, Extended v, int index) {
    if (v > e.Max) {
        e.Max = v;
        e.MaxIndex = index;
    }
    if (v < e.Min) {
        e.Min = v;
        e.MinIndex = index;
    }
}

Extended BandSum(const Extended* values, int first, int last) {
    Extended sum = 0;
    for (int i = first; i <= last; ++i) sum += values[i];
    return sum;
}

std::vector<Extended> Reduced(int kind, const Spectrum_ViewState& view, std::span<const ComplexValue> bins,
                              const FreqPlotGeometry& g, Extended& binsPerPixel) {
    std::vector<Extended> pixels(static_cast<std::size_t>(g.PanelWidth) + 3, 0);
    ReduceToPixels(kind, view, bins, pixels, binsPerPixel, g.L, g.R());
    return pixels;
}

void PrepareOverlays(FreqPlotModel& model, const FreqPlotControls& controls) {
    if (!controls.OverlayWindowShowing) return;
    const int n = FFTLength();
    std::vector<ComplexValue> spectrum;
    for (int slot = 0; slot < FreqOverlaySlots; ++slot) {
        FreqOverlaySlot& s = FreqOverlays[static_cast<std::size_t>(slot)];
        if (!s.Enabled || s.File.empty()) continue;
        // A file of another rate or FFT size would land on the wrong frequencies. The overlay
        // window marks it at its next check; a file that cannot be read is reported by the reader.
        const OverlayFileCheck check = CheckOverlayFile(s.File);
        if (check.Readable && !check.Matches) continue;
        if (!LoadOverlaySpectrum(s.File, s.Offset, n, spectrum)) {
            s.Enabled = false;  // reported by the reader; not read again until enabled again
            continue;
        }
        OverlayCurve curve{slot + 1, s.Offset, s.Color, {}};
        Extended binsPerPixel = 1;
        curve.PixelValues = Reduced(model.Kind, model.View, spectrum, model.Geometry, binsPerPixel);
        model.Overlays.push_back(std::move(curve));
    }
}

void PrepareQualityControl(FreqPlotModel& model, FreqPlotControls& controls, int bank) {
    if (!controls.QualityControlOn || QualityControl.UpperFile.empty() || QualityControl.LowerFile.empty()) return;
    QcMasks masks;
    if (!LoadQualityControlMasks(QualityControl, masks)) {
        controls.QualityControlOn = false;
        return;
    }
    QcPicture qc;
    qc.Bins = masks.Bins;
    Extended binsPerPixel = 1;
    qc.UpperPixels = Reduced(model.Kind, model.View, masks.Upper, model.Geometry, binsPerPixel);
    qc.LowerPixels = Reduced(model.Kind, model.View, masks.Lower, model.Geometry, binsPerPixel);
    const std::span<const ComplexValue> data(DataBank[bank]);
    for (int k = qc.Bins.First; k <= qc.Bins.Last; ++k) {
        const QcBinRange one{k, k};
        const QcVerdict v = JudgeQualityControl(data, masks.Upper, masks.Lower, one);
        qc.UpperBreach.push_back(v.Upper);
        qc.LowerBreach.push_back(v.Lower);
    }
    qc.Verdict = JudgeQualityControl(data, masks.Upper, masks.Lower, qc.Bins);
    model.Qc = std::move(qc);
}

}  // namespace

FreqPlotGeometry FreqPlotGeometryOf(int panelWidth, int panelHeight) {
    FreqPlotGeometry g;
    g.PanelWidth = panelWidth;
    g.PanelHeight = panelHeight;
    g.L = GraphMarginLeft;
    g.T = GraphMarginTop;
    g.W = panelWidth - GraphMarginLeft - GraphMarginRight;
    g.H = panelHeight - GraphMarginTop - GraphMarginBottom;
    g.AxisTitleY = g.H / 2 + GraphMarginBottom;
    return g;
}

namespace {

// The displayed value of every bank element that the extremes (up to Fs/2)
// or the reduction to pixels read (the linear axis reads L + 2 columns past
// MaxFreq), computed once per refresh.
// The values fill `values` (resized, never shrunk in capacity: a refresh allocates nothing).
void DisplayValues(int kind, const Spectrum_ViewState& view, int bank, int plotLeft, int plotWidth,
                   std::vector<Extended>& values) {
    const int n = FFTLength();
    const Extended columnHz = plotWidth > 0 ? static_cast<Extended>(view.MaxFreq - view.MinFreq) / plotWidth : 0;
    const int lastRead = FreqToBin(view.MaxFreq + (plotLeft + 3) * std::max<Extended>(columnHz, 0)) + 1;
    const int last = std::min(std::max(n / 2 + 2, lastRead), DataBankElements - 1);
    values.resize(static_cast<std::size_t>(last) + 1);
    const BinDisplayKernel valueOf(kind, view, n);
    for (int k = 0; k <= last; ++k) values[static_cast<std::size_t>(k)] = valueOf(BankBin(bank, k));
}

FreqExtremes ExtremesOf(int kind, const Spectrum_ViewState& view, int bank, std::span<const Extended> values,
                        bool wholeRange) {
    FreqExtremes e;
    const int k0 = wholeRange ? FreqToBin(0) : FreqToBin(view.MinFreq);
    const int k1 = wholeRange ? FreqToBin(InputSampleRate() / 2) : FreqToBin(view.MaxFreq);
    const bool plugin = IsPluginKind(kind);
    if (!plugin) {
        const int last = std::min(k1, static_cast<int>(values.size()) - 1);
        for (int k = std::max(k0, 0); k <= last; ++k) Compare(e, values[static_cast<std::size_t>(k)], k);
    } else {
        const PlugInfo& p = PluginTable[static_cast<std::size_t>(kind)];
        e = {static_cast<Extended>(p.MaxYScale), static_cast<Extended>(p.MinYScale), k0, k1};
    }
    if (view.XAxis == XAxisOctaveBands) {
        if (plugin) {
            const PlugInfo& p = PluginTable[static_cast<std::size_t>(kind)];
            return {static_cast<Extended>(p.MaxYScale), static_cast<Extended>(p.MinYScale), 0, 0};
        }
        // The band tables keep the values of the last bank that held energy: a silent bank has no bands.
        if (BankSilent(DataBank[bank], FFTLength())) return e;
        const bool third = view.Octave == OctaveThird;
        const Extended* bands = third ? ThirdOctaveBandValues[bank] : OctaveBandValues[bank];
        for (int i = third ? 10 : 0; i <= (third ? 43 : 14); ++i)
            if (bands[i] != 0) Compare(e, bands[i], i);
    }
    return e;
}

}  // namespace

FreqExtremes FindExtremes(int kind, const Spectrum_ViewState& view, int bank, bool wholeRange) {
    std::vector<Extended> values;
    if (!IsPluginKind(kind)) DisplayValues(kind, view, bank, 0, 0, values);
    return ExtremesOf(kind, view, bank, values, wholeRange);
}

std::string FreqPlotTitle(int kind, const Spectrum_ViewState& view) {
    switch (view.YAxis) {
        case YAxisMagnitude:
            if (view.YScale == YScaleModuleLin) return "Magnitude (Linear)";
            if (view.YScale == YScalePowerLin) return "Power (Linear)";
            if (view.YScale == YScalePowerDb) return "Power (dB)";
            return {};
        case YAxisPhase: return "Phase";
        case YAxisRealPart: return "Real Part";
        case YAxisImaginaryPart: return "Imaginary Part";
        case YAxisPlugin: return IsPluginKind(kind) ? PluginTable[static_cast<std::size_t>(kind)].ItemsYAxis : "";
        default: return {};
    }
}

void RefreshFreqPlot(int kind, Spectrum_ViewState& view, FreqPlotControls& controls, FreqExtremes& extremes,
                     const FreqPlotGeometry& geometry, FreqPlotModel& model) {
    const bool reportedBefore = model.Kind == kind && !model.BankValid && model.Kind != 0;
    model = FreqPlotModel{};
    model.Kind = kind;
    model.Geometry = geometry;
    const std::optional<int> bank = KnownBankOfMeasurementKind(kind);
    if (!bank) {
        if (!reportedBefore) BankOfMeasurementKind(kind);  // its message, once
        model.View = view;
        return;
    }
    model.BankValid = true;

    const int rate = InputSampleRate();
    const FreqRange range = FitPlottedRange(view.MinFreq, view.MaxFreq, rate, FFTLength());
    view.MinFreq = range.MinFreq;
    view.MaxFreq = range.MaxFreq;
    model.View = view;
    model.Title = FreqPlotTitle(kind, view);

    static std::vector<Extended> values;  // GUI thread only; kept so that a refresh allocates nothing
    DisplayValues(kind, view, *bank, geometry.L, geometry.W, values);
    // The bands of these data, before the extremes compare them: the previous
    // data's bands would set the Y range of the first drawing after a measurement.
    RefreshBandValues(kind, *bank, view);
    if (controls.Autoscale) extremes = ExtremesOf(kind, view, *bank, values, true);
    model.Extremes = extremes;
    const bool octave = view.XAxis == XAxisOctaveBands;
    bool noBands = false;
    if (octave && IsPluginKind(kind)) {
        noBands = view.Octave == OctaveThird ? BandSum(ThirdOctaveBandValues[*bank], 10, 43) == 0
                                             : BandSum(OctaveBandValues[*bank], 0, 14) == 0;
    }
    model.NoData = (extremes.Max == extremes.Min && extremes.Max == 0) || noBands;
    if (model.NoData) return;

    YLimitInput in;
    in.YMode = view.YMode;
    in.Max = extremes.Max;
    in.Min = extremes.Min;
    in.Zoom = YZoomFactor(controls.YZoomPosition);
    in.Offset = YOffsetFactor(controls.YOffsetPosition);
    in.RoundDb = controls.RoundDb;
    in.UserScale = controls.UserScale;
    in.UserTop = UserLogTop;
    in.UserBottom = UserLogBottom;
    model.Limits = ComputeYLimits(in);

    model.PixelValues.assign(static_cast<std::size_t>(geometry.PanelWidth) + 3, 0);
    const Extended outside = BinDisplayValue(kind, ComplexValue{}, view, FFTLength(), 0);
    ReduceValuesToPixels(view, values, outside, model.PixelValues, model.BinsPerPixel, geometry.L, geometry.R());

    if (view.DrawingMode != DrawingModeDraw || octave) return;
    PrepareOverlays(model, controls);
    PrepareQualityControl(model, controls, *bank);
}

}  // namespace velquor
