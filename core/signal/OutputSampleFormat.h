#pragma once
// Output sample formats of the stimulus: 8 bits (unsigned bytes), 16 bits,
// 24 bits in three bytes, 32 bits; one or two channels carrying the same value.

#include <cstddef>
#include <cstdint>

#include "platform/math/Extended.h"

namespace velquor {

struct OutputFormat {
    int channels = 1;
    int rate = 48000;
    int bits = 16;
    int bytesPerSample() const { return bits / 8; }
    int frameBytes() const { return channels * bits / 8; }
};

bool IsSupportedOutputFormat(int channels, int bits);

// Peak amplitude of a level in percent of full scale (0..100, clamped), to the nearest integer.
std::int64_t PeakAmplitude(int bits, int levelPercent);

// Writes value to every channel of frame `frame`, saturated to the width's range
// (-full scale - 1 .. full scale). Frames that do not fit in capacity bytes are not written.
void WriteOutputFrame(std::uint8_t* buffer, std::size_t capacity, const OutputFormat& format, std::int64_t frame,
                      std::int64_t value);

}  // namespace velquor
