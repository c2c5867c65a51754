#pragma once
// The weighting windows of the waterfall slices, chosen by name.
//
// The classic names ("Rectangular" or empty, and "Full-", "Left-" or "Right-"
// followed by "B-H", "Hanning", "Hamming", "Bartlett" or "Blackman") give the
// same weights as the program's own windows; a leading "-" gives 1 - w.
// Names are compared exactly. The "Water-" windows ("Water-Half-B-H",
// "Water-Rectangular", "Water-Hamming") are a Left-B-H attack of AttackTime,
// a flat part of 1 % of the rest and a release part by name; a later part
// wins at a shared sample and a part of length 0 is skipped, so a sample that
// belongs to no part (I = 0 without an attack) weighs 1.
//
// A name it does not know shows "Unknown Weighting Window" (once until another
// name comes) and weighs 1: a slice must never end the host program.

#include <string>

#include "platform/Extended.h"

namespace velquor::tessaly {

class WaterfallWeighting {
public:
    Extended AttackTime = 0.1L;  // ms
    int SampleRate = 0;          // Hz

    // Part lengths of the last "Water-" evaluation, in samples.
    int AttackPoints = 0, FlatPoints = 0, ReleasePoints = 0;

    // Weight of sample I (0..N) of a window of length N; N <= 0 weighs 1.
    Extended WindowWeight(int I, int N, const std::string& WindowName);
    // out[I] := WindowWeight(I, N, WindowName) in double, the precision of the
    // transforms, for I = 0..last (last <= N): the name looked up once and the
    // cosines followed by rotation (within a few units of the last place).
    void Weights(int N, const std::string& WindowName, int last, double* out);

private:
    bool Weight(int I, int N, const std::string& name, Extended& w);
    void SetParts(int N);
    Extended WaterWeight(int I, int N, const std::string& release);
    template <typename T>
    void WaterWeights(int N, const std::string& release, int first, int last, T* out);
    std::string lastUnknown_;
};

// Nearest integer, halves to even.
int RoundHalfEven(Extended x);

}  // namespace velquor::tessaly
