#pragma once
// Everything the measurement derives from the settings: the added samples of
// a period, the FFT length and window name, the MLS tables, the weighting and
// microphone tables, the output signal and the input-buffer plan. Run at
// start-up and whenever the settings were changed. GUI thread only.

namespace velquor {

// AddedInputSamples and AddedSignalSamples for the current signal type.
void DeriveAddedSamples();

// MLSOrder, MLSLength and, for the MLS types, the sequence (through Prelith).
// The recording length decides for the other types.
void PrepareMLS();

// Clears and builds the weighting and microphone-compensation tables.
void BuildCompensationTables();

// The whole chain, in order: added samples, rate limit, FFT length and
// window name, MLS, tables, output signal, input-buffer plan, cleared
// recording buffer. The stored measurement data are left alone.
void ApplyMeasurementSettings();

}  // namespace velquor
