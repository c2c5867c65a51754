#pragma once
// One slice of the waterfall: the weighted spectrum of the selection's rest
// from the slice start, and the level of its bins.
//
// The weighting window spans the whole rest of the selection (len = SelEnd -
// SliceStart samples) while the transform sees only the first N samples of it
// after the slice start: buffer element t holds sample SliceStart + t weighted
// with weight t of len, for t = 0..min(len, N), and elements 1..N are
// transformed (element 0 is not). After the transform element k + 1 holds bin
// k, the frequency k * SampleRate / N.

#include <span>
#include <string>
#include <vector>

#include "platform/Extended.h"
#include "platform/math/ComplexValue.h"
#include "plugins/waterfall/WaterfallWeighting.h"

namespace velquor::tessaly {

constexpr int MinSliceOrder = 8;   // 256 points
constexpr int MaxSliceOrder = 14;  // 16384 points

struct SliceRange {
    bool selectionExists = false;
    int selStart = 0, sliceStart = 0, selEnd = 0;
};

class SliceSpectrum {
public:
    SliceSpectrum();

    // Computes the slice's spectrum with 2^order points (order within
    // MinSliceOrder..MaxSliceOrder). Returns false and keeps the previous
    // spectrum when there is no selection or the slice starts at or before it.
    // Samples beyond the bank count as 0.
    bool Compute(std::span<const Extended> bank, const SliceRange& range, int order, WaterfallWeighting& weighting,
                 const std::string& windowName);

    int Points() const { return points_; }
    // Bin k (0..Points() - 1) of the last spectrum.
    const ComplexValue& Bin(int k) const { return buffer_[k + 1]; }
    // levels[k - first] := BinLevelDB of bin k for k = first..last (within 0..Points() - 1).
    void LevelsDB(int first, int last, Extended coherentGain, std::vector<double>& levels) const;

private:
    std::vector<ComplexValue> buffer_;
    std::vector<double> weights_;
    int points_ = 0;
};

// The coherent gain that the level divides by: that of the host's window
// name (not the slice weighting), 1 for any other name.
Extended CoherentGain(const std::string& hostWindowName);

// Level in dB of one bin of an N-point slice: 10 log10 of (sqrt(2 |bin|^2) / N / g)^2,
// 0 for a zero bin; finite for any other (an infinite part counts as the largest double).
Extended BinLevelDB(const ComplexValue& bin, int N, Extended coherentGain);

}  // namespace velquor::tessaly
