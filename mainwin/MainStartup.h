#pragma once
// What the main window's creation prepares, apart from its widgets: the
// settings it reads and writes back, the checks of configured files, the
// derived measurement values and tables, and the texts of the format labels.
// No widgets here; GUI thread only.

#include <string>

namespace velquor {

// Reports a configured equalisation or free-field file that is missing, stores
// it as an empty name and switches its function off ("<none>" stays as it is).
void CheckEqualizationFiles();

// Start-up keys that are read with their default and written back: "DoFDTest",
// the graph colours, the export separators, the log range and plotted band, the
// extra markers and the quality-control files and band; also the graph layout
// base values and the untested full-duplex results.
void LoadStartupOptions();

// The settings of the measurement (LoadSettings), the sample-rate limit, the
// compensation tables, the custom-signal and file options (a missing custom MLS
// file or weighting-positions file is reported and cleared) and the added samples.
void LoadMeasurementOptions();

// The selections cleared, the plug-in selection flags and the microphone position.
void ResetSelections();

// Everything built from the settings: window name, MLS tables,
// output signal, input-buffer plan (written back), cleared recording buffer.
void PrepareMeasurement();

// Limits both sample rates to 96000 Hz (stored when changed). True when it changed them.
bool ClampSampleRates();

// Texts of the control bar's format labels for the current input format.
std::string RateLabelText();      // "Fs (Hz)   48000 Hz"
std::string BitsLabelText();      // "Bit/Sample  16", "Bit/Sample  24 (1)", "Bit/Sample  24 (2)"
std::string ChannelsLabelText();  // "Channels  1"
// "Tot. 4K - 85.3 ms" from the bytes in buffer, channels, bits and rate.
std::string LengthLabelText(int bytesInBuffer, int channels, int bits, int sampleRate);
std::string LengthLabelText();

// The averaging labels: "Average"/"Repeat", and "Av. n"/"Re. n" or "Async.".
std::string AverageModeText();
std::string AveragesDoneText();

}  // namespace velquor
