#pragma once
// The room-acoustic parameters of every band at once: the nine octave bands
// and the unfiltered signal, and on request the 26 third-octave bands and the
// unfiltered signal once more.

#include <array>
#include <functional>
#include <string>

#include "plugins/roomacoustics/RoomBandParameters.h"

namespace velquor {

constexpr int OctaveRows = 9;           // rows 0..8
constexpr int OctaveUnfilteredRow = 9;  // row 9
constexpr int ThirdOctaveFirstRow = 10;  // rows 10..35
constexpr int ThirdOctaveUnfilteredRow = 36;
constexpr int BandResultRows = 37;

using BandResults = std::array<AcousticParams, BandResultRows>;

// The window's settings that enter the computation (spin values as set).
struct AllBandsSettings {
    int RTcustFrom = -10, RTcustTo = -25;  // dB
    int EDTMin = -10;                      // dB
    int Ccustom = 80;                      // ms
    bool CompExp13oct = false;             // also the third-octave rows
};

// Told after each octave band (bands done 1..9) and when a pass ends, so the
// window can draw and erase its progress bar.
struct AllBandsProgress {
    std::function<void(int octaveBandsDone)> BandDone;
    std::function<void()> PassDone;
};

// Fills rows 0..9 and, with CompExp13oct, rows 10..36; other rows are left as
// they are. Returns the noise-window read-out of the last band evaluated.
std::string ComputeAllBands(RoomWorkspace& work, const RoomData& data, const NoiseSettings& noise,
                            const AllBandsSettings& settings, BandResults& results,
                            const AllBandsProgress& progress = {});

}  // namespace velquor
