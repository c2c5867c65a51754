#include "platform/math/Extended.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace velquor {

namespace {

constexpr int Bias = 16383;
constexpr int MaxBiased = 0x7FFF;
constexpr std::uint64_t IntegerBit = 0x8000000000000000ull;
constexpr std::uint64_t QuietBit = 0x4000000000000000ull;
// The exponent of the least significant significand bit of a denormal: 2^(1 - 16383 - 63).
constexpr int DenormalShift = Bias - 1 + 63;  // 16445

// The host's long double is the x87 format itself: then a NaN's payload can be kept.
constexpr bool HostIsX87 = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && sizeof(long double) >= 10;

struct X87Bits {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

X87Bits HostBits(long double v) {
    const auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(long double)>>(v);
    X87Bits b{0, 0};
    for (int i = 7; i >= 0; --i) b.significand = (b.significand << 8) | bytes[static_cast<std::size_t>(i)];
    b.signExponent = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    return b;
}

long double FromHostBits(X87Bits b) {
    std::array<std::uint8_t, sizeof(long double)> bytes{};
    for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b.significand >> (8 * i));
    bytes[8] = static_cast<std::uint8_t>(b.signExponent & 0xFF);
    bytes[9] = static_cast<std::uint8_t>(b.signExponent >> 8);
    return std::bit_cast<long double>(bytes);
}

// A non-negative integral long double below 2^64 as an integer.
std::uint64_t ToUint64(long double v) { return static_cast<std::uint64_t>(v); }

void Store(std::uint64_t significand, int biased, bool negative, std::uint8_t out[ExtendedBytes]) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    out[8] = static_cast<std::uint8_t>(biased & 0xFF);
    out[9] = static_cast<std::uint8_t>(((biased >> 8) & 0x7F) | (negative ? 0x80 : 0));
}

}  // namespace

void PackExtended(Extended value, std::uint8_t out[ExtendedBytes]) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        std::uint64_t significand = IntegerBit | QuietBit;
        if constexpr (HostIsX87) significand = HostBits(value).significand;  // payload as it is
        Store(significand, MaxBiased, negative, out);
        return;
    }
    if (std::isinf(value)) {
        Store(IntegerBit, MaxBiased, negative, out);
        return;
    }
    const long double a = std::fabs(value);
    if (a == 0) {
        Store(0, 0, negative, out);
        return;
    }
    int e = 0;
    const long double m = std::frexp(a, &e);  // a = m * 2^e, 0.5 <= m < 1
    int biased = e + Bias - 1;                 // significand m * 2^64 has its top bit at 2^63
    long double scaled;
    if (biased >= 1) {
        scaled = std::nearbyint(std::ldexp(m, 64));  // exact on x87; rounds on wider hosts
        if (scaled >= 18446744073709551616.0L) {       // rounding carried out of 64 bits
            scaled = std::ldexp(scaled, -1);
            ++biased;
        }
    } else {
        // Denormal: value = significand * 2^-16445, integer bit clear.
        scaled = std::nearbyint(std::ldexp(a, DenormalShift));
        biased = scaled >= 9223372036854775808.0L ? 1 : 0;  // rounded up to the smallest normal
    }
    if (biased >= MaxBiased) {
        Store(IntegerBit, MaxBiased, negative, out);  // beyond the x87 range (wider hosts only)
        return;
    }
    Store(ToUint64(scaled), biased, negative, out);
}

Extended UnpackExtended(const std::uint8_t in[ExtendedBytes]) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | in[i];
    const int biased = in[8] | ((in[9] & 0x7F) << 8);
    const bool negative = (in[9] & 0x80) != 0;
    long double v;
    if (biased == MaxBiased) {
        if (significand == IntegerBit) {
            v = std::numeric_limits<long double>::infinity();
        } else if constexpr (HostIsX87) {
            if (significand & IntegerBit)
                return FromHostBits({significand, static_cast<std::uint16_t>(in[8] | (in[9] << 8))});
            v = std::numeric_limits<long double>::quiet_NaN();  // pseudo-NaN/infinity: invalid on x87
        } else {
            v = std::numeric_limits<long double>::quiet_NaN();
        }
    } else if (biased == 0) {
        // Denormal (and the pseudo-denormal with the integer bit set, which means the same value).
        v = std::ldexp(static_cast<long double>(significand), -DenormalShift);
    } else if (!(significand & IntegerBit)) {
        v = std::numeric_limits<long double>::quiet_NaN();  // unnormal: the x87 rejects it as invalid
    } else {
        v = std::ldexp(static_cast<long double>(significand), biased - Bias - 63);
    }
    return negative ? -v : v;
}

}  // namespace velquor
