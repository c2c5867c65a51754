#pragma once
// In-place complex FFT on the program's 1-based arrays.
//
// Conventions:
// - N = 2^order; elements 1..N are transformed, element n + 1 holds time
//   sample n and, after the forward transform, element k + 1 holds bin k
//   (element 1 DC, element N/2 + 1 Nyquist, element N - k + 1 the mirror of k).
// - Forward: X[k] = sum x[n] e^(-2 pi i kn/N), unscaled.
//   Inverse: x[n] = (1/N) sum X[k] e^(+2 pi i kn/N).
// - Element 0 and every element above N are never read or written.
// - Orders 0..MaxFftOrder; any other order leaves the data alone and returns
//   false. The array must hold at least N + 1 elements.
//
// Cost: no allocation per call. The twiddle factors of an order are computed
// once, in extended precision, the first time the order is used.

#include <array>
#include <cstddef>

#include "platform/math/ComplexValue.h"

namespace velquor {

constexpr int MaxFftOrder = 18;  // the data banks are sized for it (SharedTypes checks)

bool ComplexFFT(ComplexValue* data, int order);
bool InverseComplexFFT(ComplexValue* data, int order);

// A whole array such as a DataBank: it must hold at least 2^order + 1 elements.
template <std::size_t N>
bool ComplexFFT(std::array<ComplexValue, N>& data, int order) {
    return order >= 0 && order <= MaxFftOrder && (std::size_t{1} << order) < N && ComplexFFT(data.data(), order);
}
template <std::size_t N>
bool InverseComplexFFT(std::array<ComplexValue, N>& data, int order) {
    return order >= 0 && order <= MaxFftOrder && (std::size_t{1} << order) < N && InverseComplexFFT(data.data(), order);
}

}  // namespace velquor
