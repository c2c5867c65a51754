#pragma once
// The sample rates the program works with, from the device layer up: a rate
// outside 1000..96000 Hz is refused by the devices and clamped wherever a
// stored rate indexes, divides or sizes something.

#include <algorithm>

namespace velquor {

constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 96000;

constexpr bool SampleRateAllowed(long long rate) { return rate >= MinSampleRate && rate <= MaxSampleRate; }
// The nearest allowed rate; the stored value keeps its text.
constexpr int ClampedSampleRate(int rate) { return std::clamp(rate, MinSampleRate, MaxSampleRate); }

}  // namespace velquor
