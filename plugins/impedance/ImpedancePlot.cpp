/*
 * Paints one view of the impedance window onto a canvas. PaintImpedancePlot builds a Painter,
 * whose constructor fixes the frame, the bin width and the bin range, and then asks it for either
 * the no-data display or the plot. A plot is laid down in layers: background and frame, the grid
 * and labels of the mode, the title, and the curves on top. The power and impedance views share
 * one frequency axis and one bin loop, while the Nyquist view walks the same bins but places them
 * by value. Curve points beyond a scale are held at the edge of the frame, not clipped by the
 * canvas.
 */
#include "plugins/impedance/ImpedancePlot.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberFormat.h"
#include "plugins/common/ShownNumbers.h"
#include "plugins/impedance/PlotScales.h"

namespace velquor::ombrix {

namespace {

constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Gray = 0x808080, Silver = 0xC0C0C0;
// Red sits in the low byte and blue in the high one (0xBBGGRR), so 0x0000FF is red and 0x00FFFF
// yellow.
constexpr std::uint32_t Lime = 0x00FF00, Red = 0x0000FF, Yellow = 0x00FFFF, Fuchsia = 0xFF00FF;

std::string Fixed(Extended x, int precision, int digits) {
    return plugin::Shown(FloatToStrF(x, FloatFormat::Fixed, precision, digits));
}

// Limits the result before it narrows to int, which leaves ample room for adding pixel offsets
// without overflow.
int RoundInt(Extended x) { return static_cast<int>(std::clamp<std::int64_t>(Round(x), -1000000, 1000000)); }

// Serves a single paint: it keeps references to the canvas, view, analysis and stored curves, so
// it must not outlive the arguments of PaintImpedancePlot, and its derived values do not follow
// later changes of the view.
class Painter {
public:
    Painter(Canvas& c, const PlotView& v, const ImpedanceAnalysis& a, const ThieleSmallState& ts)
        : c_(c), v_(v), a_(a), ts_(ts), l_(LayoutFor(v.Mode, c.Width(), c.Height())) {
        xc_ = l_.Left + (l_.Right - l_.Left) / 2;
        yc_ = l_.Top + (l_.Bottom - l_.Top) / 2;
        width_ = l_.Right - l_.Left;
        height_ = l_.Bottom - l_.Top;
        // Hz per bin: 48000 / 4096 = 11.71875. Without an FFT size the width is 1 and the bin
        // range collapses to 0..0.
        df_ = v.FftSize > 0 ? Extended(v.SampleRate) / v.FftSize : 1;
        const int top = v.FftSize / 2;
        // The nearest bins to the two ends, held within the half spectrum. At 11.71875 Hz per bin,
        // 20 Hz gives 1.7 and so bin 2, and 20000 Hz gives 1706.7 and so bin 1707.
        binLo_ = std::clamp(RoundInt(v.MinF / df_), 0, top);
        binHi_ = std::clamp(RoundInt(v.MaxF / df_), 0, top);
    }

    // Black with white text whatever v_.White says. The texts are placed around the centre of the
    // mode's frame, not of the canvas.
    void NoData() {
        c_.Pen = {Black};
        c_.Brush = {Black};
        c_.Font = {"Arial", 8, White};
        c_.Rectangle(0, 0, c_.Width(), c_.Height());
        c_.TextOut(xc_ - 38, yc_ - 10, " No Data ");
        c_.TextOut(xc_ - 40, yc_ + 10, " Press F5 ");
    }

