#pragma once
// The stimulus builder: one period of the test signal for the current
// settings, in the output format of PCM_OUT, into SignalBuffer.
//
// Reads the output format from the store, MLSType, MLSLevel, the custom-signal
// values, AddedSignalSamples, Wrap, the output filters and the user MLS file
// from the settings globals; writes SignalBytes and PCM_OUT's "Bytes in
// Buffer". Data bank 4 is its work area, bank 3 that of the output equalisation.

namespace velquor {

void BuildOutputSignal();

}  // namespace velquor
