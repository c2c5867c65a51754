#pragma once
// Every time trace is reduced to one value per pixel column: the sample of
// largest magnitude among those that fall into the column (the first of
// equal magnitudes), so no peak is lost at any zoom.

#include <cstdint>
#include <vector>

#include "graphs/TimeMapping.h"
#include "platform/math/Extended.h"

namespace velquor {

// Element i of a data array; 0 outside the array (a selection bound or list row past its end).
template <typename Array>
Extended ElementOrZero(const Array& a, std::int64_t i) {
    return i >= 0 && i < static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i)] : 0;
}

// Samples l..m of pixel column v (m = l when the column is narrower than a sample).
struct ColumnSamples {
    int First = 0;
    int Last = 0;
};
ColumnSamples SamplesOfColumn(const TimeView& view, int column);

// Value of largest magnitude of data[first * stride .. last * stride] (first of equals; 0 when all are 0).
Extended LargestMagnitude(const Extended* data, int stride, int first, int last);

// Column values of one channel (element i x stride + offset is sample i) for
// columns firstColumn..lastColumn; the list stops at the first column whose
// first sample is at or past length (the trace ends at the data end).
std::vector<Extended> ColumnPeaks(const Extended* data, int stride, int offset, int length, const TimeView& view,
                                  int firstColumn, int lastColumn);

// The same for both channels of interleaved stereo data in one pass.
void StereoColumnPeaks(const Extended* data, int length, const TimeView& view, int firstColumn, int lastColumn,
                       std::vector<Extended>& left, std::vector<Extended>& right);

// One sample of the generated output signal in 16-bit units: 16-bit mono or
// the first channel of 16-bit stereo, 8-bit bytes as (b - 128) x 256; other
// widths give 0. Indices outside the buffer give 0.
Extended GeneratorSample(const std::uint8_t* buffer, int bufferBytes, int channels, int bits, int index);

// Column values of the generator wave, counted from the start of the buffer
// (not from the scroll position); stops at the first column whose first
// sample is at or past dataLength.
std::vector<Extended> GeneratorColumns(const std::uint8_t* buffer, int bufferBytes, int channels, int bits,
                                       int dataLength, const TimeView& view);

}  // namespace velquor
