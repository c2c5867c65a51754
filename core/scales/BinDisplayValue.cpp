#include "core/scales/BinDisplayValue.h"

#include <cmath>
#include <numbers>

#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"

namespace velquor {

PlugViewValueFunction PlugViewValueHook;

namespace {

constexpr Extended Sqrt2 = std::numbers::sqrt2_v<long double>;

// Transfer-function measurements refer the level to the stimulus amplitude.
Extended TransferFunctionScale(Extended value, Extended gain, int n) {
    const Extended milliVolt = SignalAmplitmVolt > 0 ? SignalAmplitmVolt : 1000;
    return gain * n * value / (2 * Sqrt2 * milliVolt / 1000);
}

}  // namespace

Extended WindowCoherentGain(const std::string& windowName) {
    if (windowName == "Full-B-H") return 0.35875L;
    if (windowName == "Full-Hanning") return 0.5L;
    if (windowName == "Full-Hamming") return 0.54L;
    if (windowName == "Full-Blackman") return 0.42L;
    if (windowName == "Full-Bartlett") return 0.5L;
    return 1;
}

Extended BinDisplayValue(int kind, const ComplexValue& bin, const Spectrum_ViewState& viewState, int n,
                         Extended /*freq*/) {
    const Extended g = WindowCoherentGain(CurrentWindowName);
    const Extended re = bin.Re;
    const Extended im = bin.Im;
    switch (viewState.YAxis) {
        case YAxisMagnitude: {
            if (n <= 0) return 0;
            const Extended k = AmpliCalibration.ConstantMoltSpec > 0 ? AmpliCalibration.ConstantMoltSpec : 1;
            Extended a = std::sqrt(2 * (re * re + im * im) / k * 2) / n / g;
            if (TransFuncMeas) a = TransferFunctionScale(a, g, n);
            switch (viewState.YScale) {
                case YScaleModuleLin: return a;
                case YScalePowerLin: return a * a;
                case YScalePowerDb: return a * a > 0 ? 10 * Log10(a * a) : 0;
                default: return 0;
            }
        }
        case YAxisPhase: return PhaseAngle(re, im) / (2 * std::numbers::pi_v<long double>) * 360;
        case YAxisRealPart:
        case YAxisImaginaryPart: {
            if (n <= 0) return 0;
            const Extended part = viewState.YAxis == YAxisRealPart ? re : im;
            const Extended r = Sqrt2 * part / n / g;
            return TransFuncMeas ? TransferFunctionScale(r, g, n) : r;
        }
        case YAxisPlugin:
            if (!IsPluginKind(kind) || !PlugViewValueHook) return 0;
            return PlugViewValueHook(PluginTable[kind].FileName, bin, kind);
        default: return 0;
    }
}

}  // namespace velquor
