#pragma once
// Thiele/Small parameters from impedance curves: a resonance search on any
// curve, and the full computation from a free-air curve (Curve 1) and a
// curve with an added mass or on a closed box (Curve 2).
//
// Units as entered and shown: Re ohm, Sd cm2, Diameter cm, Ma g, Vt litres;
// results in Hz, ohm, mH, mm/N, g, kg/s, T.m, %, dB and litres. Inside the
// full computation masses are kg, compliances m/N and volumes m3 until the
// final scaling. rho c^2 = 142000 Pa.

#include <string>

#include "plugins/impedance/ImpedanceComputation.h"

namespace velquor::ombrix {

struct TSInputs {
    Extended Re = NotSet, Sd = NotSet, Diameter = NotSet, Ma = NotSet, Vt = NotSet;
    Extended FreqGetRe = 20;
    int Method = 0;  // 0 "Delta mass", 1 "Delta Compliance"
};

struct TSResults {
    Extended Fs = NotSet, Zmax = NotSet, Le = NotSet, Qes = NotSet, Qms = NotSet, Qts = NotSet;
    Extended Cms = NotSet, Mms = NotSet, Mmd = NotSet, Rms = NotSet, BL = NotSet, Eta0 = NotSet;
    Extended RefSensitivity = NotSet, Sensitivity = NotSet, Vas = NotSet;
    Extended F1 = NotSet, F2 = NotSet, F1Box = NotSet, F2Box = NotSet, Fs2 = NotSet, Mair = NotSet, Cmb = NotSet;
};

struct StoredCurve {
    StoredCurve() : Data(CurveElements) {}
    Curve Data;
    int Size = -1;
    int Rate = 0;  // Hz of its bins when stored (a loaded file's own); 0: the analysis' rate
    bool Set = false, Plot = false;
    std::string Label;
    Extended Zmax = 0, Fs = 0;
};

// Bins kLow..kHigh of a search: round(minFreq / df) .. round(fTop / df), both at most fftSize.
struct SearchRange {
    Extended Df = 1;
    int KLow = 0, KHigh = 0;
};
SearchRange MakeSearchRange(int sampleRate, int fftSize, Extended minFreq, Extended fTop);
// 5000 Hz at rates of 10,000 Hz and above, else 3200 Hz.
Extended ResonanceSearchTop(int sampleRate);
constexpr Extended CrossingSearchTop = 10000;

// First bin above t, then the first bin below t after it; -1 when not found,
// also when the band's first reading is already above t. Bins of (0, 0) hold
// no reading and are passed over.
struct Crossings {
    int K1 = -1, K2 = -1;
    bool Found() const { return K1 >= 0 && K2 >= 0; }
};
Crossings FindCrossings(const Curve& curve, const SearchRange& range, Extended t);

struct Resonance {
    Extended Zmax = 0, Fs = 0, Qts = -1;
};
// The largest |Z| (lowest bin of equal peaks) and, with Re set and not 0, Qts.
Resonance FindResonance(const Curve& curve, const SearchRange& range, Extended re);

// Fs and Zmax of the curve; with Re set and not 0 also F1, F2 and the Qs.
void ComputeQs(const Curve& curve, const SearchRange& range, const TSInputs& in, TSResults& out);

struct ThieleSmallState {
    TSInputs Inputs;
    TSResults Results;
    StoredCurve Curve1, Curve2;
    bool FullComputationDone = false;  // the export button is enabled
};

// Stores the analysis' current curve as Curve 1 or 2 (which = 1, 2), with
// the rate of its bins (0: whatever rate the analysis has later).
void StoreCurve(ThieleSmallState& ts, int which, const Curve& curve, int fftSize, const std::string& label,
                int sampleRate = 0);
// The bins of a search on a stored curve: its own size and rate (`sampleRate`
// when it has none), with the resonance top of that rate when fTop is 0.
SearchRange CurveSearchRange(const StoredCurve& c, int sampleRate, Extended minFreq, Extended fTop = 0);
// Resonances of both set curves, each on its own bins: the method that their
// shift implies (0 when Curve 2 resonates lower, else 1), or -1 while a curve is missing.
int MethodFromResonances(ThieleSmallState& ts, int sampleRate, Extended minFreq);

// Whether "Compute T-S" may be enabled: -1 leaves its state alone (the
// curves are not both set at one size), else 0 or 1.
int ComputeReadiness(const ThieleSmallState& ts);
bool CurvesComparable(const ThieleSmallState& ts);

enum class TSOutcome { Computed, CurvesMissing, NoData, SameResonance, InputMissing };
struct TSEnvironment {
    int SampleRate = 48000;
    int FftSize = 4096;
    Extended MinComputFrequency = 20;
    int DataLength = 0;
    Extended SpeedOfSound = 343;
};
TSOutcome ComputeThieleSmall(ThieleSmallState& ts, const TSEnvironment& env);

// |Z| of the bin nearest `freq`, kept to 2 decimals as the Re edit shows it.
Extended ReadReAt(const Curve& curve, Extended freq, int sampleRate, int fftSize);
// Sd as entered (a value not above 0 becomes 0.0001 cm2) and the diameter that goes with it.
Extended UsableSd(Extended sdCm2);
Extended DiameterOfSd(Extended sdCm2);
Extended SdOfDiameter(Extended diameterCm);

// 330.3 sqrt(1 + T / 273.15) m/s.
Extended SpeedOfSoundAt(Extended celsius);

}  // namespace velquor::ombrix
