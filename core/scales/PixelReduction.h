#pragma once
// Reduction of a bank's spectrum to one value per pixel column of a plot.

#include <span>

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

// Fills pixelValues (indexed by absolute column) for the plot from column l
// to column r of a window of the given kind and view, from the given bank:
// - each column takes, over the bins between the previous column's frequency
//   and its own, the largest displayed value (dB views) or the value of
//   largest magnitude with its sign (later bin wins a tie);
// - "Draw" keeps only the columns on which a bin of the plotted range falls
//   (the rest are 0), "Bar" keeps every column;
// - the output runs from column 0 (linear axis) or 1 (other axes) to
//   r + 2 or r; columns left of l are 0; nothing is written past the end
//   of pixelValues.
// binsPerPixel becomes the bin count of the last column. Afterwards, for a
// selection window whose bank holds any energy, the band values of the
// window's own bank are recomputed (ComputeThirdOctaveBands/ComputeOctaveBands).
// A plot narrower than one column, a bank outside 0..4 or a logarithmic axis
// that does not start above 0 Hz changes nothing.
void ReduceToPixels(int kind, const Spectrum_ViewState& viewState, int bank, std::span<Extended> pixelValues,
                    Extended& binsPerPixel, int l, int r);
// The same from any spectrum held as a bank is (an overlay or a mask in a
// buffer of its own); band values are left alone.
void ReduceToPixels(int kind, const Spectrum_ViewState& viewState, std::span<const ComplexValue> bins,
                    std::span<Extended> pixelValues, Extended& binsPerPixel, int l, int r);
// The same from displayed values computed beforehand (binValues[k] for bank
// element k; outsideValue beyond them), so a caller that needs every bin's
// value for its extremes computes each one once.
void ReduceValuesToPixels(const Spectrum_ViewState& viewState, std::span<const Extended> binValues,
                          Extended outsideValue, std::span<Extended> pixelValues, Extended& binsPerPixel, int l,
                          int r);
// The band values that ReduceToPixels of a bank recomputes afterwards.
void RefreshBandValues(int kind, int bank, const Spectrum_ViewState& viewState);

}  // namespace velquor
