#pragma once
// Where the waterfall's slices, bins and labels go, and which bins are drawn:
// the arithmetic behind the drawing, without any painting.

#include <string>

#include "platform/Extended.h"

namespace velquor::tessaly {

constexpr int PlotLeft = 70, PlotTop = 20;
constexpr int SliceSpinMaximum = 200;  // the slice offsets always use the spin's maximum

struct Point {
    int x = 0, y = 0;
};

// Top-left corner of slice i of `slices` (slice 0 at the plot's corner; the
// last one 50 pixels left of and 100 below it).
Point SlicePosition(int i, int slices);

// x offset of frequency f in a slice `width` pixels wide; not clamped.
// A linear axis of zero width puts every frequency at 0.
int FreqToX(int width, Extended minF, Extended maxF, Extended f, bool logarithmic);

// Bins k with first <= k < end are drawn; a zero-width linear axis draws none.
struct BinSpan {
    int first = 0, end = 0;
};
BinSpan DrawnBins(Extended minF, Extended maxF, Extended df, bool logarithmic);

// A bin is drawn only above 2 / T, T the rest of the selection from the slice start in seconds.
bool AboveLowFrequencyLimit(int k, Extended df, int sliceStart, int selEnd, int sampleRate);

// Screen row of a level in a slice of height h whose top is `top` dB and which spans `range` dB.
int LevelToY(Extended level, int top, int range, int y0, int h);

Extended TotalAnalysisTimeMs(int slices, int dpoints, int sampleRate);
// The waterfall fits a selection when its total time is at most the selection's less 10 samples.
bool AnalysisFitsSelection(int slices, int dpoints, int sampleRate, int selStart, int selEnd);

// Slices that carry a time label: a quarter, a half, three quarters and all of the count.
bool SliceHasTimeLabel(int sliceIndex, int sliceCount);
// "1.02 ms": the slice start's time from the selection start, less one sample.
std::string SliceTimeLabel(int sliceStart, int selStart, int sampleRate);

}  // namespace velquor::tessaly
