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

// The value of one column over bins k0..k0 + count - 1; valueOf(k) is the
// displayed value of bank element k.
template <class ValueOf>
Extended ColumnValue(const Spectrum_ViewState& viewState, const ValueOf& valueOf, int k0, int count) {
    const bool db = viewState.YMode == YModeDb;
    Extended best = db ? -1e1000L : 0;
    for (int k = k0; k < k0 + count; ++k) {
        const Extended v = valueOf(k);
        best = db ? std::max(best, v) : LargerMagnitude(best, v);
    }
    return best;
}

int BinCount(Extended from, Extended to, Extended df) {
    const Extended count = (to - from) / df + 1;
    if (!(count >= 1)) return 1;
    return static_cast<int>(std::min<Extended>(Round(count), DataBankElements));
}

// Whether any element holds energy (a sum of squares above 0), found by the first non-zero one.
bool BankHasEnergy(int bank) {
    const int last = std::min(FFTLength(), DataBankElements - 1);
    for (int k = 0; k <= last; ++k) {
        const ComplexValue& v = DataBank[bank][k];
        if (v.Re != 0 || v.Im != 0) return true;
    }
    return false;
}

template <class ValueOf>
void Reduce(const Spectrum_ViewState& viewState, const ValueOf& valueOf, std::span<Extended> pixelValues,
            Extended& binsPerPixel, int l, int r) {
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
            if (l + i <= last) work[l + i] = ColumnValue(viewState, valueOf, FreqToBin(previous), count);
            previous = f;
        }
    } else {
        const Extended logMin = std::log10(minFreq);
        const Extended step = (std::log10(maxFreq) - logMin) / w;
        Extended previous = minFreq;
        // Column L is MinFreq itself, as on the linear axis: a bin drawn there needs a value.
        if (l <= last) work[l] = ColumnValue(viewState, valueOf, FreqToBin(minFreq), 1);
        for (int i = 1; i <= w + l; ++i) {
            const Extended f = Round(std::pow(10.0L, logMin + i * step));
            count = BinCount(previous, f, df);
            if (l + i <= last) work[l + i] = ColumnValue(viewState, valueOf, FreqToBin(previous), count);
            previous = f;
        }
    }

    if (viewState.DrawingMode == DrawingModeBar) {
        for (int x = first; x <= last; ++x) pixelValues[x] = work[x];
    } else {
        for (int x = first; x <= last; ++x) pixelValues[x] = 0;
        const BinColumns columns(!linear, w, minFreq, maxFreq, df);
        columns.ForEach(FreqToBin(minFreq), FreqToBin(maxFreq), [&](int, int x) {
            if (x >= first && x <= last) pixelValues[x] = work[x];
        });
    }
    binsPerPixel = count;
}

}  // namespace

void ReduceToPixels(int kind, const Spectrum_ViewState& viewState, std::span<const ComplexValue> bins,
                    std::span<Extended> pixelValues, Extended& binsPerPixel, int l, int r) {
    const BinDisplayKernel kernel(kind, viewState, FFTLength());
    auto valueOf = [&](int k) {
        return kernel((k >= 0 && k < static_cast<int>(bins.size())) ? bins[k] : ComplexValue{});
    };
    Reduce(viewState, valueOf, pixelValues, binsPerPixel, l, r);
}

void ReduceValuesToPixels(const Spectrum_ViewState& viewState, std::span<const Extended> binValues,
                          Extended outsideValue, std::span<Extended> pixelValues, Extended& binsPerPixel, int l,
                          int r) {
    auto valueOf = [&](int k) {
        return (k >= 0 && k < static_cast<int>(binValues.size())) ? binValues[k] : outsideValue;
    };
    Reduce(viewState, valueOf, pixelValues, binsPerPixel, l, r);
}

void RefreshBandValues(int kind, int bank, const Spectrum_ViewState& viewState) {
    if (kind >= FirstPluginSlot || !IsDataBank(bank) || !BankHasEnergy(bank)) return;
    const int ownBank = BankOfMeasurementKind(kind);
    const int rate = InputSampleRate();
    ComputeThirdOctaveBands(kind, ownBank, viewState, rate, FFTLength());
    ComputeOctaveBands(kind, ownBank, viewState, rate, FFTLength());
}

void ReduceToPixels(int kind, const Spectrum_ViewState& viewState, int bank, std::span<Extended> pixelValues,
                    Extended& binsPerPixel, int l, int r) {
    if (r - l < 1 || l < 0 || !IsDataBank(bank) || pixelValues.empty()) return;
    if (viewState.XAxis != XAxisLinear && (viewState.MinFreq <= 0 || viewState.MaxFreq <= 0)) return;
    ReduceToPixels(kind, viewState, std::span<const ComplexValue>(DataBank[bank]), pixelValues, binsPerPixel, l, r);
    RefreshBandValues(kind, bank, viewState);
}

}  // namespace velquor
