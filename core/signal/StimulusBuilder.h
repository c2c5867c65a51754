#pragma once
// The stimulus builder: one period of the test signal for the current
// settings, in the output format of PCM_OUT, into SignalBuffer.
//
// Reads the output format from the store, MLSType, MLSLevel, the custom-signal
// values, AddedSignalSamples, Wrap, the output filters and the user MLS file
// from the settings globals; writes SignalBytes and PCM_OUT's "Bytes in
// Buffer". Data bank 4 is its work area, bank 3 that of the output equalisation.

namespace velquor {

// Added to the Wrap while the latency calibration is in force. The Wrap is
// what the calibration found in its own format; this moves it by the
// difference between the lag-0 elements of that format and of the current
// one, so that lag 0 lands where the calibration put it in every format and
// length. The engine sets it with the sequence; 0 for the other signals.
extern int WrapFormatCorrection;

void BuildOutputSignal();

// Whether the output format of PCM_OUT (channels, rate, bits) is not the one
// the signal was last built for: a loaded file sets its rate, and a WAV file
// its channel count, without the settings being applied.
bool OutputSignalIsStale();
// Builds the signal again when it is stale. Called before the output is
// opened for a cycle or for playing.
void RebuildOutputSignalIfFormatChanged();

}  // namespace velquor
