#pragma once
// The room-acoustic parameters as comma-separated text for the clipboard:
// the octave block (rows 0..9 of the results) and, when third octaves are
// computed, the third-octave block (rows 10..36). Times are written in ms with
// two decimals, as the on-screen table shows them; the decimal separator is
// always ".".

#include <string>
#include <vector>

#include "plugins/roomacoustics/RoomAllBands.h"

namespace velquor {

struct ExportSettings {
    int RTcustFrom = -10, RTcustTo = -25;  // dB, for the custom row's label
    int Ccustom = 80;                      // ms, for the custom clarity's label
    bool SchrNoiseComp = true;
    bool CompExp13oct = false;
};

struct ExportText {
    std::vector<std::string> OctaveBlock;
    std::vector<std::string> ThirdOctaveBlock;  // empty without third octaves
};

// A copy of text with every "," replaced by ".".
std::string CommaToPoint(const std::string& text);

ExportText ExportParameters(const BandResults& results, const ExportSettings& settings);

}  // namespace velquor
