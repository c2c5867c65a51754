#pragma once
// Pink filtering of a time signal held in a data bank.
//
// The signal is the real parts of elements 1..Length (Length <= N = 2^Order;
// elements Length + 1..N count as zero and stay zero). It is filtered
// circularly in the frequency domain and replaced by the filtered signal:
// real parts hold the samples, imaginary parts are 0, elements 0 and above N
// are untouched.
//
// Response: the pink slope of -10 log10(2) = -3.01 dB per octave (1/f power)
// between 20 Hz and 20 kHz, 0 dB at and below 20 Hz and flat above 20 kHz.
// The gain never exceeds 0 dB, so a stimulus that fits its sample width
// still fits after filtering. The filter is causal (minimum phase): an
// impulse rings after itself only. The inverse filter is the exact reciprocal.
// Returns false, changing nothing, for a bank outside 0..4, an order outside
// 1..MaxFftOrder, a Length outside 1..N or a sample rate below 1.

namespace velquor {

constexpr double PinkLowestHz = 20.0;
constexpr double PinkHighestHz = 20000.0;

bool PinkFilterBank(int Bank, int Length, int Order, int SampleRate);
bool InversePinkFilterBank(int Bank, int Length, int Order, int SampleRate);

}  // namespace velquor
