/*
 * Checks the conversion between long double and the ten-byte x87 format in both directions. The
 * reference is the machine's own memory image of a long double, so the tests need a target where
 * that type has the x87 layout. Results are compared as hex text, which compares bits: ordinary
 * equality would take 0 and -0 as equal and a NaN as unequal to itself. A table covers the
 * boundary values, followed by NaNs, invalid encodings and random values.
 */
#include "platform/math/Extended.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace velquor {
namespace {

using Bytes = std::array<std::uint8_t, ExtendedBytes>;

// The reference: on x86-64 the first ten bytes of a long double are the x87 layout.
Bytes MemoryBytes(long double v) {
    static_assert(LDBL_MANT_DIG == 64, "the reference bytes need the x87 long double");
    Bytes b{};
    // A long double takes up 16 bytes on x86-64; copying only the first ten leaves out the
    // padding, whose contents are unspecified.
    std::memcpy(b.data(), &v, ExtendedBytes);
    return b;
}

Bytes Packed(long double v) {
    Bytes b{};
    PackExtended(v, b.data());
    return b;
}

std::string Hex(const Bytes& b) {
    std::string s;
    char buf[4];
    // The bytes are stored lowest first, so the walk starts at the top: 1.0 has 3F in byte 9 and
    // FF in byte 8 and prints as 3FFF8000000000000000.
    for (int i = ExtendedBytes - 1; i >= 0; --i) {
        std::snprintf(buf, sizeof buf, "%02X", b[static_cast<std::size_t>(i)]);
        s += buf;
    }
    return s;
}

// hex must hold 20 digits, two per byte. Pair i goes to byte 9 - i, so the sign and the top
// exponent bits land in b[9].
Bytes FromHex(const char* hex) {  // most significant byte first, as Hex writes
    Bytes b{};
    for (int i = 0; i < ExtendedBytes; ++i)
        b[static_cast<std::size_t>(ExtendedBytes - 1 - i)] = static_cast<std::uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return b;
}

// The exponent is biased by 16383 and the significand's integer bit is stored. Ten is 1.25 * 2^3,
// so the exponent is 3 + 16383 = 0x4002 and the significand starts with A, binary 1.010.
struct Case {
    const char* name;
    long double value;
    const char* hex;  // sign+exponent (4 digits), then the significand (16 digits)
};

class ExtendedTable : public ::testing::TestWithParam<Case> {};

// Packing is held against both the memory image and the written digits, and unpacking starts from
// the digits, so an error shared by both directions cannot cancel out.
TEST_P(ExtendedTable, PacksToTheX87BytesAndBack) {
    const auto& c = GetParam();
    EXPECT_EQ(Hex(Packed(c.value)), Hex(MemoryBytes(c.value))) << c.name;
    EXPECT_EQ(Hex(Packed(c.value)), c.hex) << c.name;
    const long double back = UnpackExtended(FromHex(c.hex).data());
    EXPECT_EQ(Hex(MemoryBytes(back)), c.hex) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExtendedTable,
    ::testing::Values(Case{"zero", 0.0L, "00000000000000000000"}, Case{"minus zero", -0.0L, "80000000000000000000"},
                      Case{"one", 1.0L, "3FFF8000000000000000"}, Case{"minus 1.5", -1.5L, "BFFFC000000000000000"},
                      Case{"ten", 10.0L, "4002A000000000000000"},
                      Case{"one third", 1.0L / 3, "3FFDAAAAAAAAAAAAAAAB"},
                      Case{"1e-4950 (denormal)", 1e-4950L, "00000000000000000003"},
                      Case{"largest finite", LDBL_MAX, "7FFEFFFFFFFFFFFFFFFF"},
                      Case{"smallest denormal", LDBL_TRUE_MIN, "00000000000000000001"},
                      Case{"largest denormal", LDBL_MIN - LDBL_TRUE_MIN, "00007FFFFFFFFFFFFFFF"},
                      Case{"smallest normal", LDBL_MIN, "00018000000000000000"},
                      Case{"minus smallest normal", -LDBL_MIN, "80018000000000000000"},
                      Case{"plus inf", std::numeric_limits<long double>::infinity(), "7FFF8000000000000000"},
                      Case{"minus inf", -std::numeric_limits<long double>::infinity(), "FFFF8000000000000000"},
                      Case{"NaN", std::numeric_limits<long double>::quiet_NaN(), "7FFFC000000000000000"}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or punctuation in parameter names, so "minus 1.5"
        // becomes "minus_1_5".
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Extended, NaNPayloadAndSignAreKept) {
    for (const char* hex : {"7FFFC000000000000001", "FFFFC000000000000000", "7FFFA000000000000123",
                            "FFFFFFFFFFFFFFFFFFFF"}) {
        const long double v = UnpackExtended(FromHex(hex).data());
        EXPECT_TRUE(std::isnan(v)) << hex;
        EXPECT_EQ(Hex(Packed(v)), Hex(MemoryBytes(v))) << hex;
        // Only the sign and exponent are compared with the input here, because the list includes a
        // signaling NaN, which x87 arithmetic turns into a quiet one. The full payload is checked
        // below for a quiet NaN.
        EXPECT_EQ(Hex(MemoryBytes(v)).substr(0, 4), std::string(hex).substr(0, 4)) << hex;
    }
    EXPECT_EQ(Hex(MemoryBytes(UnpackExtended(FromHex("7FFFC000000000000001").data()))), "7FFFC000000000000001");
}

TEST(Extended, InvalidEncodingsReadAsNaNOrTheirValue) {
    // Exponent 3FFF calls for a set integer bit, but the significand's top bit is clear; x87
    // hardware treats this as an invalid operand.
    EXPECT_TRUE(std::isnan(UnpackExtended(FromHex("3FFF0000000000000001").data())));  // unnormal
    EXPECT_TRUE(std::isnan(UnpackExtended(FromHex("7FFF0000000000000000").data())));  // pseudo-infinity
    // A pseudo-denormal (integer bit set with exponent 0) has the value of the smallest normal.
    EXPECT_EQ(UnpackExtended(FromHex("00008000000000000000").data()), LDBL_MIN);
}

TEST(Extended, RandomValuesRoundTripBitExactly) {
    // The fixed seed gives the same encodings on every run, so a failure can be repeated.
    std::mt19937_64 rng(20240611);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        // Any canonical encoding: random significand and exponent, integer bit as the exponent needs.
        Bytes b{};
        std::uint64_t sig = rng();
        const int biased = static_cast<int>(rng() % 0x8000);
        if (biased == 0x7FFF) continue;  // NaN and infinity have their own tests
        // The integer bit is clear for exponent 0 and set for the others. Otherwise b could be an
        // encoding that does not come back with the same bytes.
        if (biased == 0) sig &= ~0x8000000000000000ull;
        else sig |= 0x8000000000000000ull;
        const bool negative = rng() & 1;
        for (int k = 0; k < 8; ++k) b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(sig >> (8 * k));
        b[8] = static_cast<std::uint8_t>(biased & 0xFF);
        // Byte 9 shares the top seven exponent bits with the sign: a negative value with exponent
        // 0x4002 gives 02 in byte 8 and C0 in byte 9.
        b[9] = static_cast<std::uint8_t>((biased >> 8) | (negative ? 0x80 : 0));

        const long double v = UnpackExtended(b.data());
        ASSERT_EQ(Hex(MemoryBytes(v)), Hex(b));
        ASSERT_EQ(Hex(Packed(v)), Hex(b));
        ++checked;
    }
    // And values computed the usual way, over many magnitudes.
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    // The low end reaches below the smallest normal exponent, -16382, so denormals and zeros
    // occur. At the high end the factor is at most a third, so nothing overflows.
    std::uniform_int_distribution<int> exponent(-16450, 16383);
    for (int i = 0; i < 100000; ++i) {
        // Dividing by 3 in long double fills significand bits beyond the 53 a double can supply.
        const long double v = std::ldexp(static_cast<long double>(mantissa(rng)) / 3.0L, exponent(rng));
        const Bytes p = Packed(v);
        ASSERT_EQ(Hex(p), Hex(MemoryBytes(v)));
        const long double back = UnpackExtended(p.data());
        ASSERT_EQ(Hex(MemoryBytes(back)), Hex(p));
    }
    // About one exponent in 32768 is skipped, some 6 of the 200000, so a much lower count means
    // the loop tested too little.
    EXPECT_GT(checked, 199000);
}

}  // namespace
}  // namespace velquor
