#pragma once
// "Save current generated signal": one period of the output signal as a WAV
// file in the output format.

#include <string>

namespace velquor {

// The bytes of SignalBuffer under a RIFF/WAVE header of PCM_OUT's channels,
// rate and bits; false (with a message) when it cannot be written.
bool SaveGeneratedSignal(const std::string& fileName);

}  // namespace velquor
