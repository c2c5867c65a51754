/*
 * Turns one band of an impulse response into acoustic figures: it filters or copies the samples
 * into the shared DecayWork buffer, finds the onset, takes the energy ratios, estimates the noise,
 * turns the buffer into a decay curve and fits lines to it. An early return leaves the figures not
 * yet reached at -1. SchroederFitLine fits one range of a given curve and maps its ends to pixels.
 * Both write to the workspace, so one workspace must not serve two calls at the same time.
 */
#include "plugins/roomacoustics/RoomBandParameters.h"

#include <algorithm>
#include <cmath>

#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

constexpr int MinWindowSamples = 10;

// 10 log10(f / (1 - f)), or -1 where the ratio has no level.
Extended ClarityDB(Extended f) { return f > 0 && 1 - f > 0 ? 10 * std::log10(f / (1 - f)) : -1; }

// The energy of s[from..to].
Extended EnergyOf(const Extended* s, int from, int to) {
    Extended sum = 0;
    for (int i = from; i <= to; ++i) sum += s[i] * s[i];
    return sum;
}

// The four decay fits in order; the first too short stops the rest.
void FitDecays(RoomWorkspace& work, SchroederLevels& levels, int sampleRate, const BandRequest& request,
               AcousticParams& p) {
    struct Range {
        Extended from, to;
        Extended* time;
        Extended* r;
    };
    const Range ranges[] = {{-5, -25, &p.RT20, &p.R20},
                            {-5, -35, &p.RT30, &p.R30},
                            {request.RTCustFrom, request.RTCustTo, &p.RTCustom, &p.RCustom},
                            {request.EDTFrom, request.EDTTo, &p.EDT, nullptr}};
    const Extended* curve = work.DecayWork.data();
    for (const Range& range : ranges) {
        const int start = levels.FirstAtOrBelow(range.from);
        const int end = levels.FirstAtOrBelow(range.to);
        const DecayFit fit =
            FitDecay(curve, start, end, sampleRate, work.RegressionX.data(), work.RegressionY.data());
        if (!fit.Fitted) {
            // The null test is for EDT, which has no r field. A failed first range leaves R20 at 0
            // and RT20 and everything after it, EDT included, at -1.
            if (range.r) *range.r = 0;
            return;
        }
        if (range.r) *range.r = fit.R;
        *range.time = fit.T60;
    }
}

}  // namespace

