#pragma once
// The overlay slots' files: the check that a stored spectrum fits the current
// FFT size and input rate, and "Set", which stores a window's spectrum as a
// slot's file.

#include <string>

namespace velquor {

struct OverlayFileCheck {
    bool Readable = false;  // the header could be read
    int K = 0;              // file length in units of 1024 complex bins
    int SampleRate = 0;
    bool Matches = false;   // K x 1024 = FFTLength and the rate is the input rate
    std::string Info;       // "Size = 16K   Fs = 48000 Hz"
};
OverlayFileCheck CheckOverlayFile(const std::string& fileName);

// "<DefDataDir>/OverlayN.spe"; DefDataDir defaults to the program's Data folder.
std::string OverlayFilePath(int slot);

// Stores the bank of `kind` as slot `slot`'s file (1..4) and enables the
// slot. A kind not above 0 (no frequency window activated yet) is refused
// with an error box and writes nothing; false also when the file cannot be written.
bool SetOverlayFromWindow(int slot, int kind);

// The four slots as stored in section "FreqOverlay" (start-up); a missing key
// gives the slot's default, an offset is limited to -200..200 dB.
void LoadOverlaySlots();

}  // namespace velquor
