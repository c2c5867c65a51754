#pragma once
// What follows the Settings dialog, apart from the main window's own labels
// and popups: everything derived from the settings is built again, and when
// the recording format changed the stored measurement data and selections
// are brought in line with it. No widgets; GUI thread only.

namespace velquor {

struct RecordingFormat {
    int sampleRate = 0;
    int channels = 0;
    int bytesInBuffer = 0;
    bool operator==(const RecordingFormat&) const = default;
};

RecordingFormat CurrentRecordingFormat();

// Added samples, rate limit, equalisation-file check, window name, MLS tables, compensation tables. (The output signal is built by the
// MLS generation window that the caller shows next.)
void RederiveAfterSettings();

// Input-buffer plan (written back), cleared recording buffer, cleared data
// when the format differs from `before`, and fitted selections.
void RefitAfterSettings(const RecordingFormat& before);

// Clears the scope data, both impulse responses, the deconvolution samples and
// the peak values, each within its capacity.
void ClearMeasurementData();

// Ends of the three selections within the data of the current format
// (End at most N - 1) and within one FFT length of their start.
void FitSelections();

}  // namespace velquor
