#pragma once
// Peak-meter arithmetic in thousandths of a dB above a value of 1/2:
// full scale (32768) reads 96329; the gauge runs 0..96329.

#include <string>

namespace velquor::mixer {

constexpr int MeterGaugeMax = 96329;
// Within 0.128 dB of full scale the label reads "A/D Sat.".
constexpr int MeterSaturation = 96201;

// Round(20000 log10(2v)), halves to even; 0 for v < 1.
int MeterLevel(long long value);
// A held peak falls by half its distance from 96331 per tick, never below the new level.
int DecayPeak(int Old, int New);
// The label for a shown level: "(dB) " + the level relative to full scale.
std::string MeterLabel(int shown);

}  // namespace velquor::mixer
