#pragma once
// PCM samples to and from floats of full scale 1.0.
//
// 8-bit samples are unsigned (128 is zero), 16 and 24-bit samples are signed
// little-endian in 2 and 3 bytes, 32-bit samples are signed in 4 bytes (the
// "24 bit in four bytes" format carries its sample in the upper three).
// Full scale is 2^(bits - 1). Encoding rounds to nearest, halves to even, and
// clips to the format's range, which is what a converter's output does.

#include <cstddef>
#include <cstdint>

namespace velquor {

bool IsSupportedSampleWidth(int bits);  // 8, 16, 24 or 32

void DecodeSamples(const std::uint8_t* bytes, int bits, std::size_t samples, float* out);
void EncodeSamples(const float* in, int bits, std::size_t samples, std::uint8_t* bytes);

}  // namespace velquor
