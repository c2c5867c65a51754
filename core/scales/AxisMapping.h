#pragma once
// Mappings between frequencies, bank elements and the pixel columns of a
// frequency window's plot. Pixel positions are absolute: GraphMarginLeft is
// added, so Min maps to GraphMarginLeft and Max to GraphMarginLeft + Width.
// Rounding is to nearest, halves to even.

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

// The bank element of a frequency: round(freq / (Fs / FFTLength)) + 1, with
// Fs = PcmInSamplingFrequency limited to 1000..96000 Hz.
int FreqToBin(Extended freq);

// Bin spacing in Hz of the current input rate and FFT length.
Extended BinWidth();

// Column of a value on a linear axis from Min to Max over Width pixels.
int LinAxisPos(int width, Extended min, Extended max, Extended value);
// The same on a logarithmic axis; 0.001 is added to Min, Max and Value so
// that 0 Hz has a position.
int LogAxisPos(int width, Extended min, Extended max, Extended value);

// Frequency (whole Hz) under pixel x of a plot width pixels wide: linear for
// XAxis 1, logarithmic for XAxis 2 and 4. Any other axis, a width below 1 or
// a logarithmic range that does not start above 0 Hz gives MinFreq.
int AxisPosToFreq(const Spectrum_ViewState& viewState, int x, int width);

}  // namespace velquor
