#include <string>

#include <QImage>

#include "core/scales/AxisMapping.h"
#include "core/scales/GraphGeometry.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqPlotRenderer.h"
#include "graphs/TimePlotRenderer.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

struct GridPainter {
    Canvas& canvas;
    const FreqPlotModel& model;
    const FreqGraphColours& colours;

    const FreqPlotGeometry& g() const { return model.Geometry; }
    bool Linear() const { return model.View.XAxis == XAxisLinear; }
    bool Inside(int x) const { return Linear() ? (x > g().L && x < g().R()) : (x >= g().L && x <= g().R()); }

    void VerticalLine(int x) {
        canvas.Pen = {colours.Grid, 1, PenStyle::Solid, PenMode::Copy};
        canvas.MoveTo(x, g().T);
        canvas.LineTo(x, g().B());
    }
    void Label(int x, const std::string& text) {
        canvas.Font = {"Small Fonts", GraphXLabelFontSize, colours.LabelsScale};
        canvas.Brush = {colours.Background, BrushStyle::Solid};
        canvas.TextOut(x, g().B() + 2, text);
    }
    // A grid line at f, labelled at x + dx when asked; both only inside.
    void Marker(Extended f, const std::string& label, int dx) {
        const int x = FreqAxisX(model.View, g(), f);
        if (!Inside(x)) return;
        VerticalLine(x);
        if (!label.empty()) Label(x + dx, label);
    }

    void LinearAxis() {
        for (int i = 1; i <= 9; ++i) Marker(5000.0L * i, std::to_string(5000 * i), -10);
    }

    void LogarithmicAxis() {
        auto extra = [&](bool on, std::initializer_list<int> freqs) {
            if (!on) return;
            for (int f : freqs) {
                const int x = FreqAxisX(model.View, g(), f);
                if (x >= g().L && x <= g().R()) VerticalLine(x);
                Label(x - 6, std::to_string(f));  // labelled even outside the plot
            }
        };
        extra(ShowExtraMarkers1, {11, 12, 13, 14, 15, 16, 17, 18, 19});
        extra(ShowExtraMarkers2, {60, 70, 80, 90});
        extra(ShowExtraMarkers3, {120, 140, 160, 180});
        extra(ShowExtraMarkers4, {600, 700, 800, 900});
        for (int f = 10; f <= 50; f += 10) Marker(f, std::to_string(f), -4);
        for (int f = 100; f <= 900; f += 100) {
            const bool labelled = f <= 400 || f == 600 || f == 800;
            Marker(f, labelled ? std::to_string(f) : "", -6);
        }
        for (int k = 1; k <= 10; ++k) {
            const bool labelled = k <= 4 || k == 6 || k == 8 || k == 10;
            Marker(1000.0L * k, labelled ? std::to_string(k) + "k" : "", k <= 4 ? -4 : -6);
        }
        Marker(20000, "20k", -4);
        Marker(40000, "40k", -4);
    }

    void OctaveAxis() {
        const bool third = model.View.Octave == OctaveThird;
        const int first = third ? 10 : 0;
        const int last = third ? 43 : 14;
        for (int i = first; i <= last; ++i) {
            const Extended* centres = third ? ThirdOctaveBandCentres : OctaveBandCentres;
            const Extended factor = third ? ThirdOctaveHalfBandFactor : OctaveHalfBandFactor;
            const int xl = FreqAxisX(model.View, g(), centres[i] / factor);
            const int xr = FreqAxisX(model.View, g(), centres[i + 1] / factor);
            const int d = xr - xl;
            const int xm = xl + d / 2 - 6;
            if (xm < g().L || xm > g().R()) continue;
            const bool even = i % 2 == 0;
            if (!third || (d > 12 && even) || (d > 24 && !even))
                Label(xm - 2, third ? ThirdOctaveBandLabels[i] : OctaveBandLabels[i]);
        }
    }

    std::string UnitLabel() const {
        const AmpliCalibrationInfo& c = AmpliCalibration;
        const ViewState& v = model.View;
        if (v.YAxis == YAxisRealPart || v.YAxis == YAxisImaginaryPart) return TransFuncMeas ? c.LabelLinTF : c.LabelLin;
        switch (v.YScale) {
            case YScaleModuleLin: return TransFuncMeas ? c.LabelLinTF : c.LabelLin;
            case YScalePowerLin: return TransFuncMeas ? c.LabelLinSquTF : c.LabelLinSqu;
            case YScalePowerDb: return TransFuncMeas ? c.LabelLogTF : c.LabelLog;
            default: return {};
        }
    }
    using ViewState = Spectrum_ViewState;

    void Titles() {
        canvas.Font = {"Small Fonts", GraphXTitleFontSize, colours.LabelsScale};
        canvas.Brush = {colours.Background, BrushStyle::Solid};
        canvas.TextOut(g().L + g().W / 2 - 24, g().PanelHeight - static_cast<int>(Round(GraphXTitleFontSize * 1.8L)),
                       "Frequency (Hz)");
        if (IsPluginKind(model.Kind)) return;
        canvas.Font = {"Arial", GraphYTitleFontSize, colours.LabelsScale};
        if (model.View.YAxis == YAxisPhase)
            TextOutRotated(canvas, g().L - 40, g().AxisTitleY + 15, 900, "degrees");
        else
            TextOutRotated(canvas, 2, g().AxisTitleY + 25, 900, UnitLabel());
    }
};

}  // namespace

int FreqAxisX(const Spectrum_ViewState& view, const FreqPlotGeometry& g, Extended f) {
    if (view.XAxis == XAxisLinear) return LinAxisPos(g.W, view.MinFreq, view.MaxFreq, f);
    return LogAxisPos(g.W, view.MinFreq, view.MaxFreq, f);
}

void DrawFreqGrid(Canvas& canvas, const FreqPlotModel& model, const FreqGraphColours& colours) {
    GridPainter p{canvas, model, colours};
    const FreqPlotGeometry& g = model.Geometry;
    canvas.Pen = {colours.Background, 1, PenStyle::Solid, PenMode::Copy};
    canvas.Brush = {colours.Background, BrushStyle::Solid};
    canvas.Rectangle(0, 0, g.PanelWidth, g.PanelHeight);

    canvas.Pen = {colours.Grid, 1, PenStyle::Solid, PenMode::Copy};
    for (int i = 1; i <= 9; ++i) {
        const int y = static_cast<int>(Round(static_cast<Extended>(i) * g.H / 10 + g.T));
        canvas.MoveTo(g.L, y);
        canvas.LineTo(g.R(), y);
    }
    switch (model.View.XAxis) {
        case XAxisLinear: p.LinearAxis(); break;
        case XAxisLogarithmic: p.LogarithmicAxis(); break;
        case XAxisOctaveBands: p.OctaveAxis(); break;
        default: break;
    }
    canvas.Pen = {colours.Grid, 1, PenStyle::Solid, PenMode::Copy};
    canvas.MoveTo(g.L, g.T);
    canvas.LineTo(g.L, g.B());
    canvas.LineTo(g.R(), g.B());
    canvas.LineTo(g.R(), g.T);
    canvas.LineTo(g.L, g.T);
    p.Titles();
    canvas.Font = {"Small Fonts", GraphSmallFontSize, colours.Grid};
    if (LLog) {
        const QImage& logo = TimeLogoImage();  // one logo for both graph windows
        const int s = GraphPrintScale;
        canvas.StretchDraw(g.PanelWidth - logo.width() * s - 4, 2, g.PanelWidth - 4, logo.height() * s + 2, logo);
    }
}

}  // namespace velquor
