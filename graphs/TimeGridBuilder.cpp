// The grid, time axis, titles and information box of a time window.

#include <algorithm>
#include <cmath>

#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"
#include "graphs/TimePlotBuilder.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {
constexpr std::uint32_t Fuchsia = 0xFF00FF;
}

CanvasFont TimePlotContext::Font(const char* name, int size, std::uint32_t colour, bool italic) const {
    CanvasFont f;
    f.Name = name;
    f.Size = size;
    f.Color = colour;
    f.Italic = italic;
    return f;
}

// Opaque text brings a background fill that hides the lines behind it; otherwise the clear brush
// lets them show through.
void TimePlotContext::Text(int x, int y, const std::string& text, const CanvasFont& font, bool opaque) {
    PlotText t;
    t.X = x;
    t.Y = y;
    t.Text = text;
    t.Font = font;
    t.Brush = opaque ? CanvasBrush{Colours.Background, BrushStyle::Solid} : CanvasBrush{0, BrushStyle::Clear};
    Model.Items.emplace_back(std::move(t));
}

void TimePlotContext::Line(int x1, int y1, int x2, int y2, std::uint32_t colour, PenStyle style, PenMode mode) {
    PlotPath p;
    p.Pen.Color = colour;
    p.Pen.Style = style;
    p.Pen.Mode = mode;
    p.Steps = {{{x1, y1}, false, colour}, {{x2, y2}, true, colour}};
    Model.Items.emplace_back(std::move(p));
}

int TimePlotContext::ValueY(Extended value, Extended yScale) const {
    // A sample far beyond a held scale must clip at its edge: an offset past the int range wraps.
    const Extended offset = std::clamp<Extended>(value * 32768 / yScale, -1e9L, 1e9L);
    // Positive values go up, towards smaller y. With yScale 163.84 a value of 0.5 gives 16384 /
    // 163.84 = 100 pixels above ZeroY. yScale must not be 0.
    const int y = Model.ZeroY - static_cast<int>(Round(offset));
    return std::clamp(y, Model.Top, Model.Top + Model.H);
}

// Appends joined steps only, so the path must already hold its start point. Element i goes to
// pixel ML + firstColumn + i, so firstColumn has to be the column from which the list was built.
void TimePlotContext::Trace(PlotPath& path, const std::vector<Extended>& values, int firstColumn, Extended yScale,
                            std::uint32_t colour) const {
    path.Pen.Color = colour;
    path.Steps.reserve(path.Steps.size() + values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        path.Steps.push_back({{ML + firstColumn + static_cast<int>(i), ValueY(values[i], yScale)}, true, colour});
}

void BuildTimeGrid(TimePlotContext& ctx) {
    const TimePlotModel& m = ctx.Model;
    const TimeGraphColours& c = ctx.Colours;
    const int ML = ctx.ML, W = m.W, H = m.H, Top = m.Top;
    // The background covers the full window and has to be the first item, or it would hide what
    // was added before.
    PlotRect bg;
    bg.X2 = m.Width;
    bg.Y2 = m.Height;
    bg.Pen.Color = c.Background;
    bg.Brush.Color = c.Background;
    ctx.Model.Items.emplace_back(bg);
    ctx.Line(ML, m.ZeroY, ML + W, m.ZeroY, c.Info, PenStyle::Dot);
    for (int y : {Top + H, Top + H / 4, m.Height - ctx.MB - H / 4, Top}) ctx.Line(ML, y, ML + W, y, c.Grid);

    const TimeFormat& f = m.Format;
    // Rounded log2 of the number of sample frames: 262144 bytes of 16-bit stereo are 65536 frames,
    // order 16. CurrentTimeFormat keeps Bits at 8 or more, so the integer division does not bring
    // the frame size down to 0.
    const int measuredOrder = static_cast<int>(
        Round(std::log2(static_cast<Extended>(f.BytesInBuffer) / ((f.Bits * f.Channels) / 8))));
    const CanvasFont warning = ctx.Font("Small Fonts", m.SmallFontSize, Fuchsia);
    // The two warnings share one place, and their MLSType conditions exclude each other.
    if (MLSType < 20 && measuredOrder != SignalOrderOfType(MLSType))
        ctx.Text(2, 1, "Different MLS length and INPUT length!", warning);
    if (ctx.Controls.Kind == 1 && MLSType >= 20)
        ctx.Text(2, 1, "Inpulse Response can be measured only using MLS signal!", warning);

    const TimeView& v = m.View;
    const int step = TimeTickStep(v, GraphPrintScale);
    const CanvasFont labels = ctx.Font("Small Fonts", GraphXLabelFontSize, c.LabelsScale);
    // Ticks lie at multiples of step counted from sample 0, so they move with the data when
    // scrolling. Rounding can pick a tick just outside: a left edge at sample 240 with step 200
    // gives k0 = 1, sample 200, which the loop skips.
    const int k0 = static_cast<int>(Round(static_cast<Extended>(v.PixelToSample(ML)) / step));
    const int k1 = static_cast<int>(Round(static_cast<Extended>(v.PixelToSample(ML + W)) / step));
    for (int k = k0; k <= k1; ++k) {
        const int x = v.SampleToPixel(step * k);
        if (x < ML || x > ML + W) continue;
        ctx.Line(x, Top, x, Top + H, c.Grid);
        // The time is taken back from the rounded pixel, so the label fits the line as drawn and
        // may differ slightly from step * k.
        const Extended ms = static_cast<Extended>(v.PixelToSample(x)) / f.SampleRate * 1000;
        ctx.Text(x - 4, Top + H + 2, FloatToStrF(ms, FloatFormat::Fixed, 7, 1), labels);
    }
    ctx.Text(ML + W / 2 - 24, m.Height - static_cast<int>(Round(GraphXTitleFontSize * 1.8L)), "Time (ms)", labels);
    PlotText unit;
    unit.X = ML - 35;
    unit.Y = m.ZeroY + 25;
    unit.Text = AmpliCalibration.LabelLin;
    unit.Font = ctx.Font("Arial", GraphYTitleFontSize, c.LabelsScale);
    unit.Escapement = 900;
    ctx.Model.Items.emplace_back(unit);
    ctx.Line(ML, Top, ML, Top + H, c.Grid);
    ctx.Line(ML + W, Top, ML + W, Top + H, c.Grid);
    if (LLog) ctx.Model.Items.emplace_back(PlotLogo{m.Width - 14 * GraphPrintScale - 4, 2, m.Width - 4,
                                                   15 * GraphPrintScale + 2});
}

void BuildInfoBox(TimePlotContext& ctx, int x, int y, int width, const std::string (&lines)[6], int mode) {
    // Rows are 10 pixels apart from y + 1: the last of six starts at y + 51 in a box of 62, the
    // last of three at y + 21 in one of 32.
    const int height = mode == 2 ? 62 : 32;
    PlotRect r;
    r.X1 = x;
    r.Y1 = y;
    r.X2 = x + width;
    r.Y2 = y + height;
    r.Pen.Color = ctx.Colours.Info;
    r.Brush.Color = ctx.Colours.Background;
    ctx.Model.Items.emplace_back(r);
    const CanvasFont font = ctx.Font("Small Fonts", ctx.Model.SmallFontSize, ctx.Colours.Info);
    const int count = mode == 2 ? 6 : 3;
    for (int i = 0; i < count; ++i) ctx.Text(x + 1, y + 1 + 10 * i, lines[i], font);
}

}  // namespace velquor