    void Plot() {
        const std::uint32_t background = v_.White ? White : Black;
        c_.Pen = {Gray};
        c_.Brush = {background};
        // Filling the whole canvas first wipes the previous drawing; the second rectangle is the
        // frame of the plot itself.
        c_.Rectangle(0, 0, c_.Width(), c_.Height());
        c_.Rectangle(l_.Left, l_.Top, l_.Right, l_.Bottom);
        switch (v_.Mode) {
            case 0: TimeGrid(); break;
            case 1: PowerGrid(); break;
            case 2: ImpedanceGrid(); break;
            default: NyquistGrid(); break;
        }
        static const char* const titles[] = {"Time Data", "Power (dB)", "Impedance", "Impedance Nyquist Plot"};
        static const int shifts[] = {34, 45, 50, 80};
        // Both tables have four entries, so the index is limited to 0..3 before it is used.
        const int mode = std::clamp(v_.Mode, 0, 3);
        TitleStyle();
        c_.TextOut(xc_ - shifts[mode], l_.Top - 18, titles[mode]);
        c_.Font.Italic = false;
        c_.Pen = {Lime};
        switch (v_.Mode) {
            case 0: TimeCurves(); break;
            case 1: PowerCurves(); break;
            case 2: ImpedanceCurves(); break;
            default: NyquistCurve(); break;
        }
    }

private:
    // 0xFFFFFFFF stands for "no colour given", as the colours used here leave the top byte zero.
    // The label then follows the background: black on white, silver on black. The brush is set
    // too, and the whole font is replaced, so nothing of an earlier title style remains.
    void LabelStyle(std::uint32_t colour = 0xFFFFFFFF) {
        c_.Brush = {v_.White ? White : Black};
        c_.Font = {"Small Fonts", 6, colour != 0xFFFFFFFF ? colour : (v_.White ? Black : Silver)};
    }
    void TitleStyle() {
        c_.Brush = {v_.White ? White : Black};
        c_.Font = {"Times New Roman", 11, v_.White ? Black : White, true};
    }
    void Line(int x1, int y1, int x2, int y2) {
        c_.MoveTo(x1, y1);
        c_.LineTo(x2, y2);
    }

    // ---- mode 0 ----
    void TimeGrid() {
        c_.Pen = {Yellow, 1, PenStyle::Dot};
        Line(l_.Left + 1, l_.Quarter, l_.Right - 1, l_.Quarter);
        Line(l_.Left + 1, l_.ThreeQuarter, l_.Right - 1, l_.ThreeQuarter);
        c_.Pen = {Gray};
        Line(l_.Left + 1, l_.Middle, l_.Right - 1, l_.Middle);
        // Quarter lines in whole pixels: a frame from 40 to 510 gets them at x = 157, 275 and 392.
        for (int j = 1; j <= 3; ++j) {
            const int x = l_.Left + (j * width_) / 4;
            Line(x, l_.Top + 1, x, l_.Bottom - 1);
        }
        LabelStyle();
        // Held as Extended although the view keeps whole milliseconds, so the quarter marks keep
        // their fractions: 0..10 ms is labelled 2.5, 5 and 7.5 in between, where integer division
        // would give 2 and 7.
        const Extended t0 = v_.MinTimeMs, t1 = v_.MaxTimeMs;
        const int y = l_.Bottom + 4;
        c_.TextOut(l_.Left - 4, y, Fixed(t0, 4, 2));
        c_.TextOut(l_.Right - 14, y, Fixed(t1, 4, 2));
        c_.TextOut(xc_ - 8, y, Fixed(t0 + (t1 - t0) / 2, 4, 2));
        c_.TextOut(l_.Left + width_ / 4 - 8, y, Fixed(t0 + (t1 - t0) / 4, 4, 2));
        c_.TextOut(l_.Left + (3 * width_) / 4 - 8, y, Fixed(t0 + 3 * (t1 - t0) / 4, 4, 2));
        c_.TextOut(l_.Right - 44, y, "t (ms)");
        // The frame holds two stacked axes, one for each channel, both running from +s to -s. The
        // -s of the upper one and the +s of the lower one meet at Middle, hence their labels just
        // above and below that line.
        const std::string s = Fixed(v_.TimeYScale, 6, 4);
        const int h = l_.Middle - l_.Top;
        c_.TextOut(l_.Left - 34, l_.Top - 4, s);
        c_.TextOut(l_.Left - 14, l_.Top + h / 2 - 4, "0");
        c_.TextOut(l_.Left - 36, l_.Middle - 8, "-" + s);
        c_.TextOut(l_.Left - 34, l_.Middle, s);
        c_.TextOut(l_.Left - 14, l_.Top + (3 * h) / 2 - 4, "0");
        c_.TextOut(l_.Left - 36, l_.Top + 2 * h - 4, "-" + s);
        LabelStyle(Lime);
        c_.TextOut(l_.Right - 62, l_.Top + 4, "Left Channel (1)");
        LabelStyle(Red);
        c_.TextOut(l_.Right - 68, l_.Bottom - 12, "Right Channel (2)");
        const ChannelPeaks p = a_.FindChannelPeaks();
        LabelStyle();
        c_.TextOut(l_.Left + 4, l_.Top + 4, "Peak L/R = " + ProbeCheckText(p.Peak0, p.Peak1, v_.ConfMode));
    }

