// A selection in a time window: its captions and readouts, the weighting
// window's curve over it and its bracket-shaped marker.

#include <algorithm>

#include "core/dsp/WindowFunctions.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "graphs/TimeColumns.h"
#include "graphs/TimePlotBuilder.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Caption ends in an open bracket; BuildSelection appends the channel number and the closing
// bracket. The colours are member pointers, so this table stays constant while the palette comes
// from ctx.Colours at drawing time.
struct SelectionStyle {
    const char* Caption;
    std::uint32_t TimeGraphColours::*Marker;
    std::uint32_t TimeGraphColours::*Curve;
    int StartReadoutDx;  // from xs
    int EndReadoutDx;    // from xe
};

// Indexed by BuildSelection's which, so the order must match its callers; SampleValue also takes 0
// as the scope data. A's readouts lie left of its bounds and B's right of them, which keeps them
// apart where B begins just after A.
constexpr SelectionStyle Styles[3] = {
    {"Data Selection (Ch.", &TimeGraphColours::SelectionScopeMarker, &TimeGraphColours::SelectionScopeWindow, 2, -48},
    {"I.R. Selection A (Ch.", &TimeGraphColours::SelectionAMarker, &TimeGraphColours::SelectionAWindow, -48, -48},
    {"I.R. Selection B (Ch.", &TimeGraphColours::SelectionBMarker, &TimeGraphColours::SelectionBWindow, 2, 2},
};

// The value of sample s of a selection: its own element, also past the data (a bound widened
// there by the mouse or left from a longer input), 0 past the arrays.
Extended SampleValue(int which, const TimeSelection& sel, const TimeFormat& f, int s) {
    const bool stereo = f.Channels == 2;
    // Stereo scope data are interleaved: sample 100 is element 200 for channel 0 and element 201
    // for channel 1. The impulse responses have one array per channel instead.
    if (which == 0) return stereo ? ElementOrZero(ScopeData, 2LL * s + (sel.Channel == 1 ? 1 : 0))
                                  : ElementOrZero(ScopeData, s);
    return ElementOrZero(stereo && sel.Channel == 1 ? ImpulseResponse2 : ImpulseResponse1, s);
}

// Stacks three lines, 8 pixels apart, above the plot's bottom margin. Time is the sample number
// over the rate: sample 480 at 48000 Hz reads 10.000 ms.
void Readouts(TimePlotContext& ctx, int x, int sample, Extended value, const CanvasFont& font) {
    const TimePlotModel& m = ctx.Model;
    const int base = m.Height - ctx.MB;
    ctx.Text(x, base - 27,
             "t=" + FloatToStrF(static_cast<Extended>(sample) / m.Format.SampleRate * 1000, FloatFormat::Fixed, 7, 3) +
                 " ms",
             font);
    ctx.Text(x, base - 19, "X=" + IntToStr(sample), font);
    ctx.Text(x, base - 11, "Y=" + FloatToStrF(value, FloatFormat::Fixed, 7, 6), font);
}

// Expects the true pixel bounds, even outside the plot, because the window's shape depends on the
// full width xe - xs.
void WindowCurve(TimePlotContext& ctx, const TimeSelection& sel, int xs, int xe, std::uint32_t colour) {
    const TimePlotModel& m = ctx.Model;
    const TimeView& v = m.View;
    const int ML = ctx.ML, W = m.W, Z0 = m.ZeroY;
    // Pixel height of weight 1: half the plot height, scaled like the trace. With H = 400 and
    // YZoom = 65536 it is 200 * 32768 / 65536 = 100.
    const Extended a = static_cast<Extended>(Round(static_cast<Extended>(m.H / 2) * 32768 / ctx.Controls.YZoom));
    PlotPath path;
    path.Pen.Color = colour;
    // A start inside the plot begins on the zero line. When it is scrolled off to the left, the
    // curve enters at the plot's edge with the weight it has there, measured in pixels rather than
    // samples.
    if (ML < xs + 1) path.Steps.push_back({{xs + 1, Z0}, false, colour});
    else
        path.Steps.push_back(
            {{ML, Z0 - static_cast<int>(Round(WindowWeight(ML - xs, xe - xs, CurrentWindowName) * a))}, false, colour});
    // Samples outside the plot are skipped, so only those near the view are visited.
    const int first = std::max(sel.Start + 1, v.PixelToSample(ML) - 2);
    const int last = std::min(sel.End - 1, v.PixelToSample(ML + W) + 2);
    for (int i = first; i <= last; ++i) {
        const int x = v.SampleToPixel(i);
        if (x <= ML || x >= ML + W) continue;
        const int y = Z0 - static_cast<int>(Round(WindowWeight(i - sel.Start, sel.End - sel.Start, CurrentWindowName) * a));
        // A point above the plot becomes a move along the top edge, so no line is drawn until the
        // curve is back in range.
        if (y < m.Top) path.Steps.push_back({{x, m.Top}, false, colour});
        else path.Steps.push_back({{x, y}, true, colour});
    }
    if (ML < xe - 1 && xe - 1 < ML + W) path.Steps.push_back({{xe - 1, Z0}, true, colour});
    ctx.Model.Items.emplace_back(std::move(path));
}

