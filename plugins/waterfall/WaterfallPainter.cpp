/*
 * Draws the decay plot slice by slice onto the caller's canvas. FirstSlice wipes the canvas and
 * draws slice 0 with its axes; StackSlice must then be called for 1 up to the slice count in
 * order, since later slices paint over earlier ones and slice 1 and the last one do extra work.
 * Both go through DrawSlice, which computes the spectrum before it draws the bins. Two results
 * outlive a drawing: spectrum_, which LevelSpan reads, and backAxisPoints_, which slice 0 sets and
 * the last slice joins to its own corners.
 */
#include "plugins/waterfall/WaterfallPainter.h"

#include <algorithm>

#include "platform/Colors.h"
#include "platform/NumberFormat.h"

namespace velquor::tessaly {

namespace {

constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Grey = 0x808080;
// Masks for Shifted. A shift by one moves the lowest bit of a channel into the top bit of the
// channel below, and the mask removes it: 0x00FF01 becomes 0x007F80, then 0x007F00. The sums in
// colour mode 5 rely on this too: 0x7F + 0x7F = 0xFE does not carry into the next channel.
constexpr std::uint32_t Halved = 0x7F7F7F, Quartered = 0x3F3F3F;

struct Colours {
    std::uint32_t background, foreground;
};
Colours SchemeColours(const WaterfallSettings& s) {
    return s.white ? Colours{White, Black} : Colours{Black, White};
}

std::uint32_t Shifted(std::uint32_t c, int shift, std::uint32_t mask) { return (c >> shift) & mask; }

void UseFont(Canvas& canvas, const char* name, int size, std::uint32_t colour) { canvas.Font = {name, size, colour}; }

void Line(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// "dB" and the five level values down the left edge of a slice.
void LevelScale(Canvas& canvas, const WaterfallSettings& s, int x0, int y0, int H) {
    canvas.TextOut(x0 - 19, y0 - 16, "dB");
    const int ys[5] = {y0 - 4, y0 + H / 4 - 4, y0 + H / 2 - 4, y0 + 3 * (H / 4) - 4, y0 + H - 4};
    // Integer division drops the fractions: top 50 with range 10 gives 50, 48, 45, 43 and 40.
    const int values[5] = {s.top, s.top - s.range / 4, s.top - s.range / 2, s.top - (3 * s.range) / 4,
                           s.top - s.range};
    for (int i = 0; i < 5; ++i) canvas.TextOut(x0 - 19, ys[i], IntToStr(values[i]));
}

// The frequencies marked on the axis; 200 and 500 only on a logarithmic one.
struct FrequencyMark {
    int hz;
    const char* label;
    // Consulted only when the last slice's labels are written; the tick marks in DrawBins do not
    // look at it.
    bool logOnly;
};
constexpr FrequencyMark FrequencyMarks[] = {
    {200, "200", true},  {500, "500", true},  {1000, "1k", false}, {2000, "2k", false},  {3000, "3k", false},
    {4000, "4k", false}, {5000, "5k", false}, {6000, "6k", false}, {7000, "7k", false},  {8000, "8k", false},
    {9000, "9k", false}, {10000, "10k", false}, {20000, "20k", false},
};

// The product mark at the top left: a framed box with the program's name.
void DrawProductMark(Canvas& canvas, std::uint32_t border, std::uint32_t fill, std::uint32_t text) {
    canvas.Pen = {border};
    canvas.Brush = {fill};
    canvas.Rectangle(1, 0, 38, 20);
    UseFont(canvas, "Small Fonts", 5, text);
    canvas.TextOut(3, 1, "Velquor");
}

}  // namespace

std::string WaterfallSettings::WaterWindowName() const {
    switch (windowItem) {
        case 0: return "Water-Rectangular";
        case 2: return "Water-Hamming";
        default: return "Water-Half-B-H";
    }
}

bool HasData(std::span<const Extended> bank) {
    // The sum reads indices 1 to 50, so a bank needs at least 51 elements; sample 0 is not looked
    // at.
    if (bank.size() <= 50) return false;
    Extended sum = 0;
    for (int i = 1; i <= 50; ++i) sum += bank[static_cast<std::size_t>(i)];
    return sum != 0;
}

std::uint32_t RampColour(Extended value) {
    std::uint8_t r = 0, g = 0, b = 0;
    WavelengthToRGB(std::clamp<Extended>(value, 0, 1), r, g, b);
    return r | (g << 8) | (std::uint32_t(b) << 16);
}

// Has to run before the spectrum is computed, because weighting_ keeps its values from one drawing
// to the next.
void WaterfallPainter::Prepare(const WaterfallSettings& s, const WaterfallInput& in) {
    weighting_.SampleRate = in.sampleRate;
    weighting_.AttackTime = s.attack / 1000.0L;
}

void WaterfallPainter::FirstSlice(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in) {
    Prepare(s, in);
    const Colours c = SchemeColours(s);
    // StackSlice uses the same margins of 40 and 120 pixels, so slice 0 and the stack agree in
    // width and height. A canvas of 573 by 313 gives right = 533 and bottom = 193.
    const int right = canvas.Width() - 40, bottom = canvas.Height() - 120;
    canvas.Pen = {c.background};
    canvas.Brush = {c.background};
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
    canvas.Brush = {Colour::Navy};
    canvas.Rectangle(PlotLeft, PlotTop, right, bottom);
    if (!HasData(in.bank)) {
        canvas.Pen = {Colour::Navy};
        canvas.Brush = {White};
        UseFont(canvas, "Arial", 8, Colour::Navy);
        canvas.TextOut(280, 100, " Press F5 ");
    }
    DrawProductMark(canvas, c.background, c.background, c.foreground);
    if (in.selection.selEnd - in.selection.selStart < 10) {
        canvas.Brush = {c.background};
        UseFont(canvas, "Arial", 8, c.foreground);
        canvas.TextOut(70, 250, " Selection too short! ");
        return;
    }
    // Index and count are both 0, so this slice is first and last at once and DrawSlice adds both
    // sets of axes. It starts one sample past selStart because Compute refuses a slice that starts
    // at or before the selection's start.
    DrawSlice(canvas, s, in, {PlotLeft, PlotTop, right - PlotLeft, bottom - PlotTop, 0, 0, in.selection.selStart + 1});
}

bool WaterfallPainter::WaterfallFits(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in) {
    const bool b = s.channel == 1;
    const char* lines[2] = {nullptr, nullptr};
    if (!in.selection.selectionExists) {
        lines[0] = b ? " Selection B is not active! " : "Selection A is not active! ";
        lines[1] = b ? " Please select a portion of time data " : "Please select a portion of time data ";
    } else if (!AnalysisFitsSelection(s.slices, s.dpoints, in.sampleRate, in.selection.selStart,
                                      in.selection.selEnd)) {
        lines[0] = b ? " Total analysis time length exceeds the selected data time window length! "
                     : "Total analysis time length exceeds the selected data time window length! ";
        lines[1] = b ? " Please decrease Slices value or decrease Dpoints value or increase data selection length "
                     : "Please decrease Slices value or decrease Dpoints value or increase data selection length ";
    }
    if (!lines[0]) return true;
    canvas.Brush = {Colour::Red};
    canvas.Pen = {Colour::Navy};
    UseFont(canvas, "Small Fonts", 7, Colour::Navy);
    canvas.TextOut(70, 250, lines[0]);
    canvas.TextOut(70, 260, lines[1]);
    return false;
}

void WaterfallPainter::StackSlice(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in, int i) {
    Prepare(s, in);
    const Point p = SlicePosition(i, s.slices);
    const int W = canvas.Width() - 40 - PlotLeft, H = canvas.Height() - 120 - PlotTop;
    // Both i and dpoints must be at least 1 to put the start past selStart. Slice 20 with dpoints
    // 5 starts 100 samples after it.
    DrawSlice(canvas, s, in, {p.x, p.y, W, H, i, s.slices, in.selection.selStart + i * s.dpoints});
}

void WaterfallPainter::DrawSlice(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in,
                                 const Slice& slice) {
    if (slice.W < 10 || slice.W > 1000 || !HasData(in.bank) || in.sampleRate <= 0) return;
    SliceRange range = in.selection;
    range.sliceStart = slice.sliceStart;
    spectrum_.Compute(in.bank, range, s.Order(), weighting_, s.WaterWindowName());
    const Colours c = SchemeColours(s);
    // Drawn before the bins, so that the slice covers the grid and not the reverse.
    if (slice.sliceIndex == 0) DrawSliceAxes(canvas, s, slice);
    DrawBins(canvas, s, in, slice);
    if (SliceHasTimeLabel(slice.sliceIndex, slice.sliceCount)) {
        canvas.Brush = {c.background};
        UseFont(canvas, "Small Fonts", 6, c.foreground);
        canvas.TextOut(slice.x0 + slice.W + 8, slice.y0 + slice.H - 8,
                       SliceTimeLabel(slice.sliceStart, in.selection.selStart, in.sampleRate));
    }
    // FirstSlice has left level values at the left and frequency labels below. These areas are
    // painted over once, and DrawLastSliceAxes must come afterwards, as it writes the scales again
    // at the last slice.
    if (slice.sliceIndex == 1) {  // clears the strips left of and below the stack
        canvas.Pen = {c.background};
        canvas.Brush = {c.background};
        canvas.Rectangle(0, 0, slice.x0, canvas.Height());
        canvas.Rectangle(0, slice.y0 + slice.H, canvas.Width(), canvas.Height());
    }
    if (slice.sliceIndex == slice.sliceCount) DrawLastSliceAxes(canvas, s, slice);
}

void WaterfallPainter::DrawSliceAxes(Canvas& canvas, const WaterfallSettings& s, const Slice& slice) {
    const Colours c = SchemeColours(s);
    const int x0 = slice.x0, y0 = slice.y0, W = slice.W, H = slice.H;
    canvas.Pen = {c.foreground};
    canvas.Brush = {c.background};
    Line(canvas, x0, y0 + H, x0, y0);
    UseFont(canvas, "Small Fonts", 7, c.foreground);
    canvas.TextOut(x0 + W / 2 - 80, y0 - 15, "Cumulative Spectral Decay Plot");
    UseFont(canvas, "Small Fonts", 6, c.foreground);
    LevelScale(canvas, s, x0, y0, H);
    canvas.Pen = {Grey, 1, PenStyle::Dot};
    canvas.Brush = {Colour::Navy};
    for (int y : {y0, y0 + H / 4, y0 + (2 * H) / 4, y0 + (3 * H) / 4}) Line(canvas, x0, y, x0 + W, y);
    canvas.Pen = {c.foreground};
    Line(canvas, x0 + W, y0 + H, x0 + W, y0);
    // The order is top, half, quarter, three quarters. DrawLastSliceAxes lists its own points in
    // the same order and joins them by index, so the two lists must change together.
    backAxisPoints_ = {Point{x0, y0}, Point{x0, y0 + H / 2}, Point{x0, y0 + H / 4}, Point{x0, y0 + 3 * (H / 4)}};
}

void WaterfallPainter::DrawBins(Canvas& canvas, const WaterfallSettings& s, const WaterfallInput& in,
                                const Slice& slice) {
    const int N = s.Points();
    // Width of a bin in Hz: 48000 / 1024 = 46.875.
    const Extended df = Extended(in.sampleRate) / N;
    const BinSpan bins = DrawnBins(s.minFreq, s.maxFreq, df, s.logarithmic);
    // Bin k + 1 must exist in the N-point spectrum.
    const int first = std::max(bins.first, 0), end = std::min(bins.end, N - 1);
    const int x0 = slice.x0, y0 = slice.y0, W = slice.W, H = slice.H, base = y0 + H;
    const bool inside = slice.sliceStart > in.selection.selStart;
    const Extended gain = CoherentGain(in.hostWindowName);
    // Falls from 0.75 at slice 0 towards 0 without reaching it, thanks to the + 1: slice 100 of
    // 100 still gives 0.75 / 101, about 0.0074.
    const Extended timeValue =
        (1 - Extended(slice.sliceIndex) / (slice.sliceCount + 1)) * 0.75L * (s.colorMode == 5 ? 0.99L : 1);
    const std::uint32_t ct = RampColour(timeValue);
    const auto x = [&](int k) { return x0 + std::clamp(FreqToX(W, s.minFreq, s.maxFreq, k * df, s.logarithmic), 0, W - 1); };
    // Fetches end as well, one bin more than the loop visits, because each step joins bin k to bin
    // k + 1.
    if (first < end) spectrum_.LevelsDB(first, end, gain, levels_);
    const auto y = [&](int k) { return LevelToY(levels_[static_cast<std::size_t>(k - first)], s.top, s.range, y0, H); };
    for (int k = first; k < end; ++k) {
        // Once per slice, just before its last segment, the baseline and ticks are drawn over the
        // slice's other fills, where later slices can still cover them.
        if (k == end - 1) {
            if (slice.sliceIndex % 2 == 0) {
                canvas.Pen = {Grey};
                Line(canvas, x0, base, x0 + W, base);
            }
            canvas.Pen = {Colour::Silver};
            canvas.Brush = {Colour::Silver};
            for (const FrequencyMark& mark : FrequencyMarks) {
                const int mx = FreqToX(W, s.minFreq, s.maxFreq, mark.hz, s.logarithmic);
                if (mx > 0 && mx < W) canvas.Polygon({{x0 + mx, base}, {x0 + mx + 1, base + 1}});
            }
        }
        const int X1 = x(k), X2 = x(k + 1), Y1 = y(k), Y2 = y(k + 1);
        const int Y1c = std::max(Y1, y0), Y2c = std::max(Y2, y0);
        // The divisor is positive here, since the loop is entered only if bins.end exceeds
        // bins.first. k counts from bin 0, not from the first drawn bin, so the value can drop
        // below 0 near the end, and RampColour limits it: for bins 4 to 427, bin 100 gives about
        // 0.57 and bin 426 about -0.005, taken as 0.
        const std::uint32_t cf = RampColour((1 - Extended(k) / (bins.end - bins.first)) * 0.75L);
        std::uint32_t fill = Black, line = Colour::Lime;
        switch (s.colorMode) {
            case 1: line = ct; break;
            case 2: line = cf; break;
            case 3: fill = ct, line = Shifted(ct, 1, Halved); break;
            case 4: fill = cf, line = Shifted(cf, 1, Halved); break;
            case 5:
                fill = Shifted(cf, 1, Halved) + Shifted(ct, 1, Halved);
                line = Shifted(cf, 2, Quartered) + Shifted(ct, 2, Quartered);
                break;
            default: break;
        }
        const bool aboveLimit = AboveLowFrequencyLimit(k, df, slice.sliceStart, in.selection.selEnd, in.sampleRate);
        // The fill down to the baseline hides the slices behind; without the black fill of modes 0
        // to 2 their curves would show through. Levels above the top are cut off at y0 for the
        // fill, while the curve line below is left out for them.
        if (Y1c < base && Y2c < base && inside && aboveLimit) {
            canvas.Pen = {fill};
            canvas.Brush = {fill};
            canvas.Polygon({{X1, base}, {X1, Y1c}, {X2, Y2c}, {X2, base}});
        }
        if (Y1 > y0 && Y1 < base && Y2 > y0 && Y2 < base && aboveLimit) {
            canvas.Pen = {line};
            if (inside) Line(canvas, X1, Y1, X2, Y2);
        } else {
            // A segment that leaves the scale or lies under the frequency limit becomes a navy
            // stretch of the baseline.
            canvas.Pen = {Colour::Navy};
            if (inside) Line(canvas, X1, base, X2, base);
        }
    }
}

void WaterfallPainter::DrawLastSliceAxes(Canvas& canvas, const WaterfallSettings& s, const Slice& slice) {
    const Colours c = SchemeColours(s);
    const int x0 = slice.x0, y0 = slice.y0, W = slice.W, H = slice.H;
    canvas.Pen = {c.foreground};
    canvas.Brush = {c.background};
    UseFont(canvas, "Small Fonts", 6, c.foreground);
    LevelScale(canvas, s, x0, y0, H);
    Line(canvas, x0, y0 + H, x0, y0);
    canvas.Pen = {Grey, 1, PenStyle::Dot};
    const Point from[4] = {{x0, y0}, {x0, y0 + H / 2}, {x0, y0 + H / 4}, {x0, y0 + 3 * (H / 4)}};
    for (int i = 0; i < 4; ++i) Line(canvas, from[i].x, from[i].y, backAxisPoints_[i].x, backAxisPoints_[i].y);
    canvas.Pen = {c.foreground};
    // The right edge of the floor: point 0 is the top left corner of slice 0, so adding W and H
    // gives its bottom right corner.
    Line(canvas, x0 + W, y0 + H, backAxisPoints_[0].x + W, backAxisPoints_[0].y + H);
    for (const FrequencyMark& mark : FrequencyMarks) {
        if (mark.logOnly && !s.logarithmic) continue;
        const int x = FreqToX(W, s.minFreq, s.maxFreq, mark.hz, s.logarithmic);
        if (x > 0 && x < W) canvas.TextOut(x0 + x - 7, y0 + H + 4, mark.label);
    }
    canvas.TextOut(x0 + W - 8, y0 + H + 4, "Hz");
    // Comes last because it replaces the font, pen and brush used by the labels above.
    DrawProductMark(canvas, Colour::Lime, c.background, c.foreground);
}

bool WaterfallPainter::LevelSpan(const WaterfallSettings& s, const WaterfallInput& in, int& top, int& range) const {
    // s must carry the FFT size of the spectrum computed last, since N decides which of its bins
    // are read.
    const int N = s.Points();
    if (N == 0 || !HasData(in.bank) || in.sampleRate <= 0 || spectrum_.Points() == 0) return false;
    const Extended df = Extended(in.sampleRate) / N;
    // With bins of 46.875 Hz, 200 Hz rounds to bin 4 and 20000 Hz to 427, so bins 4 to 426 are
    // searched.
    const int first = std::max(RoundHalfEven(s.minFreq / df), 0);
    const int end = std::min(RoundHalfEven(s.maxFreq / df), N);
    const Extended gain = CoherentGain(in.hostWindowName);
    Extended largest = -500, smallest = 500;
    for (int k = first; k < end; ++k) {
        const Extended level = BinLevelDB(spectrum_.Bin(k), N, gain);
        largest = std::max(largest, level);
        smallest = std::min(smallest, level);
    }
    top = static_cast<int>(Round(largest));
    // The difference is rounded, not the two levels: 42.4 and -60.4 give top 42 and range 103, not
    // 102.
    range = static_cast<int>(Round(largest - smallest));
    return true;
}

}  // namespace velquor::tessaly
