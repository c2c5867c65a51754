#include "core/signal/OutputSampleFormat.h"

#include <algorithm>

#include "core/dsp/Equalisation.h"
#include "platform/NumberFormat.h"

namespace velquor {

bool IsSupportedOutputFormat(int channels, int bits) {
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

std::int64_t PeakAmplitude(int bits, int levelPercent) {
    const int level = std::clamp(levelPercent, 0, 100);
    return Round(static_cast<Extended>(level) * OutputFullScale(bits) / 100);
}

void WriteOutputFrame(std::uint8_t* buffer, std::size_t capacity, const OutputFormat& format, std::int64_t frame,
                      std::int64_t value) {
    const auto fullScale = static_cast<std::int64_t>(OutputFullScale(format.bits));
    const std::int64_t v = std::clamp(value, -fullScale - 1, fullScale);
    const int width = format.bytesPerSample();
    const std::int64_t start = frame * format.frameBytes();
    if (frame < 0 || start + format.frameBytes() > static_cast<std::int64_t>(capacity)) return;
    // 8-bit PCM is unsigned around 128; the wider widths are two's complement.
    const std::uint64_t word = format.bits == 8 ? static_cast<std::uint64_t>(v + 128) : static_cast<std::uint64_t>(v);
    for (int c = 0; c < format.channels; ++c) {
        std::uint8_t* p = buffer + start + c * width;
        for (int b = 0; b < width; ++b) p[b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
}

}  // namespace velquor
