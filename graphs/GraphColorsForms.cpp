// "Frequency Data Graph Colors" and "Time Data Graph Colors": the slot
// tables of the two colour dialogs.

#include "core/host/GraphHost.h"
#include "core/shared/SettingsStore.h"
#include "graphs/GraphColorsForm.h"
#include "graphs/GraphPalettes.h"

namespace velquor {

// Overwrites the live palette directly, slot by slot, offering the default set's colour as the
// fallback for a key that has no stored value.
template <typename Colours, std::size_t N>
void TPaletteColorsForm<Colours, N>::ReadKeys() {
    for (const GraphColourSlot<Colours>& s : palette_.Table)
        palette_.LiveSet.*s.Field = static_cast<std::uint32_t>(
            Settings().ReadInteger("FOptions", s.Key, static_cast<int>(palette_.Defaults.*s.Field)));
}

// WriteOrder holds indexes into Table, and a slot left out of it would not be stored. The update
// bracket groups the writes into one batch.
template <typename Colours, std::size_t N>
void TPaletteColorsForm<Colours, N>::WriteKeys() {
    IniFile& store = Settings();
    store.BeginUpdate();
    for (int i : palette_.WriteOrder) {
        const GraphColourSlot<Colours>& s = palette_.Table[static_cast<std::size_t>(i)];
        store.WriteInteger("FOptions", s.Key, static_cast<int>(palette_.LiveSet.*s.Field));
    }
    store.EndUpdate();
}

// Refresh is a pointer to a GraphHost member, chosen by each dialog's constructor, so one body
// serves both kinds of window. Without a current host nothing is redrawn.
template <typename Colours, std::size_t N>
void TPaletteColorsForm<Colours, N>::RedrawWindows() {
    if (GraphHost* host = CurrentGraphHost()) (host->*palette_.Refresh)(nullptr);
}

// The member bodies above are visible in this source alone, so both palettes are instantiated here
// for code that includes just the header.
template class TPaletteColorsForm<FreqGraphColours, FreqColourSlots>;
template class TPaletteColorsForm<TimeGraphColours, TimeColourSlots>;

// Row i edits entry i of FreqColourTable(), so the rows must keep the table's order and number;
// the digits in the object names play no part in it. The write order 0, 2, 1 stores "Data" before
// "Labels / Scale". The palette is held by reference, so edits reach FreqGraphPalette itself.
TFreqColorsForm::TFreqColorsForm(QWidget* parent)
    : TPaletteColorsForm("Frequency Data Graph Colors",
                         {{"Title", "Shape1", "Button12", 0, 0},
                          {"Labels / Scale", "Shape8", "Button11", 0, 1},
                          {"Data", "Shape2", "Button5", 0, 2},
                          {"Grid/Axes", "Shape3", "Button6", 0, 3},
                          {"Background", "Shape4", "Button7", 0, 4},
                          {"QC Mask", "Shape5", "Button8", 0, 5},
                          {"Octave Bar (1)", "Shape6", "Button9", 0, 6},
                          {"Octave Bar (2)", "Shape7", "Button10", 0, 7}},
                         // Title, Data, LabelsScale, Grid, Background, QCNoZone, OctaveBarsColor1, OctaveBarsColor2.
                         {FreqColourTable(),
                          FreqGraphPalette,
                          DefaultGraphColorsFreq,
                          BlackWhiteGraphColorsFreq,
                          {0, 2, 1, 3, 4, 5, 6, 7},
                          &GraphHost::RefreshSpectrumWindows},
                         parent) {}

TTimeColorsForm::TTimeColorsForm(QWidget* parent)
    : TPaletteColorsForm("Time Data Graph Colors",
                         {{"Title", "Shape1", "Button12", 0, 0},
                          {"Labels / Scale", "Shape15", "Button19", 0, 1},
                          {"Data Ch. 1/L", "Shape2", "Button5", 0, 2},
                          {"Data Ch. 2/R", "Shape16", "Button20", 1, 2},
                          {"Grid/Axes", "Shape3", "Button6", 0, 3},
                          {"Background", "Shape4", "Button7", 0, 4},
                          {"Free Field:  (not selected)", "Shape5", "Button8", 0, 5},
                          {"(selected)", "Shape11", "Button15", 1, 5},
                          {"Signal Generator wave", "Shape6", "Button9", 0, 6},
                          {"Information", "Shape7", "Button10", 0, 7},
                          {"Selection Scope Markers", "Shape8", "Button11", 0, 8},
                          {"Selection A Markers", "Shape9", "Button13", 0, 9},
                          {"Selection B Markers", "Shape10", "Button14", 0, 10},
                          {"Data Window", "Shape12", "Button16", 1, 8},
                          {"Data Window", "Shape13", "Button17", 1, 9},
                          {"Data Window", "Shape14", "Button18", 1, 10}},
                         {TimeColourTable(),
                          TimeGraphPalette,
                          DefaultGraphColorsTime,
                          BlackWhiteGraphColorsTime,
                          {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                          &GraphHost::RefreshTimeWindows},
                         parent) {}

}  // namespace velquor
