/*
 * Turns a loudspeaker or resistor in series with R1 into two impulse responses that a simulated
 * card can convolve with its output. Settings are read into an ImpedanceJig; the load impedance
 * follows from it, then the voltage divider of each channel, sampled over frequency and
 * transformed into an FIR. The maker at the end hands that FIR to an ImpulseFileModel, so the
 * convolution, gain and latency are done there.
 */
#include "core/engine/ImpedanceJigDevice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/engine/ImpulseFileDevice.h"
#include "core/shared/SettingsStore.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double AirStiffness = 142000;  // rho c^2, Pa
constexpr double BoxAirLoads = 0.85;
constexpr double ResponseSeconds = 1.3;

// A missing key is written back with its default, so the settings file ends up listing each one; a
// stored infinity or NaN falls back to the default.
double Number(const char* key, double def) {
    IniFile& ini = Settings();
    if (!ini.ValueExists("SimulatedCard", key)) ini.WriteFloat("SimulatedCard", key, def);
    const double v = static_cast<double>(ini.ReadFloat("SimulatedCard", key, def));
    return std::isfinite(v) ? v : def;
}

// A value that must be above 0 to make a load.
double Positive(double v, double def) { return v > 0 ? v : def; }

}  // namespace

// Values that later divide or must make a real load go back to their default when 0 or below;
// inductance, added mass and box volume may be 0 and are clamped there.
ImpedanceJig ReadImpedanceJigSettings() {
    const ImpedanceJig d;
    ImpedanceJig j;
    j.Re = Positive(Number("JigRe", d.Re), d.Re);
    j.LeMilliHenry = std::max(0.0, Number("JigLe", d.LeMilliHenry));
    j.Fs = Positive(Number("JigFs", d.Fs), d.Fs);
    j.Qms = Positive(Number("JigQms", d.Qms), d.Qms);
    j.Qes = Positive(Number("JigQes", d.Qes), d.Qes);
    j.MmsGrams = Positive(Number("JigMms", d.MmsGrams), d.MmsGrams);
    j.SdCm2 = Positive(Number("JigSd", d.SdCm2), d.SdCm2);
    j.AddedMassGrams = std::max(0.0, Number("JigAddedMass", 0));
    j.BoxVolumeLitres = std::max(0.0, Number("JigBoxVolume", 0));
    IniFile& ini = Settings();
    if (!ini.ValueExists("SimulatedCard", "JigLoad")) ini.WriteString("SimulatedCard", "JigLoad", "Driver");
    // The match is exact: any other text, "resistor" included, selects the driver.
    j.ResistorLoad = ini.ReadString("SimulatedCard", "JigLoad", "Driver") == "Resistor";
    j.Resistor = Positive(Number("JigResistor", d.Resistor), d.Resistor);
    j.R1 = Positive(Number("JigR1", d.R1), d.R1);
    j.Wiring = Number("JigWiring", d.Wiring) == 2 ? 2 : 1;
    return j;
}

std::complex<double> JigLoadImpedance(const ImpedanceJig& jig, double f) {
    if (jig.ResistorLoad) return jig.Resistor;
    const double w = 2 * Pi * f, ws = 2 * Pi * jig.Fs;
    const double mms = jig.MmsGrams / 1000, sd = jig.SdCm2 * 1e-4;
    double mass = mms + jig.AddedMassGrams / 1000;
    // Uses the mass without additions, so an added mass lowers the resonance instead of changing
    // the suspension.
    double stiffness = ws * ws * mms;
    if (jig.BoxVolumeLitres > 0) {
        mass += BoxAirLoads * 0.575 * std::pow(sd, 1.5);
        // With Sd 200 cm2 and a 10 litre box this adds 142000 * 0.02^2 / 0.01 = 5680 N/m.
        stiffness += AirStiffness * sd * sd / (jig.BoxVolumeLitres / 1000);
    }
    const double rms = ws * mms / jig.Qms;
    // At resonance bl2 / rms is Re * Qms / Qes: the defaults give 6 * 3 / 0.4 = 45 ohm on top of
    // Re.
    const double bl2 = ws * mms * jig.Re / jig.Qes;
    const std::complex<double> electrical(jig.Re, w * jig.LeMilliHenry / 1000);
    if (w == 0) return electrical;  // the cone's stiffness holds it still
    const std::complex<double> mechanical(rms, w * mass - stiffness / w);
    return electrical + bl2 / mechanical;
}

