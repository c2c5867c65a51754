#pragma once
// The colours of the graph windows: eight for frequency graphs and sixteen
// for time graphs, each slot with a settings key ("FOptions"), a default and
// a black-and-white value. Colours stay in the stored form 0x00BBGGRR.

#include <array>
#include <cstdint>

namespace velquor {

struct GraphColourSlot {
    const char* key;
    std::uint32_t defaultColour;
    std::uint32_t blackWhite;
};

constexpr int FreqColourSlots = 8;
constexpr int TimeColourSlots = 16;

// In slot order; slot 0 is the title ("UserGraphColorsFreqTitle", "UserGraphColorsTimeTitle").
const std::array<GraphColourSlot, FreqColourSlots>& FreqColourTable();
const std::array<GraphColourSlot, TimeColourSlots>& TimeColourTable();

// The colours in use, and the two sets the colour dialogs offer.
extern std::array<std::uint32_t, FreqColourSlots> UserGraphColorsFreq, DefaultGraphColorsFreq,
    BlackWhiteGraphColorsFreq;
extern std::array<std::uint32_t, TimeColourSlots> UserGraphColorsTime, DefaultGraphColorsTime,
    BlackWhiteGraphColorsTime;

// Fills the two sets, then reads every colour key with its default slot and writes it back.
void LoadGraphColours();

}  // namespace velquor
