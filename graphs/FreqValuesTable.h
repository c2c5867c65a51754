#pragma once
// What the "View Values" window lists for a frequency window: sixteen
// frequency/value rows with their colour swatches, the scale labels and the
// caption, for one scroll position.

#include <array>
#include <cstdint>
#include <string>

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

struct FreqValuesRow {
    std::string Frequency;  // fixed, 3 decimals
    std::string Value;      // fixed, 10 decimals, or "undefined" for exactly 0
    std::uint8_t R = 0, G = 0, B = 0;
};

struct FreqValuesTable {
    std::string Caption;
    std::string TopLabel, MiddleLabel, BottomLabel;
    int ScrollMax = 0;
    int Position = 0;  // the scroll position, kept inside 0..ScrollMax
    std::array<FreqValuesRow, 16> Rows;
};

// Rows of the window's bank (linear and logarithmic axes: eight bins per
// scroll step) or of its band values (octave axis). A scale range narrower
// than 1e-12 is reset to -0.1..1 in scaleBottom and scaleTop.
FreqValuesTable ComputeFreqValues(int kind, const Spectrum_ViewState& view, Extended& scaleBottom,
                                  Extended& scaleTop, int scrollPosition);

}  // namespace velquor
