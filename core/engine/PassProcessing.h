#pragma once
// What happens once per pass, when the buffer after the data window returns:
// the scope trace and levels, the impulse responses (MLS signals, when
// shown or needed), their averaging, the spectra, the "Auto" plug-ins and the
// Sampling Info window; and what happens when the cycle's last pass is done.
// GUI thread only.

#include <cstdint>

namespace velquor {

// The deconvolution's input k comes from frame k - shift of the data window:
// the shift keeps each format's alignment to the period.
int DeconvolutionInputShift(bool stereo, bool wide);

// Scope trace, levels and offset sums of the data window in RecBuffer.
void MeasureScope();
// Deconvolves each channel and averages or replaces the stored responses.
void ComputeImpulseResponses();
// True when the deconvolution runs this pass: an MLS signal whose response is
// shown (impulse-response, frequency or Sampling Info window), a latency calibration, or
// a cycle that a remote program started in order to export its response.
bool ImpulseResponseNeeded();
// Set by the main window for a cycle started by a remote command; cleared for any other start and at the cycle's end.
extern bool ResponseWantedByRemote;
// IrPeak1 and IrPeak2 over the MLSLength elements of each response.
void FindResponsePeaks();
// The whole pass, steps in order.
void ProcessPass(std::int64_t inputBytePosition);
// Closes the input and tells everyone that the cycle ended.
void EndMeasurementCycle();
// After a cycle was stopped before its end: a calibration it ran has no
// result; the settings window hears of it, and no later cycle completes it.
void EndStoppedCalibration();
// Posts MeasurementFinishedMessage with code to the remote program named in "Shared"/"RemoteHandle", if any.
// A stale handle finds no socket and the notice is lost, as it may be.
void NotifyRemoteProgram(std::int64_t code);

}  // namespace velquor