BandEvaluation ComputeBandParams(RoomWorkspace& work, const RoomData& data, const NoiseSettings& noise,
                                 const BandRequest& request) {
    BandEvaluation result;
    AcousticParams& p = result.Params;
    // Keeps N inside the time bank, as the copy and the sums run to N inclusive.
    const int N = std::clamp(data.DataLength, 0, TimeBankLast);
    const int rate = data.SampleRate;

    BandWidth width;
    if (request.FilterType == "1/1") {
        width = BandWidth::Octave;
    } else if (request.FilterType == "1/3") {
        width = BandWidth::ThirdOctave;
    } else {
        ShowMessage("Unknown filter type. Internal error #1");
        return result;
    }
    const BandTable& bands = BandsOf(width);
    const int fc = BandCentreHz(bands, request.BandIndex);
    if (request.FilterOn && BandAboveNyquist(fc, bands.Factor, rate)) return result;
    if (rate <= 0 || data.Samples == nullptr) return result;

    Extended* decay = work.DecayWork.data();
    if (request.FilterOn) {
        DesignBandPass(work.Filter, fc, bands.Factor, rate);
        // The band signal lags the filter output by two samples; a filter at rest gives the first two.
        decay[0] = decay[1] = 0;
        FilterBandFromRest(work.Filter, data.Samples, decay + 2, N - 2);
    } else {
        // Elements 0 to N are N + 1 values.
        std::copy(data.Samples, data.Samples + N + 1, decay);
    }

    const PeakOnset peak = FindPeakAndOnset(decay, N);
    if (peak.Peak == 0) return result;  // no data: nothing has a value
    const int onset = peak.Onset;

    // Energy ratios over sums that include both ends.
    const int end50 = std::min(onset + int(Round(0.05L * rate)), N);
    if (end50 - onset + 1 < MinWindowSamples) return result;
    Extended total = 0, weighted = 0;
    for (int i = onset; i <= N; ++i) {
        const Extended e = decay[i] * decay[i];
        total += e;
        weighted += (i - onset) * e;
    }
    // Squares beyond the extended range leave no energy to divide by: no value, not NaN.
    const bool ratios = total > 0 && std::isfinite(total);
    if (ratios) {
        p.D50 = EnergyOf(decay, onset, end50) / total;
        // For D50 = 0.8 this is 10 log10(0.8 / 0.2) = 6.02 dB.
        p.C50 = ClarityDB(p.D50);
    }
    const int endCustom = std::min(onset + int(Round(request.CCustomMs / 1000 * rate)), N);
    // D50 and C50 keep their values here; what follows, the noise margin and the fits included,
    // stays at -1.
    if (endCustom - onset + 1 < MinWindowSamples) return result;
    if (ratios) {
        p.CCustom = ClarityDB(EnergyOf(decay, onset, endCustom) / total);
        // weighted / total is the mean delay in samples: 480 at 48000 Hz becomes 10 ms.
        p.TS = weighted / total * 1000 / rate;  // ms after the onset
    }

    const NoiseEstimate estimate = EstimateNoise(decay, N, onset, noise);
    result.NoiseLabel = estimate.Label;
    p.NoiseMargin = NoiseMarginSeconds(estimate.WindowSamples, rate, fc);

    // The sums replace the samples in the buffer with the curve that the levels and FitDecays
    // read, so the energy ratios have to be finished before this. Compensation also needs a margin
    // that is not negative.
    const Extended maxLevel = SchroederSums(decay, N, estimate.Noise, noise.SchrNoiseComp && p.NoiseMargin >= 0);
    SchroederLevels levels(decay, N, maxLevel);
    FitDecays(work, levels, rate, request, p);
    return result;
}

FitLine SchroederFitLine(RoomWorkspace& work, const Extended* curve, int N, int sampleRate, int start, int end,
                         const PlotGeometry& plot) {
    FitLine line;
    N = std::clamp(N, 0, TimeBankLast);
    if (sampleRate <= 0) return line;
    start = std::clamp(start, 0, N);
    end = std::clamp(end, 0, N);
    const DecayFit fit = FitDecay(curve, start, end, sampleRate, work.RegressionX.data(), work.RegressionY.data());
    if (!fit.Fitted) {
        line.T1 = line.L1 = line.T2 = line.L2 = 0;
        return line;
    }
    line.Intercept = fit.Intercept;
    line.Slope = fit.Slope;
    line.R = fit.R;
    line.T1 = fit.T1;
    line.L1 = fit.L1;
    line.T2 = fit.T2;
    line.L2 = fit.L2;
    line.T60 = fit.T60;

    // Milliseconds to a sample index, capped at N: 10 ms at 48000 Hz is 480.
    const auto indexOf = [&](Extended ms) { return std::min<Extended>(Round(ms / 1000 * sampleRate), N); };
    const Extended minIdx = indexOf(plot.MinTimeMs), maxIdx = indexOf(plot.MaxTimeMs);
    const int d = plot.PlotBottom - plot.PlotTop - 1;
    // Both are divisors in toPixels, so a zero in either rules out a mapping.
    const bool mappable = maxIdx != minIdx && plot.RangeGraph != 0;
    const auto toPixels = [&](Extended t, Extended level, int& x, int& y) {
        if (!mappable) {
            x = y = -1;
            return;
        }
        const Extended k = Round(t / 1000 * sampleRate);
        x = int(Round((k - minIdx) / (maxIdx - minIdx) * (plot.PlotRight - plot.PlotLeft) + plot.PlotLeft));
        // With the default plot box d is 253 - 20 - 1 = 232; top 0, range 100 and level -50 give
        // 232 - 116 = 116, and the top level gives 0.
        y = d - int(Round((level - plot.TopGraph + plot.RangeGraph) / plot.RangeGraph * d));
    };
    toPixels(line.T1, line.L1, line.X1, line.Y1);
    toPixels(line.T2, line.L2, line.X2, line.Y2);
    return line;
}

}  // namespace velquor
