#pragma once
// Weighting windows of the windowed FFTs, chosen by name.
//
// Names (exact, case-sensitive): "Rectangular" (or empty), "Adrienne", and
// "Full-", "Left-" or "Right-" followed by "B-H", "Hanning", "Hamming",
// "Bartlett" or "Blackman". A leading "-" gives the complement 1 - w.
//
// WindowWeight(I, N, name) is the weight of sample I (0..N) of a selection of
// N + 1 samples. "Full-" windows are the standard symmetric windows of N + 1
// points (peak at N/2); "Left-" windows rise from the shape's end value at
// I = 0 to 1 at I = N, "Right-" windows fall from 1 to it. End values: 0 for
// Hanning, Blackman and Bartlett, 0.08 for Hamming, 0.00006 for B-H.
// "Adrienne" is a Left-B-H rise of 0.5 ms at PcmInSamplingFrequency, a flat
// top of 70 % of the rest and a Right-B-H fall; every evaluation stores the
// three lengths in AdrienneRise, AdrienneFlat and AdrienneFall.
// Arithmetic in extended precision. N <= 0 gives the weight 1 for every
// window (a one-sample selection is taken whole), and a rise or fall of
// length 0 gives its one sample the weight 0.
//
// A name the program does not know ends it, after the box "Unknown Weighting
// Window": the program builds its names itself, so such a name is a fault of
// the program. Names that come from outside (a plug-in's request) go through
// CheckedWindowName first. GUI thread only.

#include <string>

#include "platform/math/Extended.h"

namespace velquor {

extern int AdrienneRise;
extern int AdrienneFlat;
extern int AdrienneFall;

Extended WindowWeight(int I, int N, const std::string& WindowName);

// True when WindowWeight accepts the name (with or without the leading "-").
bool IsKnownWindowName(const std::string& name);

// For a window name from outside the program: the name itself when it is
// known; otherwise "Rectangular", and an error box that names it, shown the
// first time that name comes.
std::string CheckedWindowName(const std::string& name);

}  // namespace velquor