    // Draws one sample per pixel column, picked by position and not averaged, so a span with more
    // samples than columns passes over some of them.
    void TimeCurves() {
        const SampleSpan span = TimeSpan(v_, a_.DataLength);
        const int h = height_;
        // A quarter of the height is the most a trace may leave its zero line, which keeps each
        // channel in its own half. At a height of 245 this is 61 pixels: the upper trace, with its
        // zero at 81, stays within 20..142.
        const Extended limit = (h - 1) / 4.0L;
        auto sampleAt = [&](int x) {
            // Column Left + 1 shows the first sample of the span. With 470 columns for samples
            // 0..480, the last one drawn, x = 509, takes 468 / 470 * 480, rounded to sample 478.
            const int i = RoundInt(Extended(x - l_.Left - 1) / width_ * (span.Hi - span.Lo)) + span.Lo;
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp requires.
            return std::clamp(i, 0, std::max(a_.DataLength, 0));
        };
        auto offset = [&](Extended v) {
            const Extended scale = v_.TimeYScale != 0 ? v_.TimeYScale : 1;
            // A sample equal to the scale yields exactly the limit, (h - 1) / 4. A scale of 0
            // counts as 1, so the division holds. Callers subtract the result because y grows
            // downwards.
            return RoundInt(std::clamp(v / (2 * scale) * (h - 1) / 2, -limit, limit));
        };
        for (int channel = 0; channel < 2; ++channel) {
            c_.Pen = {channel == 0 ? Lime : Red};
            const int zero = channel == 0 ? l_.Quarter : l_.ThreeQuarter;
            const auto& bank = a_.Banks[channel];
            c_.MoveTo(l_.Left, zero - offset(bank[sampleAt(l_.Left + 1)]));
            for (int x = l_.Left + 1; x <= l_.Right - 1; ++x) c_.LineTo(x, zero - offset(bank[sampleAt(x)]));
        }
    }

    // ---- frequency views ----
    void FrequencyGridAndLabels() {
        // Lines are drawn strictly inside the frame, while labels may also stand at its left edge.
        // On a log axis of 20..20000 Hz the 20 Hz mark therefore has a label but no line, and 20
        // kHz, which rounds to x = width, has neither and leaves its place to "Hz".
        for (const GridFrequency& g : FrequencyGrid(v_.Log)) {
            const int x = FreqToX(v_.Log, width_, v_.MinF, v_.MaxF, g.Hz);
            if (x > 0 && x < width_) Line(l_.Left + x, l_.Top + height_ - 1, l_.Left + x, l_.Top);
        }
        LabelStyle();
        for (const GridFrequency& g : FrequencyGrid(v_.Log)) {
            const int x = FreqToX(v_.Log, width_, v_.MinF, v_.MaxF, g.Hz);
            if (x >= 0 && x < width_) c_.TextOut(l_.Left + x - 7, l_.Top + height_ + 4, g.Label);
        }
        c_.TextOut(l_.Left + width_ - 8, l_.Top + height_ + 4, "Hz");
    }

