#pragma once
// The frequency window's inverse Fourier transform: the spectrum of a
// selection back to time data.

namespace velquor {

// Clears the three time selections, then, for the spectrum windows of the
// selections (kinds 2, 4, 6), transforms the window's whole N-point spectrum
// back (in a buffer of its own) and writes its real parts over
// MLSLength + 1 time elements (elements past N become 0):
// - kind 2: the scope trace (both channels alike in stereo), its raw
//   samples in RecBuffer (saturated at the sample format's limits; a
//   non-positive scope multiplier counts as 1) and the scope peaks;
// - kinds 4 and 6: both impulse responses and their peaks.
// Any other kind changes no data. A spectrum window whose bank is all zeros
// (its selection gone) changes nothing, selections included. True when data
// were written.
bool InverseTransformSelection(int kind);

}  // namespace velquor
