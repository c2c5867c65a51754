#pragma once
// Everything the measurement derives from the settings: the added samples of
// a period, the FFT length and window name, the MLS tables, the weighting and
// microphone tables, the output signal and the input-buffer plan. Run at
// start-up and whenever the settings were changed. GUI thread only.

namespace velquor {

// Both calibrations run in stereo 16 bits; the latency test in 4096 frames of the 4K MLS.
constexpr int CalibrationChannels = 2;
constexpr int CalibrationBits = 16;
constexpr int LatencyTestBytes = 16384;
constexpr int LatencyTestSignalType = 2;
constexpr int LatencyTestOrder = 12;

// The signed lag at which a zero-latency loop-back peaks, with no start
// offset, for an MLS of `mlsOrder` recorded in that input format: where the
// nominal plan (no hardware adjustment) starts its data window in the period
// and how far the deconvolution's input trails the window. 0 when no plan fits.
int LagZeroOfFormat(int bytesInBuffer, int channels, int bits, int mlsOrder);

// AddedInputSamples and AddedSignalSamples for the current signal type.
void DeriveAddedSamples();

// MLSOrder, MLSLength and, for the MLS types, the sequence (through Prelith)
// and the WrapFormatCorrection of the input format. The recording length
// decides for the other types.
void PrepareMLS();

// Clears and builds the weighting and microphone-compensation tables.
void BuildCompensationTables();

// The whole chain, in order: added samples, rate limit, FFT length and
// window name, MLS, tables, output signal, input-buffer plan, cleared
// recording buffer. The stored measurement data are left alone.
void ApplyMeasurementSettings();

}  // namespace velquor