    int BinX(int k, Extended df) const {
        const int x = l_.Left + FreqToX(v_.Log, width_, v_.MinF, v_.MaxF, k * df);
        // Bins rounded to just outside the range land on the first or last column instead of
        // beyond the frame.
        return std::clamp(x, l_.Left, l_.Left + width_ - 1);
    }

    // The pen moves to bin Lo and draws to bins Lo..Hi - 1; a zero-width axis draws
    // nothing. `df` is the bin width of the curve (a stored curve keeps its own).
    template <typename YOf>
    void BinCurve(YOf yOf, Extended df = 0) {
        if (v_.MaxF <= v_.MinF) return;
        int lo = binLo_, hi = binHi_;
        // Another bin width moves the same frequencies to other bins, so the range is worked out
        // again. With 4096 points at 44.1 kHz a bin is 10.77 Hz wide and 20000 Hz is bin 1858, not
        // 1707. The clamp still uses the view's FFT size, so callers must pass a curve of that
        // size. A df of 0 means the view's own width.
        if (df > 0 && df != df_) {
            lo = std::clamp(RoundInt(v_.MinF / df), 0, v_.FftSize / 2);
            hi = std::clamp(RoundInt(v_.MaxF / df), 0, v_.FftSize / 2);
        } else {
            df = df_;
        }
        c_.MoveTo(BinX(lo, df), yOf(lo));
        for (int k = lo; k < hi; ++k) c_.LineTo(BinX(k, df), yOf(k));
    }

    void PowerGrid() {
        c_.Pen = {v_.White ? Black : Silver};
        LabelStyle();
        // Integer steps keep the labels at whole dB: a range of 50 below 0 reads 0, -12, -25, -37,
        // -50.
        const int top = v_.Top, range = v_.Range;
        c_.TextOut(l_.Left - 19, l_.Top - 16, "dB");
        c_.TextOut(l_.Left - 19, l_.Top - 4, IntToStr(top));
        c_.TextOut(l_.Left - 19, l_.Top + height_ / 4 - 4, IntToStr(top - range / 4));
        c_.TextOut(l_.Left - 19, l_.Top + height_ / 2 - 4, IntToStr(top - range / 2));
        c_.TextOut(l_.Left - 19, l_.Top + 3 * (height_ / 4) - 4, IntToStr(top - (3 * range) / 4));
        c_.TextOut(l_.Left - 19, l_.Top + height_ - 4, IntToStr(top - range));
        c_.Pen = {v_.White ? Black : Gray, 1, PenStyle::Dot};
        for (int j = 1; j <= 7; ++j) {
            const int y = l_.Top + j * (height_ / 8) + 2;
            Line(l_.Left, y, l_.Left + width_, y);
        }
        FrequencyGridAndLabels();
        LabelStyle(Lime);
        c_.TextOut(l_.Right - 62, l_.Bottom - 22, "Left Channel (1)");
        LabelStyle(Red);
        c_.TextOut(l_.Right - 68, l_.Bottom - 12, "Right Channel (2)");
        // The bin nearest to 1 kHz, not 1 kHz itself: at 11.71875 Hz per bin this is bin 85, or
        // 996 Hz.
        const int b = std::clamp(RoundInt(1000 / df_), 0, v_.FftSize / 2);
        LabelStyle(Lime);
        c_.TextOut(l_.Left + 4, l_.Bottom - 22, "Chan 1, 1Khz, Y = " + Fixed(Level(Input(0)[b]), 3, 2));
        LabelStyle(Red);
        c_.TextOut(l_.Left + 4, l_.Bottom - 12, "Chan 2, 1Khz, Y = " + Fixed(Level(Input(1)[b]), 3, 2));
    }

