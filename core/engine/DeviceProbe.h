#pragma once
// Whether the selected devices open with a format: the device part of the
// sample-rate check, of the full-duplex check before a cycle and of the
// full-duplex test. The input is opened while the output is open, as a
// measurement opens them; the status text of a failed open stays in
// WaveIOStatus. GUI thread only.

namespace velquor {

// Releases and reallocates the device memory, then opens the output and the
// input with the given formats at sampleRate and closes both; true when both
// were open together.
bool TestDeviceFormats(int sampleRate, int outChannels, int outBits, int inChannels, int inBits);

enum class RateCheck {
    OutOfRange,     // below 1000 or above 96000 Hz: no device touched
    CheckDisabled,  // DoFDTest off: accepted without touching a device
    Passed,
    Failed,
};

// The rate check of the settings: the current store formats (PcmOut*, PcmIn*).
RateCheck ProbeDeviceRate(int sampleRate);

}  // namespace velquor
