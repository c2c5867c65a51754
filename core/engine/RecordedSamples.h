#pragma once
// Reading the recorded data window in RecBuffer.
//
// Samples are little-endian signed integers of 2, 3 or 4 bytes. A 3-byte
// sample is read as the 32-bit word whose upper three bytes hold it (the
// sample x 256); a 4-byte word is taken as stored. Both reach 16-bit units
// divided by 65536, so levels of every format are alike.

#include <cstdint>
#include <span>

#include "core/shared/SharedTypes.h"

namespace velquor {

class RecordedSamples {
public:
    RecordedSamples(std::span<const std::uint8_t> data, int channels, int bits);

    int bytesPerSample() const { return bytesPerSample_; }
    int channels() const { return channels_; }
    bool wide() const { return bytesPerSample_ > 2; }  // 24- or 32-bit

    // Raw value of sample `index` (counted over all channels) as stored in
    // its word; 0 outside the buffer.
    std::int32_t raw(long index) const;
    // Raw value of channel (0 or 1) of frame `frame`.
    std::int32_t raw(long frame, int channel) const { return raw(frame * channels_ + channel); }
    // A raw value in 16-bit units.
    Extended toUnits(Extended raw) const { return wide() ? raw / 65536.0L : raw; }

private:
    std::span<const std::uint8_t> data_;
    int channels_;
    int bytesPerSample_;
};

}  // namespace velquor
