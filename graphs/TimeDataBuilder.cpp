// BuildTimePlot: the view and scale of a time window, then its traces,
// overlays, selections and information box.

#include <algorithm>
#include <cmath>

#include "core/engine/MeasurementState.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/SignalBuffer.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/TimeColumns.h"
#include "graphs/TimePlotBuilder.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

std::string Fixed(Extended v, int precision, int digits) {
    return FloatToStrF(v, FloatFormat::Fixed, precision, digits);
}

Extended WindowPeak(int kind) {
    return kind == 0 ? LargerMagnitude(ScopePeakLeft, ScopePeakRight) : LargerMagnitude(IrPeak1, IrPeak2);
}

// Multiplied by the reference peak this gives YScale. With H 400 and yZoom 32768 the factor is
// 163.84, and ValueY then puts a sample equal to the reference 200 pixels from the zero line, at
// the plot edge. A plot without height gets 1 instead of a division by zero.
Extended YScaleFactor(const TimePlotModel& m, int yZoom) {
    return m.H < 1 ? 1 : static_cast<Extended>(2) * yZoom / m.H;
}

void YLabels(TimePlotContext& ctx, int size, int precision) {
    const TimePlotModel& m = ctx.Model;
    const CanvasFont font = ctx.Font("Small Fonts", size, ctx.Colours.LabelsScale);
    // The value at the plot edge, H / 2 pixels at 32768 / YScale pixels per unit: H 400 and YScale
    // 163.84 give 1. The signs are added as text, which needs a YScale that is not negative.
    const std::string value = Fixed(m.H * m.YScale / 65536, precision, 3);
    ctx.Text(4, m.Top - 7, "+" + value, font);
    ctx.Text(24, m.ZeroY - 4, "0", font);
    ctx.Text(4, m.Top + m.H - 7, "-" + value, font);
}

void Title(TimePlotContext& ctx, const char* text, int dx) {
    const CanvasFont font = ctx.Font("Times New Roman", GraphTitleFontSize, ctx.Colours.Title, true);
    ctx.Text(ctx.ML + ctx.Model.W / 2 - dx * GraphPrintScale, 0, text, font, false);
}

void DataEnd(TimePlotContext& ctx) {
    const TimePlotModel& m = ctx.Model;
    const int last = m.Format.DataLength() - 1;
    const int x = m.View.SampleToPixel(last);
    if (last <= ctx.ML || x > ctx.ML + m.W) return;
    const std::uint32_t colour = ctx.Colours.SelectionAWindow;
    ctx.Line(x, ctx.MB - 4, x, ctx.MB - 4 + m.H, colour, PenStyle::Solid, PenMode::Xor);
    ctx.Text(x + 2, ctx.MB - 3, "Data End", ctx.Font("Small Fonts", m.SmallFontSize, colour));
}

void GeneratorOverlay(TimePlotContext& ctx) {
    TimePlotModel& m = ctx.Model;
    const std::uint32_t colour = ctx.Colours.SignalGenerator;
    const std::vector<Extended> columns =
        GeneratorColumns(SignalBuffer.data(), static_cast<int>(SignalBuffer.size()), PcmOutChannels, PcmOutBits,
                         m.Format.DataLength(), m.View);
    // The overlay has its own scale, independent of YScale: H 400 and MLSLevel 50 give an
    // amplitude of 200, so a sample of 16384 lies 100 pixels above the zero line. Larger offsets
    // are cut at the plot edges.
    const Extended amplitude = static_cast<Extended>(m.H) * MLSLevel / 100;
    PlotPath path;
    path.Pen.Color = colour;
    for (std::size_t v = 0; v < columns.size(); ++v) {
        const int y = std::clamp(m.ZeroY - static_cast<int>(Round(columns[v] * amplitude / 32768)), m.Top, m.Top + m.H);
        path.Steps.push_back({{ctx.ML + static_cast<int>(v), y}, v > 0, colour});
    }
    m.Items.emplace_back(std::move(path));
}

