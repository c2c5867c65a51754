#pragma once
// The windowed FFT of a sample range into a data bank, shared by every
// selection spectrum.
//
// Sample i of the range start..end becomes the real part of element
// i - start, weighted by WindowWeight(i - start, end - start, window), and the
// bank is transformed with the selection FFT order. Element 0 lies outside
// the transform, so the spectrum starts with sample start + 1; a short range
// is padded with zeros and only the first N + 1 samples of a long one reach
// the bank. Elements 0..N + 1 are cleared first.

#include <algorithm>
#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor {

// Where the samples come from: element index * stride + offset of data.
// Positions outside 0..size - 1 count as 0.
struct SampleSource {
    const Extended* data = nullptr;
    int size = 0;
    int stride = 1;
    int offset = 0;
    Extended At(int index) const {
        const long long position = static_cast<long long>(index) * stride + offset;
        return position >= 0 && position < size ? data[position] : 0;
    }
};

// Sample sources of the selections: the recorded channel (ScopeData, mono or
// interleaved by PcmInChannels) and the impulse response of a channel
// (0 channel 1, otherwise channel 2).
SampleSource ScopeChannel(int channel);
SampleSource ImpulseResponseChannel(int channel);

// Windowed transform of source samples start..end into bank (0..4), each
// sample also multiplied by factor(i) (a per-index weighting; 1 normally).
template <typename Factor>
void WindowedTransform(const SampleSource& source, int start, int end, const std::string& windowName, int bank,
                       Factor factor);

void WindowedTransform(const SampleSource& source, int start, int end, const std::string& windowName, int bank);

// ---- implementation --------------------------------------------------------------
namespace detail {
// Clears elements 0..N + 1 of the bank; returns N.
int ClearTransformRange(int bank);
void SetWindowedSample(int bank, int element, int selectionLength, const std::string& windowName, Extended sample);
void TransformBank(int bank);
}  // namespace detail

template <typename Factor>
void WindowedTransform(const SampleSource& source, int start, int end, const std::string& windowName, int bank,
                       Factor factor) {
    if (bank < 0 || bank >= DataBankCount) return;
    const int n = detail::ClearTransformRange(bank);
    const long long last = std::min<long long>(end, static_cast<long long>(start) + n);
    for (long long i = start; i <= last; ++i) {
        const int index = static_cast<int>(i);
        detail::SetWindowedSample(bank, index - start, end - start, windowName, factor(index) * source.At(index));
    }
    detail::TransformBank(bank);
}

}  // namespace velquor
