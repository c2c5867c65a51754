#include "mainwin/GraphColours.h"

#include "core/shared/SettingsStore.h"

namespace velquor {

std::array<std::uint32_t, FreqColourSlots> UserGraphColorsFreq{}, DefaultGraphColorsFreq{}, BlackWhiteGraphColorsFreq{};
std::array<std::uint32_t, TimeColourSlots> UserGraphColorsTime{}, DefaultGraphColorsTime{}, BlackWhiteGraphColorsTime{};

namespace {

// 0x00BBGGRR.
constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Silver = 0xC0C0C0, Grey = 0x808080, Lime = 0x00FF00,
                        Red = 0x0000FF, Blue = 0xFF0000, Yellow = 0x00FFFF, Fuchsia = 0xFF00FF;

template <std::size_t N>
void load(const std::array<GraphColourSlot, N>& table, std::array<std::uint32_t, N>& user,
          std::array<std::uint32_t, N>& defaults, std::array<std::uint32_t, N>& blackWhite) {
    IniFile& store = Settings();
    for (std::size_t i = 0; i < N; ++i) {
        defaults[i] = table[i].defaultColour;
        blackWhite[i] = table[i].blackWhite;
    }
    store.BeginUpdate();
    for (std::size_t i = 0; i < N; ++i) {
        const int stored = store.ReadInteger("FOptions", table[i].key, static_cast<int>(defaults[i]));
        user[i] = static_cast<std::uint32_t>(stored);
        store.WriteInteger("FOptions", table[i].key, stored);
    }
    store.EndUpdate();
}

}  // namespace

const std::array<GraphColourSlot, FreqColourSlots>& FreqColourTable() {
    static const std::array<GraphColourSlot, FreqColourSlots> t{{
        {"UserGraphColorsFreqTitle", White, Black},
        {"UserGraphColorsFreqLabelsScale", Silver, Black},
        {"UserGraphColorsFreqData", Lime, Black},
        {"UserGraphColorsFreqGrid", Grey, Black},
        {"UserGraphColorsFreqBackground", Black, White},
        {"UserGraphColorsFreqQCNoZone", Red, Black},
        {"UserGraphColorsFreqOctaveBarsColor1", Blue, Grey},
        {"UserGraphColorsFreqOctaveBarsColor2", Yellow, Black},
    }};
    return t;
}

const std::array<GraphColourSlot, TimeColourSlots>& TimeColourTable() {
    static const std::array<GraphColourSlot, TimeColourSlots> t{{
        {"UserGraphColorsTimeTitle", White, Black},
        {"UserGraphColorsTimeLabelsScale", Silver, Black},
        {"UserGraphColorsTimeDataL", Lime, Black},
        {"UserGraphColorsTimeDataR", Red, Black},
        {"UserGraphColorsTimeGrid", Grey, Black},
        {"UserGraphColorsTimeBackground", Black, White},
        {"UserGraphColorsTimeFreeFieldNoDataSelected", Blue, Black},
        {"UserGraphColorsTimeFreeFieldDataSelected", White, Grey},
        {"UserGraphColorsTimeSignalGenerator", Fuchsia, Black},
        {"UserGraphColorsTimeInfo", Yellow, Black},
        {"UserGraphColorsTimeSelectionScopeMarker", Red, Black},
        {"UserGraphColorsTimeSelectionAMarker", Red, Black},
        {"UserGraphColorsTimeSelectionBMarker", Red, Black},
        {"UserGraphColorsTimeSelectionScopeWindow", Fuchsia, Grey},
        {"UserGraphColorsTimeSelectionAWindow", Fuchsia, Grey},
        {"UserGraphColorsTimeSelectionBWindow", Fuchsia, Grey},
    }};
    return t;
}

void LoadGraphColours() {
    load(FreqColourTable(), UserGraphColorsFreq, DefaultGraphColorsFreq, BlackWhiteGraphColorsFreq);
    load(TimeColourTable(), UserGraphColorsTime, DefaultGraphColorsTime, BlackWhiteGraphColorsTime);
}

}  // namespace velquor