void ScopeTraces(TimePlotContext& ctx) {
    TimePlotModel& m = ctx.Model;
    const TimeWindowControls& c = ctx.Controls;
    const int length = m.Format.DataLength();
    // Scrolling past the data end would otherwise index beyond the samples; the start falls back
    // to the last one.
    const int first = std::clamp(m.View.ViewFirst(), 0, std::max(0, length - 1));
    // The path starts at the view's first sample and then runs through the columns from 0, so two
    // steps share the left edge: that sample and the peak of column 0.
    const auto trace = [&](const std::vector<Extended>& values, Extended start, std::uint32_t colour) {
        PlotPath path;
        path.Steps.push_back({{ctx.ML, ctx.ValueY(start, m.YScale)}, false, colour});
        ctx.Trace(path, values, 0, m.YScale, colour);
        m.Items.emplace_back(std::move(path));
    };
    if (m.Format.Channels == 1) {
        if (c.ShowLeft)
            trace(ColumnPeaks(ScopeData.data(), 1, 0, length, m.View, 0, m.W), ScopeData[static_cast<std::size_t>(first)],
                  ctx.Colours.DataL);
        return;
    }
    std::vector<Extended> left, right;
    // Two visible channels are reduced in one pass; a single one is picked out by its offset, 0
    // for left and 1 for right. A hidden channel leaves its list empty and unused.
    if (c.ShowLeft && c.ShowRight) StereoColumnPeaks(ScopeData.data(), length, m.View, 0, m.W, left, right);
    else if (c.ShowLeft) left = ColumnPeaks(ScopeData.data(), 2, 0, length, m.View, 0, m.W);
    else if (c.ShowRight) right = ColumnPeaks(ScopeData.data(), 2, 1, length, m.View, 0, m.W);
    if (c.ShowLeft) trace(left, ScopeData[2 * static_cast<std::size_t>(first)], ctx.Colours.DataL);
    if (c.ShowRight) trace(right, ScopeData[2 * static_cast<std::size_t>(first) + 1], ctx.Colours.DataR);
}

// An impulse-response trace: its start point from the samples of column 0, then columns 1..W.
// Column 0 holds the first samples, among them a latency-calibrated loop-back's peak (sample 1).
void ImpulseTrace(TimePlotContext& ctx, const Extended* data, int length, Extended yScale, std::uint32_t colour) {
    TimePlotModel& m = ctx.Model;
    const TimeView& v = m.View;
    const int last = std::max(0, length - 1);
    const ColumnSamples column0 = SamplesOfColumn(v, 0);
    // Column 0 can lie past the data after scrolling: with length 1000 and samples 1200..1203, a
    // and b both become 999. The start point is then the last sample, and ColumnPeaks adds no
    // further steps.
    const int a = std::clamp(column0.First, 0, last);
    const int b = std::clamp(column0.Last, a, last);
    PlotPath path;
    path.Steps.push_back({{ctx.ML, ctx.ValueY(LargestMagnitude(data, 1, a, b), yScale)}, false, colour});
    ctx.Trace(path, ColumnPeaks(data, 1, 0, length, v, 1, m.W), 1, yScale, colour);
    m.Items.emplace_back(std::move(path));
}

// Draws the reference response on the measurement's scale so that the two compare. Only when the
// measurement has no scale reference and auto scale is on does a non-zero reference peak set its
// own scale.
void FreeFieldOverlay(TimePlotContext& ctx, const TimeWindowScale& scale) {
    TimePlotModel& m = ctx.Model;
    Extended yScale = m.YScale;
    if (scale.ScaleReference == 0 && FreeFieldIr.PeakValue != 0 && ctx.Controls.YAutoScale)
        yScale = YScaleFactor(m, ctx.Controls.YZoom) * FreeFieldIr.PeakValue;
    if (yScale == 0) yScale = 1;
    const int length = std::min(m.Format.DataLength(), FreeFieldIrElements);
    // ImpulseTrace appends its path last, which is why Items.back() below is that path. Nothing
    // may be appended in between.
    ImpulseTrace(ctx, FreeFieldIrData.data(), length, yScale, ctx.Colours.FreeFieldNoDataSelected);
    // Columns whose last sample lies in the reference's selection take the "selected" colour.
    auto& path = std::get<PlotPath>(m.Items.back());
    // Step i belongs to column i because step 0 is the start point and ImpulseTrace continues with
    // column 1. The start point keeps the unselected colour.
    for (std::size_t i = 1; i < path.Steps.size(); ++i) {
        const int last = SamplesOfColumn(m.View, static_cast<int>(i)).Last;
        if (last >= FreeFieldIr.SelStart && last <= FreeFieldIr.SelEnd)
            path.Steps[i].Colour = ctx.Colours.FreeFieldDataSelected;
    }
}

void InfoBox(TimePlotContext& ctx) {
    const TimePlotModel& m = ctx.Model;
    const TimeWindowControls& c = ctx.Controls;
    // Held as Extended so that the divisions below keep fractions: index 480 at 48000 Hz is 10 ms.
    const Extended fs = m.Format.SampleRate;
    const std::string peakTime = Fixed(IrPeakIndex1 / fs * 1000, 7, 3) + " ms,  Y=" + Fixed(IrPeak1, 7, 1);
    // The X zoom reads x1 at XZoom 50, one sample per pixel, and x2 at XZoom 25; the Y zoom reads
    // x1 at YZoom 32768.
    const std::string lines[6] = {
        "Zoom X axis: x" + Fixed(50.0L / c.XZoom, 3, 2) + "    Y axis: x" + Fixed(32768.0L / c.YZoom, 3, 2),
        m.Format.Channels == 2 ? "I.R. Peaks t=" + peakTime + " (L)" + AmpliCalibration.LabelLin
                               : "I.R. Peak: t=" + peakTime + " " + AmpliCalibration.LabelLin,
        AverageRepeat ? "Mode: Average - " + IntToStr(AveragesDone) + " Cycles" : "Mode: Single Cycle",
        SignalTypeText(MLSType),
        "Fs: " + IntToStr(m.Format.SampleRate) + " Hz - Dt: " + Fixed(1000 / fs, 7, 3) + " ms",
        "Filename: " + c.Caption,
    };
    BuildInfoBox(ctx, ctx.ML + m.W - 176, m.Top + 4, 170, lines, c.InfoMode);
}

}  // namespace

