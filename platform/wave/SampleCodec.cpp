/*
 * Turns little-endian PCM bytes into floats and back, one switch case per sample width. Decoding
 * divides by the full scale 2^(bits - 1); encoding multiplies by it in a shared template, which
 * hands each clipped integer to a lambda that lays out the bytes. No state is kept between calls.
 */
#include "platform/wave/SampleCodec.h"

#include <cmath>

namespace velquor {

namespace {

template <typename Store>
void EncodeWith(const float* in, std::size_t samples, double fullScale, Store store) {
    const double lo = -fullScale;
    // The positive limit is one step short of full scale: at 16 bits, 1.0 scales to 32768 and is
    // stored as 32767. Clipping has to precede the cast, since at 32 bits 2147483648 does not fit
    // an int32_t.
    const double hi = fullScale - 1.0;
    for (std::size_t i = 0; i < samples; ++i) {
        // Halves go to even only under the default floating-point rounding mode, which nearbyint
        // follows.
        double v = std::nearbyint(static_cast<double>(in[i]) * fullScale);
        if (v < lo) v = lo;
        if (v > hi) v = hi;
        store(i, static_cast<std::int32_t>(v));
    }
}

}  // namespace

bool IsSupportedSampleWidth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

void DecodeSamples(const std::uint8_t* b, int bits, std::size_t samples, float* out) {
    switch (bits) {
    case 8:
        for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<float>((int(b[i]) - 128) / 128.0);
        break;
    case 16:
        for (std::size_t i = 0; i < samples; ++i) {
            auto v = static_cast<std::int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
            out[i] = static_cast<float>(v / 32768.0);
        }
        break;
    case 24:
        for (std::size_t i = 0; i < samples; ++i) {
            const std::uint8_t* p = b + 3 * i;
            // The three bytes fill the top of the word so that the shift back down extends the
            // sign: FF FF FF becomes 0xFFFFFF00, then -1.
            std::int32_t v = static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                                       std::uint32_t(p[2]) << 24) >> 8;
            out[i] = static_cast<float>(v / 8388608.0);
        }
        break;
    case 32:
        for (std::size_t i = 0; i < samples; ++i) {
            const std::uint8_t* p = b + 4 * i;
            auto v = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                               std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
            out[i] = static_cast<float>(v / 2147483648.0);
        }
        break;
    default:
        // An unknown width decodes to silence, whereas EncodeSamples leaves its output bytes
        // untouched.
        for (std::size_t i = 0; i < samples; ++i) out[i] = 0.0f;
    }
}

void EncodeSamples(const float* in, int bits, std::size_t samples, std::uint8_t* b) {
    switch (bits) {
    case 8:
        // The offset maps -128..127 onto 0..255, so 0.0 is stored as 128.
        EncodeWith(in, samples, 128.0, [b](std::size_t i, std::int32_t v) { b[i] = std::uint8_t(v + 128); });
        break;
    case 16:
        EncodeWith(in, samples, 32768.0, [b](std::size_t i, std::int32_t v) {
            b[2 * i] = std::uint8_t(v);
            b[2 * i + 1] = std::uint8_t(v >> 8);
        });
        break;
    case 24:
        EncodeWith(in, samples, 8388608.0, [b](std::size_t i, std::int32_t v) {
            b[3 * i] = std::uint8_t(v);
            b[3 * i + 1] = std::uint8_t(v >> 8);
            b[3 * i + 2] = std::uint8_t(v >> 16);
        });
        break;
    case 32:
        EncodeWith(in, samples, 2147483648.0, [b](std::size_t i, std::int32_t v) {
            b[4 * i] = std::uint8_t(v);
            b[4 * i + 1] = std::uint8_t(v >> 8);
            b[4 * i + 2] = std::uint8_t(v >> 16);
            b[4 * i + 3] = std::uint8_t(v >> 24);
        });
        break;
    default:
        break;
    }
}

}  // namespace velquor
