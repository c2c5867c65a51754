/*
 * Turns one scroll position of a frequency window into the texts and swatch colours of the
 * sixteen-row values list. Scale labels, caption and scroll limit come first; the rows then read
 * FFT bins or, on the octave axis, the stored band values. The scale limits are in-out parameters:
 * a degenerate range is replaced while the rows are built, and the caller keeps the replacement.
 */
#include "graphs/FreqValuesTable.h"

#include <algorithm>
#include <cmath>

#include "core/scales/AxisMapping.h"
#include "core/scales/BankAccess.h"
#include "core/scales/BinDisplayValue.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "platform/Colors.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

std::string General4(Extended v) { return FloatToStrF(v, FloatFormat::General, 4, 0); }

// A Y axis or magnitude scale not listed here leaves the suffix empty, so the caption is just
// "Frequency Values ".
std::string CaptionOf(const Spectrum_ViewState& view) {
    std::string suffix;
    switch (view.YAxis) {
        case YAxisMagnitude:
            if (view.YScale == YScaleModuleLin) suffix = "(Magnitude Module (Linear))";
            else if (view.YScale == YScalePowerLin) suffix = "(Magnitude Module (Power))";
            else if (view.YScale == YScalePowerDb) suffix = "(Mag. Mod. Power (dB))";
            break;
        case YAxisPhase: suffix = "(Phase)"; break;
        case YAxisRealPart: suffix = "(Real Part)"; break;
        case YAxisImaginaryPart: suffix = "(Imaginary Part)"; break;
        case YAxisPlugin: suffix = "(Custom)"; break;
        default: break;
    }
    return "Frequency Values " + suffix;
}

}  // namespace

FreqValuesTable ComputeFreqValues(int kind, const Spectrum_ViewState& view, Extended& scaleBottom,
                                  Extended& scaleTop, int scrollPosition) {
    FreqValuesTable t;
    Extended d = std::max(std::fabs(scaleTop), std::fabs(scaleBottom));
    if (view.YMode == YModeSymmetric) {
        t.TopLabel = "+/-" + General4(d);
        t.MiddleLabel = "+/-" + General4(d / 2);
        t.BottomLabel = "+/-" + General4((scaleTop + scaleBottom) / 2);
    } else {
        t.TopLabel = General4(scaleTop);
        t.MiddleLabel = General4(view.YMode == YModeDb ? (scaleTop - scaleBottom) / 2 + scaleBottom
                                                       : (scaleTop - scaleBottom) / 2);
        t.BottomLabel = General4(scaleBottom);
    }
    const int n = FFTLength();
    // For a length divisible by 16 the last page ends at bin n / 2: n = 4096 gives 254, and 8 *
    // 254 + 16 = 2048. Lengths under 32 would go negative, hence the floor of 0.
    t.ScrollMax = std::max(0, n / 16 - 2);
    t.Caption = CaptionOf(view);
    const Extended df = BinWidth();
    const std::optional<int> bank = KnownBankOfMeasurementKind(kind);
    const bool bands = view.XAxis == XAxisOctaveBands;
    const bool third = view.Octave == OctaveThird;
    // Third-octave rows start at band 11, so position 17 puts band 17 + 16 + 10 = 43, the highest
    // the range test accepts, in the last row.
    if (bands) t.ScrollMax = third ? 17 : 0;
    t.Position = std::clamp(scrollPosition, 0, t.ScrollMax);

    for (int r = 1; r <= 16; ++r) {
        Extended f = 0, value = 0;
        if (!bands) {
            // Row 1 at position 0 is bin 1, so bin 0 is not listed; position 2 starts at bin 17.
            f = df * 8 * t.Position + df * r;
            if (bank) value = BinDisplayValue(kind, BankBin(*bank, FreqToBin(f)), view, n, f);
        } else if (scrollPosition + r + (third ? 10 : 0) <= 43 && bank) {
            // The range test uses the position as found, the look-up the narrowed one.
            const int k = t.Position + r + (third ? 10 : 0);
            f = third ? ThirdOctaveBandCentres[k] : OctaveBandCentres[k];
            value = third ? ThirdOctaveBandValues[*bank][k] : OctaveBandValues[*bank][k];
        }
        // Has to come before the divisions by d and by the range below.
        if (std::fabs(scaleTop - scaleBottom) < 1e-12L || std::fabs(d) < 1e-12L) {
            scaleTop = 1;
            scaleBottom = -0.1L;
            d = 1.1L;
        }
        // In symmetric mode the sign is dropped, so 5 and -5 with d = 10 both give 0.5. Otherwise
        // it is the fraction of the range: -25 on a scale of -100 to 0 gives 0.75.
        const Extended x = view.YMode == YModeSymmetric ? std::fabs(value / d)
                                                        : std::fabs((value - scaleBottom) / (scaleTop - scaleBottom));
        FreqValuesRow& row = t.Rows[static_cast<std::size_t>(r - 1)];
        WavelengthToRGB(x, row.R, row.G, row.B);
        row.Value = value == 0 ? "undefined" : FloatToStrF(value, FloatFormat::Fixed, 12, 10);
        row.Frequency = FloatToStrF(f, FloatFormat::Fixed, 6, 3);
    }
    return t;
}

}  // namespace velquor
