#pragma once
// The "Impedance" model of the simulated sound card: a loudspeaker driver
// (or a resistor) in series with R1, fed from output 1. Input 1 records the
// voltage across the load, input 2 the voltage across R1 (wiring 2 swaps
// them). With a stereo output the card feeds input 2 from output 2, which
// carries the same stimulus as output 1.
//
// Load: Z = Re + j w Le + Bl^2 / (Rms + j w M + K / (j w)), the motional
// branch from fs, Qms, Qes and Mms (Mms includes one air load
// 0.575 Sd^1.5): K = w_s^2 Mms, Rms = w_s Mms / Qms, Bl^2 = w_s Mms Re / Qes.
// An added mass adds to M; a closed box of volume Vt adds the stiffness
// rho c^2 Sd^2 / Vt (rho c^2 = 142000 Pa) and 0.85 air loads to M.
//
// Each branch is an FIR made by frequency sampling of its closed form times
// one smooth roll-off shared by both branches (1 up to 20 kHz, or 0.9 x the
// Nyquist frequency when lower, falling to 0 at Nyquist as a raised
// cosine), delayed by JigDelay samples. The ratio of the branches is
// therefore exact below the roll-off, and each branch matches its closed
// form to about 1e-6 there.
//
// Settings, section "SimulatedCard" (defaults in brackets): "JigRe" (6 ohm),
// "JigLe" (0.5 mH), "JigFs" (55 Hz), "JigQms" (3), "JigQes" (0.4), "JigMms"
// (20 g), "JigSd" (200 cm2), "JigAddedMass" (0 g), "JigBoxVolume" (0 l: no
// box), "JigLoad" ("Driver" or "Resistor"), "JigResistor" (8.5 ohm), "JigR1"
// (1000 ohm), "JigWiring" (1 or 2). GUI thread only.

#include <complex>
#include <vector>

#include "platform/wave/DeviceModels.h"

namespace velquor {

constexpr const char* ImpedanceJigModelName = "Impedance";
constexpr int JigDelay = 256;  // samples, so that the roll-off's ringing stays causal

struct ImpedanceJig {
    double Re = 6, LeMilliHenry = 0.5, Fs = 55, Qms = 3, Qes = 0.4, MmsGrams = 20, SdCm2 = 200;
    double AddedMassGrams = 0, BoxVolumeLitres = 0;
    bool ResistorLoad = false;
    double Resistor = 8.5;
    double R1 = 1000;
    int Wiring = 1;
};

ImpedanceJig ReadImpedanceJigSettings();

// The load's impedance at f Hz, ohms.
std::complex<double> JigLoadImpedance(const ImpedanceJig& jig, double f);
// Transfer from output 1 to input `channel` (0, 1) at f Hz, without roll-off or delay.
std::complex<double> JigBranch(const ImpedanceJig& jig, int channel, double f);
double JigRollOff(double f, int sampleRate);
// The branch's FIR at `sampleRate` (a power of 2 of at least 1.3 s).
std::vector<double> JigBranchResponse(const ImpedanceJig& jig, int channel, int sampleRate);

// Models for the card: the branch FIRs, with the configuration's gain and latency.
DeviceModelMaker MakeImpedanceJigModels(const SimulatedCardConfig& config, const ImpedanceJig& jig);

}  // namespace velquor