    // The spectrum of input 1 or 2: SpectrumA holds the numerator, which is
    // input 2 in Configuration 2, while the legends name the inputs.
    const Curve& Input(int input) const {
        // With ConfMode 0, input 0 compares true with true and gets SpectrumA, input 1 gets
        // SpectrumB. With ConfMode 1 the right-hand side is false and the two swap.
        return (input == 0) == (v_.ConfMode != 1) ? a_.SpectrumA : a_.SpectrumB;
    }

    Extended Level(const ComplexValue& bin) const { return ChannelLevelDB(bin, v_.ConstantMoltSpec, v_.WindowName); }

    void PowerCurves() {
        // Keeps the divisor away from zero and negative values for very small ranges.
        const Extended range = v_.Range < 4 ? 5 : v_.Range;
        for (const Curve* s : {&Input(0), &Input(1)}) {
            // Input returns references to members of the analysis, so comparing addresses tells
            // which channel is being drawn.
            c_.Pen = {s == &Input(0) ? Lime : Red};
            BinCurve([&](int k) {
                // A level equal to Top reaches the upper edge, one at Top - Range the lower. With
                // Top 0, Range 100 and a height of 245, -20 dB gives 0.8 * 245 = 196 pixels up
                // from y = 265, so y = 69.
                const int y = l_.Top + height_ - RoundInt((Level((*s)[k]) - v_.Top + range) / range * height_);
                return std::clamp(y, l_.Top, l_.Bottom - 1);
            });
        }
    }

    void ImpedanceGrid() {
        // Twelve steps serve both scales at once: a RangeImp of 48 makes one step 4 ohms on the
        // left, and on the right a step is 15 degrees, with 0 degrees at the sixth, next to the
        // middle line.
        const int h12 = height_ / 12;
        c_.Pen = {Gray};
        for (int j = -5; j <= 5; ++j) Line(l_.Left, l_.Middle + j * h12, l_.Left + width_, l_.Middle + j * h12);
        FrequencyGridAndLabels();
        LabelStyle();
        // Extended, so that ranges not divisible by 12 keep their fractions in the labels.
        const Extended o = v_.OffsetImp, r = v_.RangeImp;
        c_.TextOut(l_.Left - 24, l_.Top - 4, Fixed(o + r, 3, 1));
        for (int j = 1; j <= 12; ++j) c_.TextOut(l_.Left - 24, l_.Top + j * h12 - 2, Fixed(o + (12 - j) * r / 12, 3, 1));
        c_.TextOut(l_.Right + 4, l_.Top - 4, Fixed(90, 3, 0));
        for (int j = 1; j <= 12; ++j) c_.TextOut(l_.Right + 4, l_.Top + j * h12 - 2, Fixed(90 - 15 * j, 3, 0));
        LabelStyle(Lime);
        c_.TextOut(l_.Left - 30, l_.Top - 16, "Ohm");
        LabelStyle(Red);
        c_.TextOut(l_.Right + 4, l_.Top - 16, "Deg");
        if (v_.Uncalibrated) c_.TextOut(l_.Left + 2, l_.Bottom - 12, "WARNING: UNCALIBRATED Impedance!");
    }

    void MagnitudeCurve(const Curve& curve, std::uint32_t colour, Extended df = 0) {
        c_.Pen = {colour};
        const int h = height_;
        // A range of 0 counts as 1 to keep the division below defined.
        const Extended range = v_.RangeImp != 0 ? v_.RangeImp : 1;
        BinCurve(
            [&](int k) {
                const Extended y =
                    std::clamp<Extended>((BinMagnitude(curve[k]) - v_.OffsetImp) / range * (h - 1), 0, h - 1);
                // The extra 1 puts the lowest value on the last row inside the frame. With offset
                // 0, range 48 and a height of 245, 24 ohms gives 24 / 48 * 244 = 122, and 265 -
                // 122 - 1 = 142 is the middle line.
                return l_.Bottom - RoundInt(y) - 1;
            },
            df);
    }

