/*
 * Decodes single samples from a borrowed view of the recording. The constructor limits channels
 * and sample width to what raw can read, so raw itself only has to check the position.
 */
#include "core/engine/RecordedSamples.h"

#include <algorithm>

namespace velquor {

RecordedSamples::RecordedSamples(std::span<const std::uint8_t> data, int channels, int bits)
    : data_(data), channels_(std::clamp(channels, 1, 2)), bytesPerSample_(std::clamp(bits / 8, 2, 4)) {}

std::int32_t RecordedSamples::raw(long index) const {
    if (index < 0) return 0;
    const std::size_t at = static_cast<std::size_t>(index) * static_cast<std::size_t>(bytesPerSample_);
    // The whole sample must fit: with 3-byte samples and 8 bytes of data, index 2 would need bytes
    // 6 to 8 and gives 0.
    if (at + static_cast<std::size_t>(bytesPerSample_) > data_.size()) return 0;
    const std::uint8_t* p = data_.data() + at;
    switch (bytesPerSample_) {
        case 2:
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
        case 3:
            // The top byte lands in bits 24 to 31, so the sign comes out right: FF FF FF becomes
            // -256, which is -1 x 256.
            return static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                             (static_cast<std::uint32_t>(p[1]) << 16) |
                                             (static_cast<std::uint32_t>(p[2]) << 24));
        default:
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                             (static_cast<std::uint32_t>(p[2]) << 16) |
                                             (static_cast<std::uint32_t>(p[3]) << 24));
    }
}

}  // namespace velquor
