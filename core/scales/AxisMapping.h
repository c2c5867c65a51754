#pragma once
// Mappings between frequencies, bank elements and the pixel columns of a
// frequency window's plot. Pixel positions are absolute: GraphMarginLeft is
// added, so Min maps to GraphMarginLeft and Max to GraphMarginLeft + Width.
// Rounding is to nearest, halves to even.

#include <algorithm>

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

// The columns of the bank elements on one plot (element k holds bin k - 1,
// at (k - 1) df): LinAxisPos or LogAxisPos of that frequency.
class BinColumns {
public:
    BinColumns(bool logarithmic, int width, Extended min, Extended max, Extended df);
    int Column(int k) const;

    // Calls visit(k, x) once per distinct column x of the bins k0..k1, with
    // the first bin k on it. Dense spectra have thousands of bins per
    // column: the first bin of the next column comes from the inverse of the
    // mapping, checked against Column, so the walk costs a few mappings per
    // column instead of one per bin.
    template <class Visit>
    void ForEach(int k0, int k1, Visit visit) const {
        int k = k0;
        while (k <= k1) {
            const int x = Column(k);
            visit(k, x);
            int next = std::clamp(FirstBinGuess(x + 1), k + 1, k1 + 1);
            while (next > k + 1 && Column(next - 1) > x) --next;  // guessed past the column's end
            while (next <= k1 && Column(next) <= x) ++next;        // guessed short of it
            k = next;
        }
    }

private:
    // The first bin at column x or right of it, up to rounding.
    int FirstBinGuess(int x) const;

    bool log_;
    int width_;
    Extended min_, max_, df_, low_, high_;
};

// Frequency (whole Hz) under pixel x of a plot width pixels wide: linear for
// XAxis 1, logarithmic for XAxis 2 and 4. Any other axis, a width below 1 or
// a logarithmic range that does not start above 0 Hz gives MinFreq.
int AxisPosToFreq(const Spectrum_ViewState& viewState, int x, int width);

}  // namespace velquor
