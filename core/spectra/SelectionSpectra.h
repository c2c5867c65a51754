#pragma once
// The spectra of the three time selections and the per-refresh service of the
// open plug-ins.
//
// Bank 0 shows the Scope selection, bank 1 impulse-response selection A,
// bank 2 selection B (bank 4 is scratch). Each spectrum is the windowed
// transform of its selection (CurrentWindowName, OrdineFFT), referred in phase
// to the start of the data unless "PhaseShiftSelections" is set, then input-
// equalised, frequency-weighted and microphone-compensated as the settings say.
//
// Averaging (AverageRepeat while Recording): the Scope spectrum is averaged
// over the passes of the run. Only the engine, once at the end of each pass,
// folds the new spectrum in (ComputeSelectionSpectraAfterPass); every other
// call shows the average as it stands, or the single spectrum while the run
// has not yet folded a pass. The average is kept raw, and equalisation,
// weighting and microphone compensation are applied to the copy that bank 0
// shows, so each pass is corrected exactly once however often the windows
// refresh. Outside a run a call shows the single spectrum of the current Scope
// data (still without phase reference when AverageRepeat is set).

class QObject;

namespace velquor {

// Selection spectra, then for each open plug-in (slot order): its parameters,
// its window requests (a forced window name, subtraction or transmission
// spectra, forced selections), its band values and its action; then the
// frequency windows are refreshed (unless BlindedMode) and the overlays
// checked while the overlay window shows. The plug-in and window calls go
// through the registered hosts (core/host). sender is passed on to the refresh calls.
void ComputeSelectionSpectra(QObject* sender);

// The same at the end of a pass of a run (passesBefore = AveragesDone), which
// first folds the pass's Scope spectrum into the average: new/(n + 1) +
// old n/(n + 1) with n the passes already in it ("Power" averaging then keeps
// the magnitude). The first pass (passesBefore 0) starts a new average.
void ComputeSelectionSpectraAfterPass(QObject* sender, int passesBefore);

// Clears the running average and the reports already given (tests, and a
// measurement start that wants a fresh average).
void ResetSelectionSpectra();

}  // namespace velquor
