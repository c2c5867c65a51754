#pragma once
// Stored spectra drawn over a frequency window, read into buffers of their
// own (the data banks are never touched).

#include <string>
#include <vector>

#include "core/shared/SharedTypes.h"

namespace velquor {

// Reads a .spe file into out (elements 0..N + 1) and, for a non-zero offset,
// multiplies every bin but the first (elements 2..N, the Nyquist bin once)
// by 10^(offset/20). False when the reader refused the file (it reports why).
bool LoadOverlaySpectrum(const std::string& fileName, int offsetDb, int fftLength, std::vector<ComplexValue>& out);

// "OVL n Offs." followed by the offset and "dB"; empty for an offset of 0.
std::string OverlayLabel(int slot, int offsetDb);

}  // namespace velquor
