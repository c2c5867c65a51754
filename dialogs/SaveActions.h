#pragma once
// What the save dialog offers and writes for the active window's kind: the
// file types, the precision note, the format information, and the writers per
// kind and type. No widgets.

#include <string>
#include <vector>

#include "core/scales/SpectrumViewState.h"
#include "dialogs/LoadFileInformation.h"

namespace velquor {

// The types for a window kind, in the dialog's order; empty for a kind it does not save.
std::vector<FileTypeEntry> SaveFileTypes(int kind);
// "No loss", "80 bits->16 bits Loss Precision", or the previous note for other combinations.
std::string PrecisionNote(int kind, const std::string& extension, const std::string& previous);

struct SaveInfoView {
    std::string Label4, Label1, Label6, Label7, Label8, Label12, Label13;
};
SaveInfoView SaveInformation(int kind);

// Writes the data of a window of this kind to path in the format of the
// extension (".wav", ".ire", ".spe", ".tim", ".txt"); view is the window's
// view (spectra). False when nothing was written (a message says why).
bool SaveWindowData(int kind, const Spectrum_ViewState& view, const std::string& path, const std::string& extension,
                    const std::string& comment);

// The spectrum text of a bank as the view shows it: a row per bin 0..N/2, or
// per band in an octave view, with the columns ExpOpt1..ExpOpt6 ticked.
bool SaveSpectrumAsText(int kind, const Spectrum_ViewState& view, const std::string& path, const std::string& title);

}  // namespace velquor
