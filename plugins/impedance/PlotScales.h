#pragma once
// The impedance plot's mappings and scales, apart from any drawing:
// frequency to pixel and back, the frequency grid, the autoscale of each
// plot mode and the reactance read-out under the pointer.

#include <string>
#include <vector>

#include "plugins/impedance/ImpedanceComputation.h"

namespace velquor::ombrix {

// Pixel offset of f on an axis of `width` pixels from minF to maxF; the log
// axis carries 0.001 Hz in every logarithm and in the divisor.
int FreqToX(bool logAxis, int width, Extended minF, Extended maxF, Extended f);
// Whole Hz under pixel x of an axis starting at `left` (no 0.001 terms).
int XToFreq(bool logAxis, int x, int left, int width, Extended minF, Extended maxF);

struct GridFrequency {
    Extended Hz;
    const char* Label;
};
// 10, 20, 50 .. 500 Hz, 1..10 kHz and 20 kHz on the log axis; 1..20 kHz on the linear one.
std::vector<GridFrequency> FrequencyGrid(bool logAxis);

// Bins kLo..kHi of the frequency views, within the computed half spectrum
// (bin 0 becomes 1); kHi < kLo when the range holds no bin.
struct BinRange {
    int Lo = 1, Hi = 0;
};
BinRange ViewBins(int sampleRate, int fftSize, Extended minF, Extended maxF);

// Power view: Top and Range from the levels of both channels' bins.
struct PowerScale {
    int Top = 0, Range = 100;
};
PowerScale AutoScalePower(const std::vector<Extended>& levels);
// Impedance view: RangeImp from the largest |Z| (at most 2000 ohms).
int AutoScaleImpedanceRange(const Curve& curve, BinRange bins);
// Nyquist view: half the largest |Re| or |Im| in the range.
Extended AutoScaleNyquist(const Curve& curve, BinRange bins);

// The read-out of the reactance at f: "L (mH): " or "C (mF): " and the value,
// empty for a phase of 0 or a purely resistive bin.
std::string ReactanceText(const ComplexValue& z, Extended f);

}  // namespace velquor::ombrix
