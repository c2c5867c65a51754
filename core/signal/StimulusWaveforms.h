#pragma once
// The samples of one stimulus period for each signal type, computed into the
// real parts of a data bank: element i holds sample i as the nearest integer,
// for i = 0..P + 1 (of an MLS, the two after the period repeat samples 0 and 1).
//
// Levels are in output units: `peak` is the level's share of the output
// format's full scale, `fullScale` that full scale itself.

#include <cstdint>
#include <span>

#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"

namespace velquor {

constexpr int SweepSignalType = FirstNonMlsSignalType;  // 20
constexpr int SineSignalType = 21;

// The custom signal (type 22): up to four sines with levels, or a square wave, or a ramp.
struct CustomSignalShape {
    int frequency[5] = {};  // sines 1..4, then the square or ramp (Hz)
    int percent[4] = {};    // level of sines 1..4 (% of the peak)
    bool sine[4] = {};
    bool square = false;
    bool ramp = false;
};

struct StimulusShape {
    int type = 0;
    int period = 0;               // P samples
    std::int64_t peak = 0;        // m
    std::int64_t fullScale = 32767;
    int rate = 48000;
    int fftLength = 0;
    bool invertPolarity = false;  // MLS only
    CustomSignalShape custom;
};

// Width of the analysis bin that frequencies snap to: rate / FFT length when the
// FFT is shorter than the period, else rate / period.
Extended StimulusBinWidth(int rate, int fftLength, int period);
// The multiple of width nearest to f.
Extended SnapToBin(Extended frequency, Extended width);

// Clears bank elements 0..clearTo and fills 0..P + 1. mlsSequence holds the
// sequence from entry 1 (entry 0 spare); -1 is the positive polarity. Entries
// past its period repeat the period. Types from 20 on ignore it.
void ComputeStimulus(const StimulusShape& shape, std::span<const std::int32_t> mlsSequence, DataBankArray& bank,
                     int clearTo);

}  // namespace velquor
