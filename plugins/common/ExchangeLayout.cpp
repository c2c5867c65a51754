/*
 * Moves arrays of numbers into and out of a byte block whose layout is the same on every host.
 * Compile-time constants choose the path: where the host's own format already matches the block,
 * bytes are copied, otherwise each value is converted. Both paths use the same element offsets,
 * and a count of 0 writes nothing.
 */
#include "plugins/common/ExchangeLayout.h"

#include <bit>
#include <cfloat>
#include <cstring>

namespace velquor {

namespace {

constexpr bool HostIsX87 = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && sizeof(long double) >= 10 &&
                           std::endian::native == std::endian::little;
constexpr bool DoublesAreLittleEndian = std::endian::native == std::endian::little && sizeof(double) == 8;

}  // namespace

void PackTimeElements(const Extended* values, std::size_t count, unsigned char* out) {
    for (std::size_t k = 0; k < count; ++k) {
        // Copied one element at a time, because an Extended can take more memory than its ten
        // packed bytes, for example 16, and the block has no padding.
        if constexpr (HostIsX87) std::memcpy(out + k * TimeElementBytes, &values[k], TimeElementBytes);
        else PackExtended(values[k], out + k * TimeElementBytes);
    }
}

void UnpackTimeElements(const unsigned char* in, std::size_t count, Extended* values) {
    for (std::size_t k = 0; k < count; ++k) {
        if constexpr (HostIsX87) {
            // The value's first ten bytes; the padding above them means nothing to the x87.
            std::memcpy(reinterpret_cast<unsigned char*>(values + k), in + k * TimeElementBytes, TimeElementBytes);
        } else {
            values[k] = UnpackExtended(in + k * TimeElementBytes);
        }
    }
}

void PackFrequencyElements(const double* reIm, std::size_t count, unsigned char* out) {
    if constexpr (DoublesAreLittleEndian) {
        std::memcpy(out, reIm, count * FrequencyElementBytes);
    } else {
        for (std::size_t i = 0; i < 2 * count; ++i) {
            const auto bits = std::bit_cast<std::uint64_t>(reIm[i]);
            // Lowest byte first: 1.0 has the bits 3FF0000000000000, so bytes 0 to 5 are 0, byte 6
            // is F0 and byte 7 is 3F.
            for (int b = 0; b < 8; ++b) out[8 * i + b] = static_cast<unsigned char>(bits >> (8 * b));
        }
    }
}

void UnpackFrequencyElements(const unsigned char* in, std::size_t count, double* reIm) {
    if constexpr (DoublesAreLittleEndian) {
        std::memcpy(reIm, in, count * FrequencyElementBytes);
    } else {
        for (std::size_t i = 0; i < 2 * count; ++i) {
            std::uint64_t bits = 0;
            // Starts at byte 7 because the first byte read is shifted up furthest.
            for (int b = 7; b >= 0; --b) bits = (bits << 8) | in[8 * i + b];
            reIm[i] = std::bit_cast<double>(bits);
        }
    }
}

}  // namespace velquor
