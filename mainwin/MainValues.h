#pragma once
// Program-wide values that the program start and the main window own:
// the start flags, the window counters, the graph layout base values, the
// export and overlay options read at start-up, and the plug-in selection
// flags. GUI thread only; tests reset them with ResetMainValues.

#include <array>
#include <string>

#include "core/shared/SettingsStore.h"
#include "dialogs/DialogValues.h"
#include "graphs/FreqGraphValues.h"
#include "mainwin/host/PluginHostValues.h"

namespace velquor {

// ---- program start ----
extern bool PreviousRunInterrupted;  // "Shared"/"MainHandle" was above 0 at start
extern bool SplashDone;              // the start window has closed itself

// ---- child windows ----
extern int WindowCounter;            // the number in every new caption; only grows
extern int RefreshHintCount;         // "Press F5 to refresh Windows" popups shown
// SelectedMeasurementKind: dialogs/DialogValues.h

// ---- plug-in selections: PluginSetsSelections, PluginSelectionsAllowed, MicPosition (the host's) ----

// ---- graph margins, font sizes and print scale: core/scales/GraphGeometry.h ----

// ---- options read at start-up (the export characters: core/shared/SettingsStore.h) ----
// the user's ranges, extra markers and quality-control mask: graphs/FreqGraphValues.h
// MicCompsFileManufacturer, MRUFilesShowOpenDialog1Checked, PositWeightAssocFileName: dialogs/DialogValues.h
extern std::string PDFManualFilePath;

// Full-duplex test results: core/engine/DeviceTables.h.

void ResetMainValues();

}  // namespace velquor
