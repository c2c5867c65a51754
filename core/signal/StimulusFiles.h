#pragma once
// Stimulus periods taken from files instead of computed: the custom signal's
// WAV file and the user's MLS file. Each file is checked against the output
// format before use; a copy never reads past the file's data nor writes past
// the period (signalBytes) in SignalBuffer.

#include <string>

#include "core/signal/OutputSampleFormat.h"

namespace velquor {

// Copies the WAV file's samples to the start of SignalBuffer. A missing file,
// one that holds no integer PCM (float, A-law, mu-law) or one whose channels
// or bits differ from the output format is reported and leaves SignalBuffer
// as it is. Returns true when the file was copied.
bool CopyCustomWavSignal(const std::string& fileName, const OutputFormat& format, int signalBytes);

// Copies the user MLS file to the start of SignalBuffer when it holds integer
// PCM, its channels, rate, bits and frame size equal the output format and it
// holds signalBytes to signalBytes + 2 data bytes, all of them really in the
// file. Its period starts at frame startOffset (cyclically), where the
// builder starts the generated one. Otherwise the fault is shown and
// UseCustomMLS is switched off in memory and in the settings. Returns true
// when copied.
bool CopyUserMlsFile(const std::string& fileName, const OutputFormat& format, int signalBytes, long long startOffset);

}  // namespace velquor