// Draws down the start side, along the bottom and up the end side. A side outside the plot is left
// out and the bottom line then runs to the plot's edge; a start beyond the right edge draws
// nothing.
void Marker(TimePlotContext& ctx, int xs, int xe, std::uint32_t colour) {
    const int ML = ctx.ML, W = ctx.Model.W, Top = ctx.Model.Top, bottom = Top + ctx.Model.H;
    const auto inside = [&](int x) { return ML < x && x < ML + W; };
    PlotPath path;
    path.Pen.Color = colour;
    path.Steps.push_back({{xs, Top}, false, colour});
    if (inside(xs)) path.Steps.push_back({{xs, bottom}, true, colour});
    else path.Steps.push_back({{ML, bottom}, false, colour});
    if (inside(xe)) path.Steps.push_back({{xe, bottom}, true, colour});
    else if (xs < ML + W) path.Steps.push_back({{ML + W, bottom}, true, colour});
    if (inside(xe)) path.Steps.push_back({{xe, Top}, true, colour});
    ctx.Model.Items.emplace_back(std::move(path));
}

}  // namespace

void BuildSelection(TimePlotContext& ctx, const TimeSelection& sel, int which) {
    const TimePlotModel& m = ctx.Model;
    const TimeView& v = m.View;
    const int length = sel.End - sel.Start;
    // With length added, the tests mean End before the view or Start after it. For length 100 and
    // a view of 1000 to 2000, a selection is skipped when Start < 900 or End > 2100.
    if (!sel.Exists || sel.Start < v.ViewFirst() - length || sel.End > v.ViewLast() + length) return;
    const SelectionStyle& style = Styles[which];
    const std::uint32_t marker = ctx.Colours.*style.Marker;
    const int ML = ctx.ML, W = m.W;
    const int xs = v.SampleToPixel(sel.Start), xe = v.SampleToPixel(sel.End);
    const CanvasFont font = ctx.Font("Small Fonts", m.SmallFontSize, marker);
    if (ML < xs + 2 && xs + 2 < ML + W) {
        ctx.Text(xs + 2, m.Top + 1, std::string(style.Caption) + IntToStr(sel.Channel + 1) + ")", font);
        ctx.Text(xs + 2, m.Top + 9, "Win. " + CurrentWindowName, font);
        // Both end samples count, hence length + 1: samples 100 to 199 give D=100 and, at 48000
        // Hz, Dt=2.083 ms.
        ctx.Text(xs + 2, m.Top + 17,
                 "D=" + IntToStr(length + 1) + " pt.  Dt=" +
                     FloatToStrF(static_cast<Extended>(length + 1) / m.Format.SampleRate * 1000, FloatFormat::Fixed, 4,
                                 3) +
                     " ms",
                 font);
        Readouts(ctx, xs + style.StartReadoutDx, sel.Start, SampleValue(which, sel, m.Format, sel.Start), font);
    }
    // Tested apart from the start, so the end's readout remains when the start is scrolled out of
    // view.
    if (xe < ML + W) Readouts(ctx, xe + style.EndReadoutDx, sel.End, SampleValue(which, sel, m.Format, sel.End), font);
    // Off-plot bounds are put one pixel outside the plot, where Marker's inside test fails and the
    // side is omitted.
    const int xs2 = xs < ML ? ML - 1 : xs;
    const int xe2 = xe > ML + W ? ML + W + 1 : xe;
    // When zoomed far out both bounds can share a column; the test keeps a zero width from
    // reaching WindowWeight. The marker is added afterwards and so lies over the curve.
    if (xs < xe && ShowWeighWind) WindowCurve(ctx, sel, xs, xe, ctx.Colours.*style.Curve);
    Marker(ctx, xs2, xe2, marker);
}

}  // namespace velquor
