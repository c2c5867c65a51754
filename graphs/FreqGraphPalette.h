#pragma once
// The colours of the frequency graphs (stored 0x00BBGGRR), live values
// filled by the main window at start-up from "FOptions"/"UserGraphColorsFreq...".

#include <cstdint>

namespace velquor {

struct FreqGraphColours {
    std::uint32_t Title = 0;
    std::uint32_t LabelsScale = 0;
    std::uint32_t Data = 0;
    std::uint32_t Grid = 0;
    std::uint32_t Background = 0;
    std::uint32_t QCNoZone = 0;
    std::uint32_t OctaveBarsColor1 = 0;
    std::uint32_t OctaveBarsColor2 = 0;
};

constexpr FreqGraphColours DefaultGraphColorsFreq{0xFFFFFF, 0xC0C0C0, 0x00FF00, 0x808080,
                                                  0x000000, 0x0000FF, 0xFF0000, 0x00FFFF};
constexpr FreqGraphColours BlackWhiteGraphColorsFreq{0x000000, 0x000000, 0x000000, 0x000000,
                                                     0xFFFFFF, 0x000000, 0x808080, 0x000000};

// The colours every frequency window draws with. GUI thread only.
extern FreqGraphColours FreqGraphPalette;

}  // namespace velquor
