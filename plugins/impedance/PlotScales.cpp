/*
 * Converts between frequencies and pixels and derives the scales of the plot from the data.
 * ViewBins turns a frequency range into a bin range, which the impedance and Nyquist autoscales
 * then walk; the power autoscale works on levels that the caller has already computed. The
 * functions keep no state, and rounded results are clamped before they become int.
 */
#include "plugins/impedance/PlotScales.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/NumberFormat.h"
#include "plugins/common/ShownNumbers.h"
#include "platform/math/MathFunctions.h"

namespace velquor::ombrix {

namespace {

int Clamped(std::int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi)); }

}  // namespace

int FreqToX(bool logAxis, int width, Extended minF, Extended maxF, Extended f) {
    if (logAxis) {
        // The 0.001 terms keep the logarithm finite at 0 Hz and the divisor above zero when both
        // ends are equal. On 470 pixels from 20 to 20000 Hz, 200 Hz lands at 157.
        const Extended span = Log10(maxF + 0.001L) - Log10(minF + 0.001L) + 0.001L;
        return Clamped(Round(width * (Log10(f + 0.001L) - Log10(minF + 0.001L)) / span), -1000000, 1000000);
    }
    if (maxF == minF) return 0;
    return Clamped(Round(width * (f - minF) / (maxF - minF)), -1000000, 1000000);
}

int XToFreq(bool logAxis, int x, int left, int width, Extended minF, Extended maxF) {
    if (width == 0) return static_cast<int>(Round(minF));
    // An end at or below 0 has no logarithm, so such an axis is read as linear. Otherwise, halfway
    // between 20 and 20000 Hz lies 632 Hz, the geometric mean.
    if (logAxis && minF > 0 && maxF > 0)
        return Clamped(Round(PowerOf(10, Log10(minF) + (x - left) * (Log10(maxF) - Log10(minF)) / width)), 0,
                       1000000000);
    return Clamped(Round(minF + (x - left) * (maxF - minF) / width), -1000000000, 1000000000);
}

std::vector<GridFrequency> FrequencyGrid(bool logAxis) {
    static const char* const kilo[] = {"1k",  "2k",  "3k",  "4k",  "5k",  "6k",  "7k",  "8k",  "9k",  "10k",
                                       "11k", "12k", "13k", "14k", "15k", "16k", "17k", "18k", "19k", "20k"};
    std::vector<GridFrequency> grid;
    if (logAxis) {
        grid = {{10, "10"}, {20, "20"}, {50, "50"}, {100, "100"}, {200, "200"}, {500, "500"}};
        for (int i = 0; i < 10; ++i) grid.push_back({1000.0L * (i + 1), kilo[i]});
        grid.push_back({20000, "20k"});
    } else {
        for (int i = 0; i < 20; ++i) grid.push_back({1000.0L * (i + 1), kilo[i]});
    }
    return grid;
}

BinRange ViewBins(int sampleRate, int fftSize, Extended minF, Extended maxF) {
    BinRange r;
    if (sampleRate <= 0 || fftSize <= 0) return r;
    const Extended df = Extended(sampleRate) / fftSize;
    const int top = fftSize / 2;
    // At 11.71875 Hz per bin, 5 Hz rounds to bin 0 and is raised to 1, which keeps the DC bin out
    // of the autoscale.
    r.Lo = std::max(1, Clamped(Round(minF / df), 0, top));
    r.Hi = Clamped(Round(maxF / df), 0, top);
    return r;
}

PowerScale AutoScalePower(const std::vector<Extended>& levels) {
    Extended hi = -9999, lo = 9999;
    for (Extended l : levels) {
        if (l >= hi) hi = l;
        if (l <= lo) lo = l;
    }
    lo = std::max<Extended>(lo, -400);
    hi = std::min<Extended>(hi, 400);
    // Spin ranges: Top -200..200, Range 5..200.
    return {Clamped(Round(hi) + 2, -200, 200), Clamped(Round(hi - lo) + 9, 5, 200)};
}

int AutoScaleImpedanceRange(const Curve& curve, BinRange bins) {
    Extended hi = -9999;
    for (int k = bins.Lo; k <= bins.Hi; ++k) hi = std::max(hi, BinMagnitude(curve[k]));
    hi = std::min<Extended>(hi, 2000);
    // A largest value of 37.4 ohms gives 39; an empty bin range gives 1.
    return Clamped(Round(hi) + 2, 1, 10000);
}

Extended AutoScaleNyquist(const Curve& curve, BinRange bins) {
    Extended scale = 0;
    for (int k = bins.Lo; k <= bins.Hi; ++k)
        scale = std::max({scale, Extended(std::fabs(curve[k].Re)), Extended(std::fabs(curve[k].Im))});
    // The real axis shows twice the scale, so a largest real part of 8 gives 4 and just reaches
    // the right edge. An empty range gives 0, for which the Nyquist curve is not drawn.
    return scale / 2;
}

std::string ReactanceText(const ComplexValue& z, Extended f) {
    const Extended ph = BinPhaseDeg(z);
    const Extended m = BinMagnitude(z), r = std::fabs(Extended(z.Re));
    const Extended x2 = m * m - r * r;
    Extended value = 0;
    const Extended pi = std::numbers::pi_v<long double>;
    // The root is the reactance |X|. The factor 1000 turns henries and farads into thousandths:
    // 6.2832 ohms at 1000 Hz is 1 mH, or 0.02533 mF for a negative phase. Without a reactance or
    // frequency the value stays 0.
    if (x2 != 0 && f != 0) value = ph > 0 ? std::sqrt(x2) * 1000 / (2 * f * pi) : 1000 / (std::sqrt(x2) * 2 * f * pi);
    if (ph > 0) return "L (mH): " + plugin::Shown(FloatToStrF(value, FloatFormat::Fixed, 6, 5));
    if (ph < 0) return "C (mF): " + plugin::Shown(FloatToStrF(value, FloatFormat::Fixed, 6, 5));
    return "";
}

}  // namespace velquor::ombrix
