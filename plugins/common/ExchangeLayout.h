#pragma once
// Element layouts of the exchange block, shared by the host and the plug-ins.
//
// Time and Scope element k: 10 bytes at 10k, the packed little-endian x87
// form of PackExtended. Frequency element k: 16 bytes at 16k, two
// little-endian doubles, real part first. Counts are element counts; callers
// bound them by the block and by their arrays.

#include <cstddef>

#include "platform/math/Extended.h"

namespace velquor {

constexpr std::size_t TimeElementBytes = 10;
constexpr std::size_t FrequencyElementBytes = 16;

// Extended values to and from the packed form. On an x87 host a value's
// first ten bytes are that form already, so these are plain byte moves.
void PackTimeElements(const Extended* values, std::size_t count, unsigned char* out);
void UnpackTimeElements(const unsigned char* in, std::size_t count, Extended* values);

// Pairs of doubles (re, im) to and from the block.
void PackFrequencyElements(const double* reIm, std::size_t count, unsigned char* out);
void UnpackFrequencyElements(const unsigned char* in, std::size_t count, double* reIm);

}  // namespace velquor
