#pragma once
// The filter the user chose in the filter-banks window, turned into the
// settings of the shared IIR design: one band of the octave or third-octave
// bank, or a custom Butterworth or Chebyshev low-, high- or band-pass.
//
// ApplyFilterChoice sets the design's prototype, kind, order, ripple and edges
// (not the sample rate, not the design itself) and answers what the window
// shows: the corrected spin values, the order notice and the filter labels.

#include <array>
#include <string>

#include "platform/Extended.h"
#include "plugins/common/IIRFilter.h"

namespace velquor::brennic {

constexpr std::array<Extended, 10> OctaveCentres{31.5L, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr std::array<Extended, 30> ThirdOctaveCentres{
    25,   31.5L, 40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,   630,
    800,  1000,  1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr Extended OctaveEdgeFactor = 1.414213562373L;       // sqrt(2), as stored
constexpr Extended ThirdOctaveEdgeFactor = 1.122018454302L;  // 10^(1/20)

constexpr Extended MinRippleDB = 0.01L;
constexpr Extended MaxRippleDB = 20.0L;
constexpr int ResponsePointCount = 3328;  // 16 points per pixel of the 208-pixel plot

enum class FilterBank { Octave = 0, ThirdOctave = 1, Custom = 2 };

struct FilterControls {
    FilterBank bank = FilterBank::Custom;
    int octaveIndex = 5;       // 1000 Hz
    int thirdOctaveIndex = 16;  // 1000 Hz
    int typeIndex = 2;          // 0 low-pass, 1 high-pass, 2 band-pass
    int prototypeIndex = 0;     // 0 Butterworth, 1 Chebyshev
    int order = 6;
    Extended ripple = 1;        // dB, already read from its text
    int lowFreq = 1000;
    int highFreq = 2000;
};

struct FilterChoiceView {
    int lowFreq = 0, highFreq = 0;  // the spin values after the corrections
    std::string orderNotice;        // "Order -> 6", or empty
    std::string passBand;           // the pass-band or cut-off label
    std::string typeLabel, prototypeLabel, orderLabel;
};

// Octave or third-octave centre rounded to whole hertz (31.5 Hz becomes 32 Hz);
// the index is taken within the table.
int BankCentreHz(FilterBank bank, int index);
// A band-pass needs an even order: odd orders go up by one, 15 down to 14.
int EvenBandPassOrder(int order);
Extended ClampRipple(Extended ripple);

FilterChoiceView ApplyFilterChoice(const FilterControls& controls, int sampleRate, IIRFilter& filter);

// The whole-hertz rounding of the window's labels: nearest, halves to even.
long long RoundHz(Extended f);

}  // namespace velquor::brennic
