#pragma once
// Measurement kinds (the Tag of a child window) and the data bank each shows.
//
// Kinds: 0 scope, 1 impulse response, 2/4/6 the spectra of the Scope
// selection and of impulse-response selections A and B, 10..255 the slot of
// a plug-in window.

#include <optional>
#include <string>

namespace velquor {

constexpr int ScopeKind = 0;
constexpr int ImpulseResponseKind = 1;
constexpr int ScopeSpectrumKind = 2;
constexpr int SelectionASpectrumKind = 4;
constexpr int SelectionBSpectrumKind = 6;

inline bool IsSelectionSpectrumKind(int kind) {
    return kind == ScopeSpectrumKind || kind == SelectionASpectrumKind || kind == SelectionBSpectrumKind;
}
// A plug-in slot, i.e. a row of PluginTable that may be read.
bool IsPluginKind(int kind);

// The bank of a kind without any message: 0, 1, 2 for the selection spectra,
// the first to-main scheme entry of a plug-in (the scan's copy in PluginTable)
// when it names a bank 0..4; nothing otherwise. Lets a window check its kind
// before it draws.
std::optional<int> KnownBankOfMeasurementKind(int kind);

// As above; a kind without a bank shows "RightBank ERROR" and gives bank 0.
// A plug-in entry outside 0..4 (255 = none) counts as no bank.
int BankOfMeasurementKind(int kind);

// "FFT Sel. Scope", "FFT Sel. A IR", "FFT Sel. B IR", the plug-in's Y-axis
// item for a plug-in slot, else "<Unknown>".
void MeasurementKindName(int kind, std::string& name);

}  // namespace velquor
