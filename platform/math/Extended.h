#pragma once
// The 80-bit extended float of the data files and the shared memory.
//
// In memory an Extended is a long double (the x87 80-bit format on x86-64).
// On disk it is always the packed 10-byte little-endian x87 layout: 64-bit
// significand with explicit integer bit, then 15-bit biased exponent and sign.
// Pack/unpack are written with integer arithmetic, not by copying memory, so
// they give the same bytes on any host; they are bit-exact for every finite
// value, denormal, infinity and NaN (payload kept as far as the host allows).

#include <cstdint>

namespace velquor {

using Extended = long double;

constexpr int ExtendedBytes = 10;

void PackExtended(Extended value, std::uint8_t out[ExtendedBytes]);
Extended UnpackExtended(const std::uint8_t in[ExtendedBytes]);

}  // namespace velquor
