/*
 * Ties each graph colour to its settings key through two constant tables and fills both live
 * palettes by walking them. A row pairs the key with a pointer to member, so one template serves
 * both colour structs. Loading writes the values back as it reads them, which leaves a full set of
 * keys in the store.
 */
#include "graphs/GraphPalettes.h"

#include "core/shared/SettingsStore.h"

namespace velquor {

TimeGraphColours TimeGraphPalette = DefaultGraphColorsTime;

namespace {

// The same member pointer picks the field in the live and in the default set, so a missing key
// falls back to the default of exactly that colour.
template <typename Colours, std::size_t N>
void Load(const std::array<GraphColourSlot<Colours>, N>& table, Colours& live, const Colours& defaults) {
    IniFile& store = Settings();
    store.BeginUpdate();
    for (const GraphColourSlot<Colours>& slot : table) {
        // The store takes signed integers and the fields are unsigned; the casts keep the bit
        // pattern. A value of 0xFF000000 is stored as -16777216 and comes back unchanged.
        const int stored = store.ReadInteger("FOptions", slot.Key, static_cast<int>(defaults.*slot.Field));
        live.*slot.Field = static_cast<std::uint32_t>(stored);
        store.WriteInteger("FOptions", slot.Key, stored);
    }
    store.EndUpdate();
}

}  // namespace

const std::array<GraphColourSlot<FreqGraphColours>, FreqColourSlots>& FreqColourTable() {
    using C = FreqGraphColours;
    // The array size and the list must change together: too many rows fail to compile, but too few
    // leave null keys and null member pointers at the end, which Load would then use.
    static const std::array<GraphColourSlot<C>, FreqColourSlots> t{{
        {"UserGraphColorsFreqTitle", &C::Title},
        {"UserGraphColorsFreqLabelsScale", &C::LabelsScale},
        {"UserGraphColorsFreqData", &C::Data},
        {"UserGraphColorsFreqGrid", &C::Grid},
        {"UserGraphColorsFreqBackground", &C::Background},
        {"UserGraphColorsFreqQCNoZone", &C::QCNoZone},
        {"UserGraphColorsFreqOctaveBarsColor1", &C::OctaveBarsColor1},
        {"UserGraphColorsFreqOctaveBarsColor2", &C::OctaveBarsColor2},
    }};
    return t;
}

const std::array<GraphColourSlot<TimeGraphColours>, TimeColourSlots>& TimeColourTable() {
    using C = TimeGraphColours;
    // A row put in the middle shifts the slot number of those after it, while the settings keys,
    // being names, still find their old values.
    static const std::array<GraphColourSlot<C>, TimeColourSlots> t{{
        {"UserGraphColorsTimeTitle", &C::Title},
        {"UserGraphColorsTimeLabelsScale", &C::LabelsScale},
        {"UserGraphColorsTimeDataL", &C::DataL},
        {"UserGraphColorsTimeDataR", &C::DataR},
        {"UserGraphColorsTimeGrid", &C::Grid},
        {"UserGraphColorsTimeBackground", &C::Background},
        {"UserGraphColorsTimeFreeFieldNoDataSelected", &C::FreeFieldNoDataSelected},
        {"UserGraphColorsTimeFreeFieldDataSelected", &C::FreeFieldDataSelected},
        {"UserGraphColorsTimeSignalGenerator", &C::SignalGenerator},
        {"UserGraphColorsTimeInfo", &C::Info},
        {"UserGraphColorsTimeSelectionScopeMarker", &C::SelectionScopeMarker},
        {"UserGraphColorsTimeSelectionAMarker", &C::SelectionAMarker},
        {"UserGraphColorsTimeSelectionBMarker", &C::SelectionBMarker},
        {"UserGraphColorsTimeSelectionScopeWindow", &C::SelectionScopeWindow},
        {"UserGraphColorsTimeSelectionAWindow", &C::SelectionAWindow},
        {"UserGraphColorsTimeSelectionBWindow", &C::SelectionBWindow},
    }};
    return t;
}

void LoadGraphColours() {
    Load(FreqColourTable(), FreqGraphPalette, DefaultGraphColorsFreq);
    Load(TimeColourTable(), TimeGraphPalette, DefaultGraphColorsTime);
}

// Resets the live set alone; the stored keys stay, so the next LoadGraphColours brings the user's
// colours back.
void ResetTimeGraphPalette() { TimeGraphPalette = DefaultGraphColorsTime; }

}  // namespace velquor
