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

// Calls visit(k, x) once per distinct column x of the bins k0..k1, with the
// first bin k on it, given a column function that never decreases with k.
// Dense spectra have thousands of bins per column: the next column is found
// by galloping and bisection, so the mapping runs a few times per column
// instead of once per bin.
template <class Column, class Visit>
void ForEachBinColumn(int k0, int k1, Column column, Visit visit) {
    int k = k0;
    while (k <= k1) {
        const int x = column(k);
        visit(k, x);
        int lo = k;  // last bin known on column x
        int step = 1;
        int hi = k + 1;
        while (hi <= k1 && column(hi) == x) {
            lo = hi;
            step *= 2;
            hi = k + step;
        }
        if (hi > k1 + 1) hi = k1 + 1;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            if (column(mid) == x) lo = mid;
            else hi = mid;
        }
        k = hi;
    }
}

// Frequency (whole Hz) under pixel x of a plot width pixels wide: linear for
// XAxis 1, logarithmic for XAxis 2 and 4. Any other axis, a width below 1 or
// a logarithmic range that does not start above 0 Hz gives MinFreq.
int AxisPosToFreq(const Spectrum_ViewState& viewState, int x, int width);

}  // namespace velquor
