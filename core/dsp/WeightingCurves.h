#pragma once
// The frequency-weighting curves A, B, C, U and AU (= A + U), in dB.
//
// All curves share the high pole at 12200 Hz. A, C and U are normalised to
// 0 dB at 1 kHz; B reaches about 0 dB there through its +0.17 dB. Levels
// closer to 0 than 0.0001 dB (0.1 dB for U) are returned as exactly 0.
// Frequencies must be above 0 Hz.

#include "platform/math/Extended.h"

namespace velquor {

// The codes of WeightType, which are also the items of the viewer's combo box.
enum WeightingType { WeightFlat = 0, WeightA = 1, WeightB = 2, WeightC = 3, WeightU = 4, WeightAU = 5 };
constexpr int WeightingTypeCount = 6;
extern const char* const WeightingTypeNames[WeightingTypeCount];  // "Flat (none)", "A-Weighting", ...

void WeightingCurves(Extended Freq, Extended& A, Extended& B, Extended& C, Extended& U, Extended& AU);

// The level of one curve (a WeightingType code; 0 and unknown codes give 0 dB).
Extended WeightingLevel(int weightType, Extended freq);

// Pixel offset of Freq on a logarithmic axis of Width pixels from Min to Max
// (0.001 is added to Min, so that Min may be 0), rounded halves to even.
int WeightFreqToX(int Width, Extended Min, Extended Max, Extended Freq);

}  // namespace velquor