    void ImpedanceCurves() {
        MagnitudeCurve(a_.ImpedanceCurve, Lime);
        if (v_.PlotPhase) {
            c_.Pen = {Red};
            // 90 degrees span half the frame: at 122 pixels a phase of 45 degrees lies 61 above
            // the middle. Phases beyond 90 degrees either way stay at the edge.
            const Extended half = (height_ - 1) / 2.0L;
            BinCurve([&](int k) {
                const Extended y = std::clamp(BinPhaseDeg(a_.ImpedanceCurve[k]) / 90 * half, -half, half);
                return l_.Middle - RoundInt(y);
            });
        }
        // A stored curve of another rate (a file loaded at 44.1 kHz) is drawn at its own frequencies.
        for (const StoredCurve* c : {&ts_.Curve1, &ts_.Curve2})
            if (c->Set && c->Plot && c->Size == v_.FftSize) {
                // Only curves of the view's FFT size get here, since BinCurve limits its bins by
                // that size. A curve without a rate passes 0 and is drawn with the view's bin
                // width.
                const Extended df = c->Rate > 0 ? Extended(c->Rate) / c->Size : 0;
                MagnitudeCurve(c->Data, c == &ts_.Curve1 ? Yellow : Fuchsia, df);
            }
    }

    void NyquistGrid() {
        // The real axis runs from 0 at the left to twice the scale at the right, the imaginary one
        // from +scale at the top to -scale at the bottom, with its zero on the middle line.
        const int h = l_.Middle - l_.Top;
        c_.Pen = {Gray};
        Line(l_.Left + 1, l_.Middle, l_.Right - 1, l_.Middle);
        Line(xc_, l_.Top + 1, xc_, l_.Bottom - 1);
        Line(l_.Left + 1, l_.Top + h / 2, l_.Right - 1, l_.Top + h / 2);
        Line(l_.Left + 1, l_.Top + (3 * h) / 2, l_.Right - 1, l_.Top + (3 * h) / 2);
        Line(l_.Left + width_ / 4, l_.Top + 1, l_.Left + width_ / 4, l_.Bottom - 1);
        Line(l_.Left + (3 * width_) / 4, l_.Top + 1, l_.Left + (3 * width_) / 4, l_.Bottom - 1);
        LabelStyle();
        const Extended n = v_.NyquistScale;
        const int y = l_.Bottom + 4;
        c_.TextOut(l_.Right - 14, y, Fixed(2 * n, 6, 4));
        c_.TextOut(l_.Left + (3 * width_) / 4 - 8, y, Fixed(1.5L * n, 6, 4));
        c_.TextOut(xc_ - 8, y, Fixed(n, 4, 0));
        c_.TextOut(l_.Left + width_ / 4 - 8, y, Fixed(0.5L * n, 6, 4));
        c_.TextOut(l_.Left - 4, y, Fixed(0, 6, 4));
        const std::string s = Fixed(n, 6, 4), t = Fixed(n / 2, 6, 4);
        c_.TextOut(l_.Left - 34, l_.Top - 4, s);
        c_.TextOut(l_.Left - 36, l_.Bottom - 4, "-" + s);
        c_.TextOut(l_.Left - 34, l_.Top + h / 2 - 4, t);
        c_.TextOut(l_.Left - 36, l_.Top + (3 * h) / 2 - 4, "-" + t);
        c_.TextOut(l_.Left - 14, l_.Top + (2 * h) / 2 - 4, "0");
    }