int TimeDataLengthNow() { return CurrentTimeFormat().DataLength(); }

// Fills geometry and format first, then the view, then YScale, because the helpers read them from
// the model through ctx. Items are appended from back to front: the grid with its background,
// labels, selections, then traces. scale carries the peak reference from one refresh to the next.
TimePlotModel BuildTimePlot(const TimeWindowControls& c, TimeWindowScale& scale, int width, int height) {
    TimePlotModel m;
    TimePlotContext ctx{c, m, TimeGraphPalette, GraphMarginLeft, GraphMarginRight, GraphMarginTop, GraphMarginBottom};
    m.Width = width;
    m.Height = height;
    m.W = width - ctx.ML - ctx.MR;
    m.H = height - ctx.MT - ctx.MB;
    m.Top = ctx.MT;
    m.ZeroY = m.H / 2 + ctx.MT;
    m.Format = CurrentTimeFormat();
    m.SmallFontSize = GraphSmallFontSize;

    const Extended peak = WindowPeak(c.Kind);
    // Without auto scale the held reference stays, so traces keep their scale while the peak
    // changes.
    if (c.YAutoScale) scale.PeakReference = peak;
    scale.ScaleReference = scale.PeakReference;
    // ScaleReference was copied before this line, so with auto scale off and nothing held, this
    // plot still has reference 0 and falls back to a fixed YScale below.
    if (scale.ScaleReference == 0) scale.PeakReference = peak;  // serves from the next refresh on

    m.View = c.IntervalMode ? IntervalView(c.FromMs, c.ToMs, m.Format.SampleRate, ctx.ML, m.W)
                            : SliderView(c.XZoom, c.SliderPosition, m.Format, ctx.ML, m.W);
    m.XZoomMax = XZoomMaxOf(m.Format, m.W);

    BuildTimeGrid(ctx);
    DataEnd(ctx);
    // A negative reference would turn the traces upside down; the absolute value keeps positive
    // samples above the zero line.
    m.YScale = std::fabs(YScaleFactor(m, c.YZoom) * scale.ScaleReference);
    if (c.Kind == 0) {
        m.ValuesScaleMax = peak == 0 ? 1 : peak;
        // With no reference, one unit takes one pixel, and ValueY is kept from dividing by zero.
        if (m.YScale == 0) m.YScale = 32768;
        YLabels(ctx, GraphYLabelFontSize, 6);
        Title(ctx, "Scope", 18);
        if (c.GeneratorOverlay) GeneratorOverlay(ctx);
        BuildSelection(ctx, ScopeSelection, 0);
        ScopeTraces(ctx);
        return m;
    }
    const int peakIndex = IrPeakIndex1;
    m.LocatePeakEnabled = peakIndex < m.View.PixelToSample(ctx.ML) || peakIndex > m.View.PixelToSample(ctx.ML + m.W);
    m.ValuesScaleMax = NormalizeCIR ? NCIRValue / 100.0L : peak;
    if (m.ValuesScaleMax == 0) m.ValuesScaleMax = 1;
    if (m.YScale == 0) m.YScale = 1;
    YLabels(ctx, GraphYTitleFontSize, 4);
    Title(ctx, "Impulse Response", 50);
    BuildSelection(ctx, IrSelectionA, 1);
    BuildSelection(ctx, IrSelectionB, 2);
    const int length = m.Format.DataLength();
    if (c.ShowLeft) {
        ImpulseTrace(ctx, ImpulseResponse1.data(), length, m.YScale, ctx.Colours.DataL);
        // Columns are mapped by sample index, so a reference taken at another rate would appear at
        // wrong times.
        if (c.FreeFieldOverlay && FreeFieldIr.Loaded && FreeFieldIr.SampleRate == m.Format.SampleRate)
            FreeFieldOverlay(ctx, scale);
        if (c.InfoMode > 0) InfoBox(ctx);
    }
    if (m.Format.Channels == 2 && c.ShowRight)
        ImpulseTrace(ctx, ImpulseResponse2.data(), length, m.YScale, ctx.Colours.DataR);
    return m;
}

}  // namespace velquor
