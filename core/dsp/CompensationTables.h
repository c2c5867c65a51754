#pragma once
// Per-bin dB tables of the frequency weighting and the microphone
// compensation, and their application to a spectrum.
//
// Entry k of a table belongs to bank element k, that is FFT bin k - 1 at
// (k - 1) x SampleRate / N Hz. The weighting table gets entries 2..N/2 + 1;
// the microphone table every element from 2 up to 48 kHz (points) or over the
// file's range (file, which may include 0 Hz). Nothing is written past entry
// CompensationTableLast, and every other entry keeps its value (callers clear
// the tables first). Orders 0..MaxFftOrder and sample rates above 0 are
// accepted; other arguments change nothing and return false.

#include <array>
#include <span>
#include <string>

#include "platform/math/Extended.h"

namespace velquor {

constexpr int CompensationTableLast = 65536;
using CompensationTable = std::array<Extended, CompensationTableLast + 1>;

extern CompensationTable WeightingCurve;
extern CompensationTable MicCompCurve;

// Clears all entries of a table.
void ClearCompensationTable(CompensationTable& table);

// Entry k := the level of curve WeightingType (WeightingCurves.h) at bin k - 1.
bool BuildWeightingTable(int WeightingType, int Order, int SampleRate);

// Bins 2..N/2 and their mirrors gain table[k] dB (phase kept); the Nyquist
// element N/2 + 1 gains table[N/2]; DC stays. Orders up to 17 (whose N/2 is
// still inside the table). SampleRate is not needed and only checked.
bool ApplyWeightingTable(int Bank, int Order, int SampleRate);
bool ApplyMicCompensation(int Bank, int Order, int SampleRate);

// MicCompMode 0: a polynomial of Degree fitted to the points (Freqs[i] Hz,
// Gains[i] dB), i = 1..15; entry k := -(Gain + P(f)) at the element's own
// frequency f, for every element from 2 up to 48 kHz. A failed fit builds
// nothing (0 dB); so do a Degree above 14, which the 15 points do not fix,
// and a fit whose gain factor a double cannot hold up to half the rate.
// MicCompMode 1: the staircase of the data file MicCompensationDataFile(),
// each element at its own frequency; a missing file gives "Please check the
// Manufacturer Microphone Compensation Data File", a line that is no number
// stops the build with a message naming it.
bool BuildMicCompensation(int Order, int SampleRate, std::span<const int> Freqs, std::span<const int> Gains,
                          int Degree, int Gain);

// "Data/Microphone Compensation Data.txt" beside the executable.
std::string MicCompensationDataFile();

}  // namespace velquor
