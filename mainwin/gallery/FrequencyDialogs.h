#pragma once
// The frequency window's dialogs, filled from the spectrum of the last
// measurement's impulse response (selection A, bank 1).

#include <QString>

namespace velquor::gallery {

// Selects the start of the measured impulse response as selection A and
// computes the selection spectra. Overlay files are stored under dataFolder.
// False when the spectrum is empty (the dialogs would show no measured values).
bool PrepareFrequencyData(const QString& dataFolder);

// "Hz<TAB>value" lines of the measured spectrum near 1 kHz, the text a user
// copies out of a values window.
QString MeasuredValuesText();

// ViewOptions, FreqViewVal, OverlayFreq, LogRange, FreqEdit, QualContr and
// MiniInputForm; true when every picture was written.
bool SaveFrequencyDialogs(const QString& folder);

}  // namespace velquor::gallery
