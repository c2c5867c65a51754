#include "plugins/impedance/ThieleSmall.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/NumberFormat.h"
#include "platform/math/MathFunctions.h"

namespace velquor::ombrix {

namespace {

constexpr Extended Pi = std::numbers::pi_v<long double>;
constexpr Extended AirStiffness = 142000;  // rho c^2, Pa
constexpr Extended FourPiSquared = 39.47841760435743L;

bool Usable(Extended v) { return IsSet(v) && v != 0; }

// Air load of one side of the cone, kg, from Sd in cm2.
Extended AirLoadMass(Extended sdCm2) { return 0.575L * PowerOf(sdCm2 * 0.0001L, 1.5L); }

struct QValues {
    Extended F1 = NotSet, F2 = NotSet, Qms = NotSet, Qes = NotSet, Qts = NotSet;
};

// The Qs from a resonance of height zmax at fs, by the crossings at sqrt(r0) Re.
// Without both crossings the Qs stay unset.
QValues QsOf(const Curve& curve, const SearchRange& range, Extended zmax, Extended fs, Extended re) {
    QValues q;
    const Extended r0 = zmax / re;
    const Crossings c = FindCrossings(curve, range, std::sqrt(r0) * re);
    if (!c.Found()) return q;
    q.F1 = c.K1 * range.Df;
    q.F2 = c.K2 * range.Df;
    if (q.F2 != q.F1) q.Qms = std::sqrt(r0) * fs / (q.F2 - q.F1);
    if (IsSet(q.Qms) && r0 != 1) q.Qes = q.Qms / (r0 - 1);
    if (IsSet(q.Qes) && q.Qms + q.Qes != 0) q.Qts = q.Qms * q.Qes / (q.Qms + q.Qes);
    return q;
}

// Rms, BL, Vas, efficiency and sensitivities from SI values (kg, m/N).
void DerivedValues(TSResults& r, const TSInputs& in, Extended speedOfSound) {
    const Extended ws = 2 * Pi * r.Fs;
    const Extended sd = in.Sd * 0.0001L;
    r.Vas = AirStiffness * sd * sd * r.Cms;
    // Values of an earlier computation must not stand beside Qs that this one could not find.
    r.Rms = r.BL = r.Eta0 = r.RefSensitivity = r.Sensitivity = NotSet;
    if (Usable(r.Qms)) r.Rms = ws * r.Mms / r.Qms;
    if (!Usable(r.Qes)) return;
    const Extended bl2 = ws * r.Mms * in.Re / r.Qes;
    if (bl2 >= 0) r.BL = std::sqrt(bl2);
    const Extended c = speedOfSound > 0 ? speedOfSound : 343;
    const Extended eta = 4 * Pi * Pi * r.Fs * r.Fs * r.Fs * r.Vas / (c * c * c * r.Qes);
    if (!(eta > 0)) return;
    r.Eta0 = 100 * eta;
    r.RefSensitivity = 112.1L + 10 * std::log10(eta);
    if (in.Re > 0) r.Sensitivity = r.RefSensitivity + 10 * std::log10(8 / in.Re);
}

}  // namespace

Extended ReadReAt(const Curve& curve, Extended freq, int sampleRate, int fftSize) {
    const SearchRange r = MakeSearchRange(sampleRate, fftSize, freq, freq);
    const Extended m = BinMagnitude(curve[r.KLow]);
    return TryStrToFloat(FloatToStrF(m, FloatFormat::Fixed, 4, 2)).value_or(m);
}

Extended UsableSd(Extended sdCm2) { return sdCm2 > 0 ? sdCm2 : 0.0001L; }
Extended DiameterOfSd(Extended sdCm2) { return std::sqrt(4 * sdCm2 / Pi); }
Extended SdOfDiameter(Extended diameterCm) { return Pi * diameterCm * diameterCm / 4; }

Extended ResonanceSearchTop(int sampleRate) { return sampleRate >= 10000 ? 5000 : 3200; }

Extended SpeedOfSoundAt(Extended celsius) { return 330.3L * std::sqrt(1 + celsius / 273.15L); }

SearchRange MakeSearchRange(int sampleRate, int fftSize, Extended minFreq, Extended fTop) {
    SearchRange r;
    r.Df = fftSize > 0 ? Extended(sampleRate) / fftSize : 1;
    if (!(r.Df > 0)) r.Df = 1;
    // Bins stay in the computed half spectrum.
    const int top = std::max(fftSize / 2, 0);
    r.KLow = static_cast<int>(std::clamp<std::int64_t>(Round(minFreq / r.Df), 0, top));
    r.KHigh = static_cast<int>(std::clamp<std::int64_t>(Round(fTop / r.Df), 0, top));
    return r;
}

Crossings FindCrossings(const Curve& curve, const SearchRange& range, Extended t) {
    Crossings c;
    bool first = true;
    for (int k = range.KLow; k <= range.KHigh; ++k) {
        // A bin of (0, 0) holds no reading (a silent denominator, or a bin that a
        // loaded file with wider spacing left empty): it is neither above nor below.
        if (curve[k].Re == 0 && curve[k].Im == 0) continue;
        const Extended m = BinMagnitude(curve[k]);
        if (c.K1 < 0) {
            // A curve already above t where the band starts crosses it below the
            // band (a resonance near the minimum computation frequency): the
            // band's first reading is no crossing, and Qs from it come out far too high.
            if (m > t && first) return c;
            if (m > t) c.K1 = k;
        } else if (m < t) {
            c.K2 = k;
            break;
        }
        first = false;
    }
    return c;
}

Resonance FindResonance(const Curve& curve, const SearchRange& range, Extended re) {
    Resonance r;
    int peak = range.KLow;
    for (int k = range.KLow; k <= range.KHigh; ++k) {
        const Extended m = BinMagnitude(curve[k]);
        if (m > r.Zmax) r.Zmax = m, peak = k;
    }
    // A maximum on the last bin is the voice coil's inductance still rising
    // at the top of the search (a low-Q driver with some Le), not a resonance:
    // the resonance is then the highest peak inside the band.
    if (peak == range.KHigh && peak > range.KLow) {
        Resonance inner;
        int innerPeak = -1;
        for (int k = range.KLow + 1; k < range.KHigh; ++k) {
            const Extended m = BinMagnitude(curve[k]);
            if (m > inner.Zmax && m > BinMagnitude(curve[k - 1]) && m >= BinMagnitude(curve[k + 1]))
                inner.Zmax = m, innerPeak = k;
        }
        if (innerPeak >= 0) r.Zmax = inner.Zmax, peak = innerPeak;
    }
    r.Fs = peak * range.Df;
    if (!Usable(re)) return r;
    const QValues q = QsOf(curve, range, r.Zmax, r.Fs, re);
    if (IsSet(q.Qts)) r.Qts = q.Qts;
    return r;
}

void ComputeQs(const Curve& curve, const SearchRange& range, const TSInputs& in, TSResults& out) {
    const Resonance r = FindResonance(curve, range, in.Re);
    out.Zmax = r.Zmax;
    out.Fs = r.Fs;
    if (!Usable(in.Re)) return;
    const QValues q = QsOf(curve, range, out.Zmax, out.Fs, in.Re);
    out.F1 = q.F1;
    out.F2 = q.F2;
    out.Qms = q.Qms;
    out.Qes = q.Qes;
    out.Qts = q.Qts;
}

void StoreCurve(ThieleSmallState& ts, int which, const Curve& curve, int fftSize, const std::string& label,
                int sampleRate) {
    StoredCurve& c = which == 2 ? ts.Curve2 : ts.Curve1;
    c.Set = true;
    c.Rate = std::max(sampleRate, 0);
    c.Label = label;
    std::fill(c.Data.begin(), c.Data.end(), ComplexValue{});
    std::copy_n(curve.begin(), std::min(fftSize, MaxFftSize) + 1, c.Data.begin());
    c.Size = fftSize;
}

SearchRange CurveSearchRange(const StoredCurve& c, int sampleRate, Extended minFreq, Extended fTop) {
    const int rate = c.Rate > 0 ? c.Rate : sampleRate;
    return MakeSearchRange(rate, c.Size, minFreq, fTop > 0 ? fTop : ResonanceSearchTop(rate));
}

int MethodFromResonances(ThieleSmallState& ts, int sampleRate, Extended minFreq) {
    if (!ts.Curve1.Set || !ts.Curve2.Set) return -1;
    for (StoredCurve* c : {&ts.Curve1, &ts.Curve2}) {
        const Resonance r = FindResonance(c->Data, CurveSearchRange(*c, sampleRate, minFreq), ts.Inputs.Re);
        c->Zmax = r.Zmax;
        c->Fs = r.Fs;
    }
    return ts.Curve2.Fs < ts.Curve1.Fs ? 0 : 1;
}

bool CurvesComparable(const ThieleSmallState& ts) {
    return ts.Curve1.Set && ts.Curve2.Set && ts.Curve1.Size == ts.Curve2.Size;
}

int ComputeReadiness(const ThieleSmallState& ts) {
    if (!CurvesComparable(ts)) return -1;
    const TSInputs& in = ts.Inputs;
    const bool methodInput = in.Method == 0 ? IsSet(in.Ma) : IsSet(in.Vt);
    return IsSet(in.Re) && IsSet(in.Sd) && methodInput ? 1 : 0;
}

TSOutcome ComputeThieleSmall(ThieleSmallState& ts, const TSEnvironment& env) {
    if (!CurvesComparable(ts)) return TSOutcome::CurvesMissing;
    if (env.DataLength == 0) return TSOutcome::NoData;
    TSInputs& in = ts.Inputs;
    TSResults& r = ts.Results;
    // Each curve is searched on its own bins (the size and rate it was stored
    // at), whatever the window shows now: a curve loaded from a file of another
    // rate keeps its frequencies.
    for (StoredCurve* c : {&ts.Curve1, &ts.Curve2}) {
        const SearchRange range = CurveSearchRange(*c, env.SampleRate, env.MinComputFrequency);
        const Resonance res = FindResonance(c->Data, range, in.Re);
        c->Zmax = res.Zmax;
        c->Fs = res.Fs;
    }
    r.Fs = ts.Curve1.Fs;
    r.Fs2 = ts.Curve2.Fs;
    if (std::fabs(r.Fs - r.Fs2) < 0.01L) return TSOutcome::SameResonance;
    const Extended massOrVolume = in.Method == 1 ? in.Vt : in.Ma;
    if (!Usable(massOrVolume) || !Usable(in.Re) || !IsSet(in.Sd)) return TSOutcome::InputMissing;

    const SearchRange wide1 = CurveSearchRange(ts.Curve1, env.SampleRate, env.MinComputFrequency, CrossingSearchTop);
    const SearchRange wide2 = CurveSearchRange(ts.Curve2, env.SampleRate, env.MinComputFrequency, CrossingSearchTop);
    r.Zmax = ts.Curve1.Zmax;
    const QValues free = QsOf(ts.Curve1.Data, wide1, ts.Curve1.Zmax, r.Fs, in.Re);
    r.F1 = free.F1, r.F2 = free.F2, r.Qms = free.Qms, r.Qes = free.Qes, r.Qts = free.Qts;
    const QValues loaded = QsOf(ts.Curve2.Data, wide2, ts.Curve2.Zmax, r.Fs2, in.Re);
    r.F1Box = loaded.F1, r.F2Box = loaded.F2;

    r.Mair = AirLoadMass(in.Sd);
    if (in.Method == 1) {
        const Extended ws = 2 * Pi * r.Fs, wb = 2 * Pi * r.Fs2;
        r.Cmb = (in.Vt * 0.001L) / (in.Sd * AirStiffness * in.Sd * 1e-8L);
        // The box adds 0.85 air loads to the one already in Mms.
        r.Mmd = (1 / r.Cmb - (1.85L * wb * wb - ws * ws) * r.Mair) / (wb * wb - ws * ws);
    } else {
        const Extended ratio = r.Fs / r.Fs2;
        r.Mmd = (in.Ma / 1000) / (ratio * ratio - 1) - r.Mair;
    }
    r.Mms = r.Mmd + r.Mair;
    r.Cms = 1 / (FourPiSquared * r.Fs * r.Fs * r.Mms);
    DerivedValues(r, in, env.SpeedOfSound);
    r.Mms *= 1000;
    r.Mmd *= 1000;
    r.Cms *= 1000;
    r.Vas *= 1000;

    const int size = ts.Curve1.Size;
    const Extended df = wide1.Df;
    const auto k = static_cast<int>(std::clamp<std::int64_t>(Round(1000 / df), 0, size / 2));
    const Extended m = BinMagnitude(ts.Curve1.Data[k]);
    const Extended mr = std::fabs(ts.Curve1.Data[k].Re);
    r.Le = m * m - mr * mr != 0 ? std::sqrt(std::fabs(m * m - mr * mr)) * 1000 / (2 * Pi * 1000) : NotSet;
    ts.FullComputationDone = true;
    return TSOutcome::Computed;
}

}  // namespace velquor::ombrix
