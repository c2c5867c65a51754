#pragma once
// The steps of a decay analysis that the band parameters and the plotted
// curves share: direct-sound onset, the noise estimate, the Schroeder backward
// integral and the straight-line fit to a stretch of a decay curve.
//
// Signals are indexed by sample from 0 to N. Levels are in dB; -999 dB marks
// a sample without energy. Times of the fits are in ms from sample 0.

#include <string>

#include "platform/Extended.h"

namespace velquor {

constexpr Extended NoEnergyDB = -999;

struct PeakOnset {
    Extended Peak = 0;  // the largest magnitude
    int PeakIndex = 0;  // its first index
    int Onset = 0;      // first index before the peak above Peak / 100, else PeakIndex
};
PeakOnset FindPeakAndOnset(const Extended* s, int N);

enum NoiseWindowModes : int { NoiseWindowBeginning = 0, NoiseWindowEndPercent = 1 };

// The noise options of the window.
struct NoiseSettings {
    bool SchrNoiseComp = true;  // compensate the Schroeder integral for the noise
    int EndNoise = 5;           // percent of the data at its end
    int NoiseWindowMode = NoiseWindowEndPercent;
};

struct NoiseEstimate {
    Extended Noise = 0;     // mean energy per sample in the window
    int WindowSamples = 0;  // length of the window
    std::string Label;      // the read-out shown under the "End %" box
};
// The mean energy of s (not yet squared) in the noise window: after sample 1
// up to 10 samples before the onset (at least to sample 12), or the last
// EndNoise per cent of the data less the last 4 samples. A window without
// samples gives 0.
NoiseEstimate EstimateNoise(const Extended* s, int N, int onset, const NoiseSettings& settings);

// How far, in seconds, the noise window reaches beyond about five periods of
// the band centre; compensation is trusted only when this is 0 or more.
Extended NoiseMarginSeconds(int windowSamples, int sampleRate, int centreHz);

// 10 log10(energy), NoEnergyDB for 0.
Extended LevelDB(Extended energy);

// The Schroeder backward integral in two steps, so that the band parameters
// convert to dB only the part of the curve their fits read.
//
// SchroederSums: curve[0..N] holds a signal on entry. curve[0] becomes its
// square and curve[1..N - 1] the running sums of the squares from N - 1 down.
// With `compensate`, `noise` is taken off the running sum for every sample
// integrated while the sum stays above it. Returns the level of the largest
// sum, in dB. Needs N >= 2.
Extended SchroederSums(Extended* curve, int N, Extended noise, bool compensate);

// Reads the sums as the normalised Schroeder curve: element i in 1..N - 2 is
// the level of its sum less the largest level (0 dB at the maximum); elements
// N - 1 and N read as element N - 2; element 0 stays the squared first sample.
// Elements are converted in place, from the start, as far as they are read.
class SchroederLevels {
public:
    SchroederLevels(Extended* curve, int N, Extended maxLevel) : curve_(curve), N_(N), max_(maxLevel) {}
    // Converts elements 1..i (within 0..N).
    void ConvertTo(int i);
    // The first index in 0..N whose level is at or below `level`, -1 when none.
    int FirstAtOrBelow(Extended level);

private:
    Extended* curve_;
    int N_;
    Extended max_;
    int converted_ = 0;  // elements 0..converted_ are levels
};

// SchroederSums and every element converted: curve[0..N] is the whole curve.
void SchroederCurve(Extended* curve, int N, Extended noise, bool compensate);

struct DecayFit {
    bool Fitted = false;  // false when the stretch has fewer than 10 points
    Extended Intercept = 0, Slope = 0;
    Extended R = 0;  // correlation, -1..0; 0 when the fit explains nothing
    Extended T1 = 0, L1 = 0, T2 = 0, L2 = 0;  // first and last point on the line (ms, dB)
    Extended T60 = -1;  // ms; -1 when the line is flat
};
// Fits curve[start..end] against time. xWork and yWork receive the points from
// element 1 and hold at least end - start + 2 elements.
DecayFit FitDecay(const Extended* curve, int start, int end, int sampleRate, Extended* xWork, Extended* yWork);

}  // namespace velquor
