#pragma once
// The colours of the time graphs (stored 0x00BBGGRR), live values filled by
// the main window at start-up from "FOptions"/"UserGraphColorsTime...".

#include <cstdint>

namespace velquor {

struct TimeGraphColours {
    std::uint32_t Title = 0;
    std::uint32_t LabelsScale = 0;
    std::uint32_t DataL = 0;
    std::uint32_t DataR = 0;
    std::uint32_t Grid = 0;
    std::uint32_t Background = 0;
    std::uint32_t FreeFieldNoDataSelected = 0;
    std::uint32_t FreeFieldDataSelected = 0;
    std::uint32_t SignalGenerator = 0;
    std::uint32_t Info = 0;
    std::uint32_t SelectionScopeMarker = 0;
    std::uint32_t SelectionAMarker = 0;
    std::uint32_t SelectionBMarker = 0;
    std::uint32_t SelectionScopeWindow = 0;
    std::uint32_t SelectionAWindow = 0;
    std::uint32_t SelectionBWindow = 0;
};

constexpr TimeGraphColours DefaultGraphColorsTime{
    0xFFFFFF, 0xC0C0C0, 0x00FF00, 0x0000FF, 0x808080, 0x000000, 0xFF0000, 0xFFFFFF,
    0xFF00FF, 0x00FFFF, 0x0000FF, 0x0000FF, 0x0000FF, 0xFF00FF, 0xFF00FF, 0xFF00FF};
constexpr TimeGraphColours BlackWhiteGraphColorsTime{
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0x808080,
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x808080, 0x808080, 0x808080};

// The colours every time window draws with. GUI thread only.
extern TimeGraphColours TimeGraphPalette;

}  // namespace velquor
