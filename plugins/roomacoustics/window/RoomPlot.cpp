#include "plugins/roomacoustics/window/RoomPlot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/NumberFormat.h"
#include "plugins/common/ShownNumbers.h"
#include "plugins/roomacoustics/RoomCurves.h"

namespace velquor {

namespace {

constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Grey = 0x808080, Silver = 0xC0C0C0;
constexpr std::uint32_t Yellow = 0x00FFFF, Lime = 0x00FF00, Red = 0x0000FF, Fuchsia = 0xFF00FF;

struct KindStyle {
    const char* Title;
    int TitleOffset;
    bool Linear;
};
constexpr std::array<KindStyle, 5> Kinds{{{"Time Data", 34, true},
                                          {"Log Squared (dB)", 45, false},
                                          {"Schroeder Plot (dB)", 53, false},
                                          {"Step Response", 40, true},
                                          {"Cumulative Energy (dB)", 53, false}}};

const KindStyle& StyleOf(int kind) { return Kinds[std::size_t(std::clamp(kind, 0, 4))]; }

// Rows and columns of the plot for one picture.
class Mapping {
public:
    Mapping(const RoomPlotPicture& p, const PlotRect& r)
        : p_(p), r_(r), w_(PlotWindowOf(p.MinTimeMs, p.MaxTimeMs, p.SampleRate, p.DataLength)) {}

