#include "core/scales/PixelReduction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/scales/AxisMapping.h"
#include "core/scales/BandValues.h"
#include "core/scales/BankAccess.h"
#include "core/scales/BinDisplayValue.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// The value of one column over bins k0..k0 + count - 1.
Extended ColumnValue(int kind, const Spectrum_ViewState& viewState, std::span<const ComplexValue> bins, int k0,
                     int count, Extended df) {
    const bool db = viewState.YMode == YModeDb;
    Extended best = db ? -1e1000L : 0;
    for (int k = k0; k < k0 + count; ++k) {
        const ComplexValue bin = (k >= 0 && k < static_cast<int>(bins.size())) ? bins[k] : ComplexValue{};
        const Extended v = BinDisplayValue(kind, bin, viewState, FFTLength(), k * df);
        best = db ? std::max(best, v) : LargerMagnitude(best, v);
    }
    return best;
}

int BinCount(Extended from, Extended to, Extended df) {
    const Extended count = (to - from) / df + 1;
    if (!(count >= 1)) return 1;
    return static_cast<int>(std::min<Extended>(Round(count), DataBankElements));
}

Extended BankEnergy(int bank) {
    Extended sum = 0;
    const int last = std::min(FFTLength(), DataBankElements - 1);
    for (int k = 0; k <= last; ++k) {
        const ComplexValue& v = DataBank[bank][k];
        sum += static_cast<Extended>(v.Re) * v.Re + static_cast<Extended>(v.Im) * v.Im;
    }
    return sum;
}

}  // namespace

void ReduceToPixels(int kind, const Spectrum_ViewState& viewState, std::span<const ComplexValue> bins,
                    std::span<Extended> pixelValues, Extended& binsPerPixel, int l, int r) {
    const int w = r - l;
    const bool linear = viewState.XAxis == XAxisLinear;
    if (w < 1 || l < 0 || pixelValues.empty()) return;
    if (!linear && (viewState.MinFreq <= 0 || viewState.MaxFreq <= 0)) return;

    const Extended df = BinWidth();
    const Extended minFreq = viewState.MinFreq;
    const Extended maxFreq = viewState.MaxFreq;
    // Output range: columns 0..W+L+2 on the linear axis, 1..W+L on the others.
    const int first = linear ? 0 : 1;
    const int last = std::min(linear ? w + l + 2 : w + l, static_cast<int>(pixelValues.size()) - 1);

    // The work row is kept between calls so that repainting allocates nothing.
    static std::vector<Extended> work;
    work.assign(static_cast<std::size_t>(std::max(last, 0)) + 1, 0);

    int count = 1;
    if (linear) {
        const Extended step = (maxFreq - minFreq) / w;
        Extended previous = minFreq;
        for (int i = 0; i <= w + l + 2; ++i) {
            const Extended f = minFreq + i * step;
            count = BinCount(previous, f, df);
            if (l + i <= last) work[l + i] = ColumnValue(kind, viewState, bins, FreqToBin(previous), count, df);
            previous = f;
        }
    } else {
        const Extended logMin = std::log10(minFreq);
        const Extended step = (std::log10(maxFreq) - logMin) / w;
        Extended previous = minFreq;
        for (int i = 1; i <= w + l; ++i) {
            const Extended f = Round(std::pow(10.0L, logMin + i * step));
            count = BinCount(previous, f, df);
            if (l + i <= last) work[l + i] = ColumnValue(kind, viewState, bins, FreqToBin(previous), count, df);
            previous = f;
        }
    }

    if (viewState.DrawingMode == DrawingModeBar) {
        for (int x = first; x <= last; ++x) pixelValues[x] = work[x];
    } else {
        for (int x = first; x <= last; ++x) pixelValues[x] = 0;
        auto column = [&](int k) {
            return linear ? LinAxisPos(w, minFreq, maxFreq, k * df) : LogAxisPos(w, minFreq, maxFreq, k * df);
        };
        ForEachBinColumn(FreqToBin(minFreq), FreqToBin(maxFreq), column, [&](int, int x) {
            if (x >= first && x <= last) pixelValues[x] = work[x];
        });
    }
    binsPerPixel = count;
}

void ReduceToPixels(int kind, const Spectrum_ViewState& viewState, int bank, std::span<Extended> pixelValues,
                    Extended& binsPerPixel, int l, int r) {
    if (r - l < 1 || l < 0 || !IsDataBank(bank) || pixelValues.empty()) return;
    if (viewState.XAxis != XAxisLinear && (viewState.MinFreq <= 0 || viewState.MaxFreq <= 0)) return;
    ReduceToPixels(kind, viewState, std::span<const ComplexValue>(DataBank[bank]), pixelValues, binsPerPixel, l, r);
    if (kind < FirstPluginSlot && BankEnergy(bank) > 0) {
        const int ownBank = BankOfMeasurementKind(kind);
        const int rate = InputSampleRate();
        ComputeThirdOctaveBands(kind, ownBank, viewState, rate, FFTLength());
        ComputeOctaveBands(kind, ownBank, viewState, rate, FFTLength());
    }
}

}  // namespace velquor
