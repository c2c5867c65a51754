#pragma once
// The two graph palettes as slot tables: each slot's settings key in
// "FOptions" and its field in the live palette, with the default and the
// black-and-white sets of FreqGraphPalette.h and TimeGraphPalette.h.

#include <array>
#include <cstdint>

#include "graphs/FreqGraphPalette.h"
#include "graphs/TimeGraphPalette.h"

namespace velquor {

constexpr int FreqColourSlots = 8;
constexpr int TimeColourSlots = 16;

template <typename Colours>
struct GraphColourSlot {
    const char* Key;
    std::uint32_t Colours::*Field;
};

// In slot order (slot 1 of the dialogs is element 0).
const std::array<GraphColourSlot<FreqGraphColours>, FreqColourSlots>& FreqColourTable();
const std::array<GraphColourSlot<TimeGraphColours>, TimeColourSlots>& TimeColourTable();

// Reads every colour key with the default set as default and writes it back
// (frequency keys, then time keys) into FreqGraphPalette and TimeGraphPalette.
void LoadGraphColours();

// Back to the defaults (tests).
void ResetTimeGraphPalette();

}  // namespace velquor