    void NyquistCurve() {
        const Extended n = v_.NyquistScale;
        if (!(n > 0) || !std::isfinite(n)) return;  // no scale: nothing to place the points by
        const int w1 = width_ - 1, h1 = height_ - 1;
        auto point = [&](int k) {
            // A real part equal to the scale lies halfway across, twice the scale at the right
            // edge; negative real parts are held at the left edge.
            const Extended xr = std::clamp<Extended>(a_.ImpedanceCurve[k].Re / n * w1 / 2, 0, w1);
            // The minus sign turns the axis round, so positive imaginary parts point up although y
            // grows downwards.
            const Extended yi = std::clamp<Extended>(a_.ImpedanceCurve[k].Im / n * (-h1) / 2, -h1 / 2.0L, h1 / 2.0L);
            return QPoint(l_.Left + RoundInt(xr), RoundInt((l_.Top + l_.Bottom - 1) / 2.0L + yi));
        };
        QPoint p = point(binLo_);
        c_.MoveTo(p.x(), p.y());
        for (int k = binLo_; k < binHi_; ++k) {
            p = point(k);
            c_.LineTo(p.x(), p.y());
        }
    }

    Canvas& c_;
    const PlotView& v_;
    const ImpedanceAnalysis& a_;
    const ThieleSmallState& ts_;
    PlotLayout l_;
    int xc_ = 0, yc_ = 0, width_ = 0, height_ = 0, binLo_ = 0, binHi_ = 0;
    Extended df_ = 1;
};

}  // namespace

// The Nyquist frame takes its width from the height and ignores `width`: at a height of 285 it
// runs from 40 to 40 + 245 + 32 = 317. The other modes end 30 pixels before the right edge of the
// canvas. For the same height the dividing lines are 81, 142 and 203, rounded down to whole
// pixels.
PlotLayout LayoutFor(int mode, int width, int height) {
    PlotLayout l;
    l.Left = 40;
    l.Top = 20;
    l.Bottom = height - 20;
    l.Right = mode == 3 ? l.Left + (l.Bottom - l.Top) + 32 : width - 30;
    l.Quarter = l.Top + (l.Bottom - l.Top) / 4;
    l.Middle = l.Top + (l.Bottom - l.Top) / 2;
    l.ThreeQuarter = l.Top + 3 * (l.Bottom - l.Top) / 4;
    return l;
}

SampleSpan TimeSpan(const PlotView& view, int dataLength) {
    const Extended rate = view.SampleRate;
    SampleSpan s;
    // 10 ms at 48000 Hz is sample 480. Only the upper end is limited here, so TimeCurves clamps
    // each index again. A view that starts past the data gets both ends at dataLength and shows a
    // single repeated sample.
    s.Lo = std::min(RoundInt(view.MinTimeMs / 1000.0L * rate), dataLength);
    s.Hi = std::min(RoundInt(view.MaxTimeMs / 1000.0L * rate), dataLength);
    return s;
}

bool PlotHasData(const PlotView& view, const ImpedanceAnalysis& analysis) {
    // A loaded curve passes the sum test even with silent banks, but it still needs a data length
    // other than 0.
    return analysis.DataLength != 0 && analysis.TimeSum450() + (view.Loaded ? 1 : 0) != 0;
}

std::string ProbeCheckText(Extended peakLeft, Extended peakRight, int confMode) {
    // A silent right channel gives a ratio of 0, which then counts as below 1.
    const Extended ratio = peakRight != 0 ? peakLeft / peakRight : 0;
    std::string text = Fixed(ratio, 3, 2);
    // The verdict uses the unrounded ratio, so 0.999 is below 1 whatever two decimals show.
    // ConfMode 0 wants a ratio below 1, the other mode one above it; exactly 1 gets no verdict.
    if (ratio < 1) text += confMode == 0 ? " OK (<1)" : " NOT OK (<1) Use configuration 1 mode";
    if (ratio > 1) text += confMode == 0 ? " NOT OK (>1) Use configuration 2 mode" : " OK (>1)";
    return text;
}

void PaintImpedancePlot(Canvas& canvas, const PlotView& view, const ImpedanceAnalysis& analysis,
                        const ThieleSmallState& ts) {
    // Built before the data check because the no-data texts need its frame centre as well.
    Painter painter(canvas, view, analysis, ts);
    if (!PlotHasData(view, analysis)) painter.NoData();
    else painter.Plot();
}

}  // namespace velquor::ombrix
