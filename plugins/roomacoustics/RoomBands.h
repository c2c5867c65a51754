#pragma once
// The band tables of the room-acoustics analysis, the band-pass that isolates
// one band, the working arrays every evaluation shares, and the data length
// taken from a freshly received impulse response.
//
// Arrays are indexed by sample from 0 and hold TimeBankSize elements, the size
// of a plug-in exchange bank; N (the data length) is at most TimeBankLast.

#include <array>
#include <vector>

#include "platform/Extended.h"
#include "plugins/common/IIRFilter.h"

namespace velquor {

constexpr int TimeBankSize = 262177;
constexpr int TimeBankLast = TimeBankSize - 1;
constexpr int MinDataLength = 4096;

constexpr std::array<Extended, 9> OctaveCentres{63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr std::array<Extended, 26> ThirdOctaveCentres{63,   80,   100,  125,  160,  200,  250,   315,   400,
                                                      500,  630,  800,  1000, 1250, 1600, 2000,  2500,  3150,
                                                      4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
// A band runs from fc / factor to fc * factor.
constexpr Extended OctaveFactor = 1.414213562373L;       // sqrt(2), as stored
constexpr Extended ThirdOctaveFactor = 1.122018454302L;  // 10^0.05

enum class BandWidth { Octave, ThirdOctave };

struct BandTable {
    const Extended* Centres;
    int Count;
    Extended Factor;
    int FallbackIndex;  // the 1000 Hz band
};
const BandTable& BandsOf(BandWidth width);

// The centre of band `index` rounded to whole hertz; index is taken within the table.
int BandCentreHz(const BandTable& table, int index);
// True when the band's upper edge lies above half the sample rate.
bool BandAboveNyquist(int centreHz, Extended factor, int sampleRate);

// The band filter's working arrays and the filter itself, allocated once and
// reused by every evaluation (one instance per plug-in window).
struct RoomWorkspace {
    RoomWorkspace();
    IIRFilter Filter;
    std::vector<Extended> FilterOutput;  // band-pass output of the plotted curve
    std::vector<Extended> DecayWork;     // band signal, then its squares, then the Schroeder curve in dB
    std::vector<Extended> RegressionX;   // fit points from element 1 (ms)
    std::vector<Extended> RegressionY;   // fit points from element 1 (dB)
};

// Designs the 6th-order Butterworth band-pass from fc / factor to fc * factor.
// sampleRate must be positive and the band below half of it.
void DesignBandPass(IIRFilter& filter, int centreHz, Extended factor, int sampleRate);

// output[0..6] := 0 and output[7..N] := the filter run from rest at sample 7,
// over x[7..N] (the first seven input samples never enter). output may be an
// offset into another array: output[n] pairs with x[n].
void FilterBandFromRest(const IIRFilter& filter, const Extended* x, Extended* output, int N);

// The last sample that carries data: scanning from N down to 1, the first
// non-zero sample (N when there is none), at least MinDataLength, never beyond N.
int DataLengthOf(const Extended* x, int N);

}  // namespace velquor