std::complex<double> JigBranch(const ImpedanceJig& jig, int channel, double f) {
    const std::complex<double> z = JigLoadImpedance(jig, f);
    // Wiring 1 puts channel 0 across the load, wiring 2 channel 1; the other channel gets R1. The
    // two branches add up to 1.
    const bool acrossLoad = (channel == 0) == (jig.Wiring != 2);
    return (acrossLoad ? z : std::complex<double>(jig.R1)) / (jig.R1 + z);
}

double JigRollOff(double f, int sampleRate) {
    const double nyquist = sampleRate / 2.0;
    // At 48 kHz the fall runs from 20000 to 24000 Hz and passes 0.5 at 22000; at 32 kHz it starts
    // at 14400.
    const double start = std::min(20000.0, 0.9 * nyquist);
    f = std::fabs(f);
    if (f <= start) return 1;
    if (f >= nyquist) return 0;
    // A raised cosine of a warped argument: flat to higher derivatives at both
    // ends, so the FIR's time aliasing stays far below 1e-5.
    const double u = (f - start) / (nyquist - start);
    return 0.5 * (1 + std::cos(Pi * (u - std::sin(2 * Pi * u) / (2 * Pi))));
}

std::vector<double> JigBranchResponse(const ImpedanceJig& jig, int channel, int sampleRate) {
    // At 48 kHz 1.3 s is 62400 samples, which gives order 16 and 65536 points, unless MaxFftOrder
    // stops it earlier.
    int order = 1;
    while (order < MaxFftOrder && (1 << order) < ResponseSeconds * sampleRate) ++order;
    const int m = 1 << order;
    // The transform's array counts from 1: bin k sits at k + 1 and element 0 stays unused.
    std::vector<ComplexValue> spectrum(static_cast<std::size_t>(m) + 1);
    for (int k = 0; k <= m / 2; ++k) {
        const double f = static_cast<double>(k) * sampleRate / m;
        const double delay = -2 * Pi * k * JigDelay / m;
        const std::complex<double> h =
            JigBranch(jig, channel, f) * JigRollOff(f, sampleRate) * std::polar(1.0, delay);
        spectrum[k + 1] = {h.real(), h.imag()};
        // The upper half mirrors the lower as complex conjugates, which makes the response real;
        // bins 0 and m / 2 have no partner.
        if (k > 0 && k < m / 2) spectrum[m - k + 1] = {h.real(), -h.imag()};
    }
    spectrum[m / 2 + 1].Im = 0;  // a real response
    InverseComplexFFT(spectrum.data(), order);
    std::vector<double> response(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) response[i] = spectrum[i + 1].Re;
    return response;
}

// The maker keeps copies of both settings and computes the FIR anew for the rate of each open.
// JigDelay comes on top of the configured latency.
DeviceModelMaker MakeImpedanceJigModels(const SimulatedCardConfig& config, const ImpedanceJig& jig) {
    return [config, jig](int channel, int rate) -> std::unique_ptr<DeviceUnderTest> {
        if (channel < 0 || channel > 1 || rate <= 0) return nullptr;
        const SimulatedCardConfig c = SanitisedConfig(config, rate);
        return std::make_unique<ImpulseFileModel>(JigBranchResponse(jig, channel, rate), c.Gain, c.Latency);
    };
}

}  // namespace velquor