    bool HasColumns() const { return w_.MaxIdx != w_.MinIdx; }
    int MinIdx() const { return w_.MinIdx; }
    int IndexAt(int x) const {
        return w_.MinIdx + int(Round(Extended(x - r_.Left - 1) / (r_.Right - r_.Left) * (w_.MaxIdx - w_.MinIdx)));
    }
    int XOf(int i) const {
        return int(Round(Extended(i - w_.MinIdx) / (w_.MaxIdx - w_.MinIdx) * (r_.Right - r_.Left) + r_.Left));
    }
    bool Inside(int i) const { return i >= w_.MinIdx && i <= w_.MaxIdx; }
    // False when the scale cannot map (a full scale or range of 0).
    bool RowOf(Extended v, int& row) const {
        const int h = r_.Bottom - r_.Top - 1;
        if (StyleOf(p_.Kind).Linear) {
            if (p_.LinearFullScale == 0) return false;
            const Extended y = std::clamp<Extended>(v / p_.LinearFullScale * h / 2, -h / 2.0L, h / 2.0L);
            row = r_.Middle - int(Round(y));
        } else {
            if (p_.RangeGraph == 0) return false;
            const int off = h - int(Round((v - p_.TopGraph + p_.RangeGraph) / p_.RangeGraph * h));
            row = r_.Top + std::clamp(off, 0, h);
        }
        return true;
    }

private:
    const RoomPlotPicture& p_;
    PlotRect r_;
    PlotWindow w_;
};

std::string CursorReadOut(const RoomPlotPicture& p, int cursor) {
    const Extended ms = p.SampleRate > 0 ? Extended(cursor) * 1000 / p.SampleRate : 0;
    return CursorText(ms, p.Values && cursor >= 0 && cursor <= p.DataLength ? p.Values[cursor] : 0);
}

void DrawCursor(Canvas& c, const RoomPlotPicture& p, const PlotRect& r, const Mapping& m, int cursor, int offset,
                const char* label, std::uint32_t colour, std::uint32_t bg, std::uint32_t fg) {
    BoxedText(c, r.Left + offset, r.Bottom + 20, label, Black, colour);
    BoxedText(c, r.Left + offset + 37, r.Bottom + 20, " " + CursorReadOut(p, cursor) + " ", fg, bg);
    if (m.HasColumns() && m.Inside(cursor) && cursor >= 1) {
        c.Pen = {colour, 1, PenStyle::Solid};
        const int x = m.XOf(cursor);
        DrawLine(c, x, r.Top + 1, x, r.Bottom - 1);
    }
}

void DrawLabels(Canvas& c, const RoomPlotPicture& p, const PlotRect& r, std::uint32_t bg) {
    const std::uint32_t labels = p.White ? Black : Silver;
    c.Font = {"Small Fonts", 6, labels};
    const Extended lo = p.MinTimeMs, hi = p.MaxTimeMs;
    const int span = r.Right - r.Left;
    BoxedText(c, r.Left - 4, r.Bottom + 4, Fixed(lo, 4, 2), labels, bg);
    BoxedText(c, r.Right - 14, r.Bottom + 4, Fixed(hi, 4, 2), labels, bg);
    BoxedText(c, r.Left + span / 2 - 8, r.Bottom + 4, Fixed(lo + (hi - lo) * 0.5L, 4, 2), labels, bg);
    BoxedText(c, r.Left + span / 4 - 8, r.Bottom + 4, Fixed(lo + (hi - lo) * 0.25L, 4, 2), labels, bg);
    BoxedText(c, r.Left + span * 3 / 4 - 8, r.Bottom + 4, Fixed(lo + (hi - lo) * 3 * 0.25L, 4, 2), labels, bg);

    const int quarter = r.Top + (r.Middle - r.Top) / 2 - 4, threeQuarters = r.Top + (r.Middle - r.Top) * 3 / 2 - 4;
    if (StyleOf(p.Kind).Linear) {
        const std::string full = Fixed(p.LinearFullScale, 6, 4), half = Fixed(p.LinearFullScale * 0.5L, 6, 4);
        BoxedText(c, r.Left - 34, r.Top - 4, full, labels, bg);
        BoxedText(c, r.Left - 36, r.Bottom - 4, "-" + full, labels, bg);
        BoxedText(c, r.Left - 34, quarter, half, labels, bg);
        BoxedText(c, r.Left - 36, threeQuarters, "-" + half, labels, bg);
        BoxedText(c, r.Left - 14, r.Middle - 4, "0", labels, bg);
    } else {
        const int top = p.TopGraph, range = p.RangeGraph;
        BoxedText(c, r.Left - 24, r.Top - 4, IntToStr(top), labels, bg);
        BoxedText(c, r.Left - 24, quarter, IntToStr(top - range / 4), labels, bg);
        BoxedText(c, r.Left - 24, r.Middle - 4, IntToStr(top - range / 2), labels, bg);
        BoxedText(c, r.Left - 24, threeQuarters, IntToStr(top - (range / 4) * 3), labels, bg);
        BoxedText(c, r.Left - 24, r.Bottom - 4, IntToStr(top - range), labels, bg);
    }
}

void DrawCurve(Canvas& c, const RoomPlotPicture& p, const PlotRect& r, const Mapping& m) {
    if (!p.Values || !m.HasColumns()) return;
    c.Pen = {Lime, 1, PenStyle::Solid};
    int row = 0;
    if (!m.RowOf(p.Values[std::clamp(m.MinIdx(), 0, p.DataLength)], row)) return;
    c.MoveTo(r.Left, row);
    for (int x = r.Left + 1; x <= r.Right - 1; ++x) {
        const int i = std::clamp(m.IndexAt(x), 0, p.DataLength);
        m.RowOf(p.Values[i], row);
        c.LineTo(x, row);
    }
}

void DrawFit(Canvas& c, const RoomPlotPicture& p, const PlotRect& r, std::uint32_t bg, std::uint32_t fg) {
    const FitLine& f = p.Fit;
    const auto within = [&](int x, int y) { return x >= r.Left && x <= r.Right && y >= 0 && y <= r.Bottom - r.Top; };
    if (p.ShowRL && within(f.X1, f.Y1) && within(f.X2, f.Y2)) {
        c.Pen = {p.White ? Black : White, 1, PenStyle::Solid};
        DrawLine(c, f.X1, r.Top + f.Y1, f.X2, r.Top + f.Y2);
    }
    const auto at = [&](int i) { return p.Values && i >= 0 && i <= p.DataLength ? p.Values[i] : Extended(0); };
    BoxedText(c, r.Left + 362, r.Bottom + 20, "dY=" + Fixed(at(p.Cursor2) - at(p.Cursor1), 4, 2) + " dB", fg, bg);
    BoxedText(c, r.Left + 437, r.Bottom + 20, "T60=" + T60Text(f.T60) + " ms", fg, bg);
    const bool poor = PoorCorrelation(f.R);
    BoxedText(c, r.Left + 437, r.Bottom + 30, "r=" + Fixed(f.R, 6, 4), poor ? White : fg, poor ? Red : bg);
}

}  // namespace

void BoxedText(Canvas& c, int x, int y, const std::string& text, std::uint32_t colour, std::uint32_t brush) {
    c.Font.Color = colour;
    c.Brush = {brush, BrushStyle::Solid};
    c.TextOut(x, y, text);
}

void DrawLine(Canvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

std::string CursorText(Extended ms, Extended y) {
    return "t=" + Fixed(ms, 4, 2) + (y == NoEnergyDB ? "   Y=-inf" : "   Y=" + Fixed(y, 9, 5));
}

std::string T60Text(Extended t60Ms) { return t60Ms == -1 ? "[-!!-]" : Fixed(t60Ms, 6, 2); }

bool PoorCorrelation(Extended r) { return r != 0 && std::fabs(r) < 0.95L; }

PlotRect PlotRectOf(int width, int height, int viewMode) {
    PlotRect r;
    r.Right = width - 20;
    r.Bottom = height - (viewMode == 0 ? 48 : 210);
    r.Middle = r.Top + (r.Bottom - r.Top) / 2;
    return r;
}

PlotWindow PlotWindowOf(int minTimeMs, int maxTimeMs, int sampleRate, int dataLength) {
    const auto index = [&](int ms) {
        return int(std::min<std::int64_t>(Round(Extended(ms) / 1000 * sampleRate), dataLength));
    };
    return {index(minTimeMs), index(maxTimeMs)};
}

std::string Fixed(Extended value, int precision, int digits) {
    return plugin::Shown(FloatToStrF(value, FloatFormat::Fixed, precision, digits));
}

PlotGeometry GeometryOf(const RoomPlotPicture& picture, const PlotRect& rect) {
    PlotGeometry g;
    g.MinTimeMs = picture.MinTimeMs;
    g.MaxTimeMs = picture.MaxTimeMs;
    g.TopGraph = picture.TopGraph;
    g.RangeGraph = picture.RangeGraph;
    g.PlotLeft = rect.Left;
    g.PlotTop = rect.Top;
    g.PlotRight = rect.Right;
    g.PlotBottom = rect.Bottom;
    return g;
}

void DrawNoData(Canvas& c, int viewMode) {
    const PlotRect r = PlotRectOf(c.Width(), c.Height(), viewMode);
    c.Pen = {Black, 1, PenStyle::Solid};
    c.Brush = {Black, BrushStyle::Solid};
    c.FillRect(0, 0, c.Width(), c.Height());
    c.Font = {"Arial", 8, White};
    const int cx = r.Left + (r.Right - r.Left) / 2, cy = r.Top + (r.Bottom - r.Top) / 2;
    c.TextOut(cx - 38, cy - 10, " No Data ");
    c.TextOut(cx - 40, cy + 10, " Press F5 ");
}

void DrawRoomPlot(Canvas& c, const RoomPlotPicture& p) {
    const PlotRect r = PlotRectOf(c.Width(), c.Height(), p.ViewMode);
    const Mapping m(p, r);
    const KindStyle& style = StyleOf(p.Kind);
    const std::uint32_t bg = p.White ? White : Black, fg = p.White ? Black : White;

    c.Pen = {Grey, 1, PenStyle::Solid};
    c.Brush = {bg, BrushStyle::Solid};
    c.Rectangle(0, 0, c.Width(), c.Height());
    c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);

    if (p.Kind == CurveTimeData) {
        c.Pen = {Yellow, 1, PenStyle::Dot};
        DrawLine(c, r.Left + 1, r.Middle, r.Right - 1, r.Middle);
    }
    c.Pen = {Grey, 1, PenStyle::Solid};
    DrawLine(c, r.Left + 1, r.Top + (r.Middle - r.Top) / 2, r.Right - 1, r.Top + (r.Middle - r.Top) / 2);
    DrawLine(c, r.Left + 1, r.Top + (r.Middle - r.Top) * 3 / 2, r.Right - 1, r.Top + (r.Middle - r.Top) * 3 / 2);
    if (!style.Linear) DrawLine(c, r.Left + 1, r.Middle, r.Right - 1, r.Middle);

    c.Font = {"Times New Roman", 11, fg, true};
    BoxedText(c, r.Left + (r.Right - r.Left) / 2 - style.TitleOffset, r.Top - 18, style.Title, fg, bg);

    c.Pen = {Grey, 1, PenStyle::Solid};
    for (int k = 1; k <= 3; ++k) {
        const int x = r.Left + (r.Right - r.Left) * k / 4;
        DrawLine(c, x, r.Top + 1, x, r.Bottom - 1);
    }
    DrawLabels(c, p, r, bg);

    c.Font = {"Small Fonts", 6, fg};
    DrawCursor(c, p, r, m, p.Cursor1, 0, " Cursor 1 ", Red, bg, fg);
    DrawCursor(c, p, r, m, p.Cursor2, 140, " Cursor 2 ", Fuchsia, bg, fg);
    const Extended dT = p.SampleRate > 0 ? Extended(p.Cursor2 - p.Cursor1) * 1000 / p.SampleRate : 0;
    BoxedText(c, r.Left + 287, r.Bottom + 20, "dT=" + Fixed(dT, 4, 2) + " ms", fg, bg);

    DrawCurve(c, p, r, m);
    c.Font = {"Small Fonts", 6, fg};
    if (p.Kind == CurveSchroeder) DrawFit(c, p, r, bg, fg);
}

AutoScale AutoScaleOf(int kind, const Extended* values, PlotWindow window) {
    AutoScale a;
    a.Linear = StyleOf(kind).Linear;
    const int from = std::max(window.MinIdx, 1);
    if (a.Linear) {
        a.ScalePeak = 1e-18L;
        for (int i = from; i <= window.MaxIdx; ++i) {
            if (std::fabs(values[i]) > std::fabs(a.ScalePeak)) {
                a.ScalePeakIndex = i;
                a.ScalePeak = std::fabs(values[i]);
            }
        }
        return a;
    }
    Extended high = -9999, low = 9999;
    for (int i = from; i <= window.MaxIdx; ++i) {
        if (values[i] >= high) {
            high = values[i];
            a.ScalePeakIndex = i;  // the last of equal maxima
        }
        if (values[i] <= low) low = values[i];
    }
    low = std::max<Extended>(low, -100);
    a.ScalePeak = high;
    a.TopGraph = int(Round(high)) + 2;
    a.RangeGraph = int(Round(high - low)) + 4;
    return a;
}

}  // namespace velquor
