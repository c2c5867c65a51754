// The element layouts of the exchange block, bit for bit.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/common/ExchangeLayout.h"

namespace velquor {
namespace {

// Taking ints lets the expected bytes be written as plain literals such as 0x80, without a cast on
// each.
std::vector<unsigned char> Bytes(std::initializer_list<int> list) {
    return std::vector<unsigned char>(list.begin(), list.end());
}

// 1.0 is a 64-bit significand with its explicit leading bit set (seven zero bytes, then 0x80),
// followed by the biased exponent 0x3FFF, low byte first. For -2.0 the exponent is 0x4000, and the
// sign bit makes it 0xC000.
TEST(ExchangeLayout, OneIsTheX87PatternAtTenBytesPerElement) {
    const Extended values[2] = {1.0L, -2.0L};
    // The 0xAA fill makes a byte that the pack leaves unwritten show up in the comparison.
    std::vector<unsigned char> out(20, 0xAA);
    PackTimeElements(values, 2, out.data());
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 10),
              Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + 10, out.end()), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}));
}

// The fast pack (a byte copy on x87 hosts) gives the portable helper's bytes.
TEST(ExchangeLayout, FastPackMatchesThePortableOneAndRoundTrips) {
    // Signed zeros, inexact fractions, the ends of the range and an infinity. 1e-4000 would become
    // 0 if a conversion passed through double.
    const Extended values[] = {0.0L,
                               -0.0L,
                               1.0L / 3.0L,
                               -123456.789L,
                               std::numeric_limits<Extended>::denorm_min(),
                               std::numeric_limits<Extended>::min(),
                               std::numeric_limits<Extended>::max(),
                               -std::numeric_limits<Extended>::infinity(),
                               1e-4000L};
    constexpr std::size_t count = std::size(values);
    std::vector<unsigned char> fast(count * 10);
    PackTimeElements(values, count, fast.data());
    for (std::size_t k = 0; k < count; ++k) {
        unsigned char portable[10];
        PackExtended(values[k], portable);
        EXPECT_EQ(0, std::memcmp(portable, &fast[k * 10], 10)) << "element " << k;
    }
    Extended back[count];
    UnpackTimeElements(fast.data(), count, back);
    for (std::size_t k = 0; k < count; ++k) {
        // The sign needs its own check, because -0.0 == 0.0 holds.
        EXPECT_EQ(std::signbit(back[k]), std::signbit(values[k])) << k;
        EXPECT_EQ(back[k], values[k]) << k;
    }
    // NaN is tested apart from the table since it never equals itself; only its being a NaN must
    // survive, not its payload.
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    unsigned char nanBytes[10];
    PackTimeElements(&nan, 1, nanBytes);
    Extended nanBack = 0;
    UnpackTimeElements(nanBytes, 1, &nanBack);
    EXPECT_TRUE(std::isnan(nanBack));
}

TEST(ExchangeLayout, FrequencyElementsAreTwoLittleEndianDoubles) {
    const double bins[4] = {1.0, -2.0, 0.5, 0.0};
    std::vector<unsigned char> out(32);
    // The count is in bins, not doubles: 2 bins of real and imaginary part fill 2 * 2 * 8 = 32
    // bytes.
    PackFrequencyElements(bins, 2, out.data());
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 16),
              Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}));
    double back[4] = {};
    UnpackFrequencyElements(out.data(), 2, back);
    EXPECT_EQ(0, std::memcmp(bins, back, sizeof bins));
}

}  // namespace
}  // namespace velquor
