/*
 * Pins down the exact results of converting numbers to text and back, mostly through tables of
 * input and expected output that parameterized tests run row by row. Two rounding rules meet here:
 * Round sends halves to the even neighbour, while the text formatters send them away from zero, so
 * 2.5 gives 2 from Round but "3" from FormatFloat. The expected texts for the smallest values hold
 * for the 80-bit x87 long double, and inputs carry the L suffix where double precision would
 * change the value.
 */
#include "platform/NumberFormat.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/CommaLocale.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
const Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

// ---- Round / Trunc ----------------------------------------------------------------

struct RoundCase {
    Extended x;
    std::int64_t round, trunc;
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, HalvesGoToEvenTruncGoesTowardZero) {
    const auto& c = GetParam();
    EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x);
    EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundTest,
                         ::testing::Values(RoundCase{0.0L, 0, 0}, RoundCase{0.5L, 0, 0}, RoundCase{1.5L, 2, 1},
                                           RoundCase{2.5L, 2, 2}, RoundCase{3.5L, 4, 3}, RoundCase{-0.5L, 0, 0},
                                           RoundCase{-1.5L, -2, -1}, RoundCase{-2.5L, -2, -2},
                                           RoundCase{0.49999999999999999L, 0, 0}, RoundCase{0.5000001L, 1, 0},
                                           RoundCase{1.9L, 2, 1}, RoundCase{-1.9L, -2, -1},
                                           RoundCase{3.7L, 4, 3}, RoundCase{-3.2L, -3, -3},
                                           RoundCase{4503599627370497.5L, 4503599627370498, 4503599627370497},
                                           RoundCase{1e30L, INT64_MAX, INT64_MAX},
                                           RoundCase{-1e30L, INT64_MIN, INT64_MIN}));

TEST(NumberFormat, RoundOfMinusHalfIsZeroAndNaNIsZero) {
    EXPECT_EQ(Round(-0.5L), 0);
    // NaN has no nearest integer; both functions settle on 0 instead of throwing.
    EXPECT_EQ(Round(NaN), 0);
    EXPECT_EQ(Trunc(NaN), 0);
}

// ---- integers ---------------------------------------------------------------------

TEST(NumberFormat, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // The magnitude of INT64_MIN does not fit in an int64, so code that negates first and then
    // prints digits would overflow here.
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
}

TEST(NumberFormat, StrToIntAcceptsWholeNumbersOnly) {
    EXPECT_EQ(StrToInt("12"), 12);
    EXPECT_EQ(StrToInt(" -7 "), -7);
    EXPECT_EQ(StrToInt("+5"), 5);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 is not an int literal, so negating it would not
    // give an int.
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    // The range is that of a 32-bit int, and the list holds the first value past each end. Blanks
    // are accepted around a number, as in " -7 ", but not inside it, and blanks alone are no
    // number.
    for (const char* bad : {"", " ", "1.5", "abc", "12a", "2147483648", "-2147483649", "+-1", "-", "+", "1 2", "0x10"}) {
        EXPECT_THROW(StrToInt(bad), std::invalid_argument) << bad;
        EXPECT_EQ(StrToIntDef(bad, -99), -99) << bad;
    }
    EXPECT_EQ(StrToIntDef("33", -99), 33);
}

// ---- reading floats ---------------------------------------------------------------

TEST(NumberFormat, TryStrToFloatAcceptsPointOrComma) {
    // Either separator marks the decimals whatever the locale, and white space around the number
    // is skipped, including tab and CR. 1e-4950 is a denormal: strtold may report a range error
    // for such a value, yet it has to be accepted.
    const std::pair<const char*, Extended> good[] = {
        {"1.5", 1.5L}, {"1,5", 1.5L},   {" 1.5 ", 1.5L},  {"-2", -2},       {"+3", 3},
        {".5", 0.5L},  {"5.", 5},       {"1e3", 1000},    {"1E-3", 1e-3L},  {"-1,5e2", -150},
        {"0", 0},      {"\t7,25\r", 7.25L}, {"1e-4950", 1e-4950L}, {"0.1", 0.1L}};
    for (const auto& [text, value] : good) {
        auto v = TryStrToFloat(text);
        ASSERT_TRUE(v.has_value()) << text;
        // The comparison is exact on purpose: "0.1" must parse to the same long double as the
        // literal 0.1L, which a parse through double would miss.
        EXPECT_EQ(*v, value) << text;
        EXPECT_EQ(StrToFloatDef(text, 99), value) << text;
    }
    // A text may hold one separator only, so thousands separators are refused: "1.2,3" fails.
    // strtold by itself would take "inf", "nan" and "0x10", and would stop quietly before the x of
    // "1.5x"; all of these must fail here. "1e99999" overflows and is refused rather than read as
    // infinity.
    for (const char* bad : {"", " ", "abc", "1.2.3", "1,2,3", "1.2,3", "1.5x", "e5", "1e", "1e+", "--1", "1 2", "0x10",
                            "inf", "INF", "nan", "NAN", "1e99999", ".", "-", ",", "1.5 kHz"}) {
        EXPECT_FALSE(TryStrToFloat(bad).has_value()) << bad;
        EXPECT_EQ(StrToFloatDef(bad, 99), 99) << bad;
    }
}

TEST(NumberFormat, TextDoesNotDependOnTheCLocale) {
    test::CommaLocale comma;
    // In a locale with a decimal point the checks below would pass without proving anything, so
    // the test is skipped rather than counted as passed.
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed and localedef failed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale really is in effect
    EXPECT_EQ(FloatToStr(1.5L), "1.5");
    EXPECT_EQ(FloatToStr(0.000015L), "1.5E-5");
    EXPECT_EQ(*TryStrToFloat("2.25"), 2.25L);
    EXPECT_EQ(*TryStrToFloat("2,25"), 2.25L);
    // Here the comma is the thousands separator, which also has to stay the same when the locale
    // uses it for decimals.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5L), "1,234.50");
    EXPECT_EQ(FloatToStrF(1234.5L, FloatFormat::Number, 15, 1), "1,234.5");
}

// ---- FloatToStr -------------------------------------------------------------------

struct TextCase {
    Extended value;
    const char* text;
};

class FloatToStrTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FloatToStrTest, GeneralFormWith15Digits) {
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().text);
}

// Rounding to 15 significant digits comes first, then the form is chosen. Plain notation covers
// 0.0001 up to 15 integer digits; 0.00001 becomes "1E-5" and 1e15, which needs 16 digits, "1E15".
// 9999999999999999 rounds up to "1E16", and the double sum 0.1 + 0.2 loses its error in the 17th
// digit and prints "0.3". Trailing zeros are dropped, exponents carry no plus sign or padding, and
// negative zero prints without its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrTest,
    ::testing::Values(TextCase{0, "0"}, TextCase{-0.0L, "0"}, TextCase{1, "1"}, TextCase{-1, "-1"},
                      TextCase{1.5L, "1.5"}, TextCase{-1.5L, "-1.5"}, TextCase{100, "100"},
                      TextCase{0.1L, "0.1"}, TextCase{0.1, "0.1"}, TextCase{0.1 + 0.2, "0.3"},
                      TextCase{0.001L, "0.001"}, TextCase{0.0001L, "0.0001"}, TextCase{0.00012345L, "0.00012345"},
                      TextCase{0.00001L, "1E-5"}, TextCase{0.000012345L, "1.2345E-5"},
                      TextCase{-0.00001L, "-1E-5"}, TextCase{1e15L, "1E15"}, TextCase{1e20L, "1E20"},
                      TextCase{1.5e20L, "1.5E20"}, TextCase{123456789012345.0L, "123456789012345"},
                      TextCase{1234567890123456.0L, "1.23456789012346E15"},
                      TextCase{999999999999999.0L, "999999999999999"},
                      TextCase{9999999999999999.0L, "1E16"}, TextCase{1.0L / 3, "0.333333333333333"},
                      TextCase{2.0L / 3, "0.666666666666667"}, TextCase{-2.0 / 3, "-0.666666666666667"},
                      TextCase{123.456L, "123.456"}, TextCase{0.0208333333333333L, "0.0208333333333333"},
                      TextCase{1000.0L / 48000, "0.0208333333333333"}, TextCase{-96.329L, "-96.329"},
                      TextCase{1e-4950L, "1.09355985956474E-4950"} /* denormal: 3 x the smallest */, TextCase{LDBL_MAX, "1.18973149535723E4932"},
                      TextCase{LDBL_TRUE_MIN, "3.64519953188247E-4951"}, TextCase{Inf, "INF"},
                      TextCase{-Inf, "-INF"}));

TEST(NumberFormat, FloatToStrOfNaN) { EXPECT_EQ(FloatToStr(NaN), "NAN"); }

// ---- FloatToStrF ------------------------------------------------------------------

struct FormatCase {
    Extended value;
    FloatFormat format;
    int precision, digits;
    const char* text;
};

class FloatToStrFTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FloatToStrFTest, Table) {
    const auto& c = GetParam();
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text);
}

using FF = FloatFormat;
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrFTest,
    ::testing::Values(
        // General: precision significant digits; exponent digits at least `digits`, at most 4.
        FormatCase{73.4L, FF::General, 1, 0, "7E1"}, FormatCase{5.3L, FF::General, 1, 0, "5"},
        FormatCase{1234.5678L, FF::General, 4, 5, "1235"}, FormatCase{12345.678L, FF::General, 4, 5, "1.235E0004"},
        FormatCase{0.0000123L, FF::General, 2, 3, "1.2E-005"}, FormatCase{0.5L, FF::General, 2, 3, "0.5"},
        FormatCase{-0.25L, FF::General, 1, 0, "-0.3"}, FormatCase{0.95L, FF::General, 1, 0, "1"},
        // Exponent: precision digits always shown, sign always, exponent digits at least `digits`.
        FormatCase{1234.5L, FF::Exponent, 5, 2, "1.2345E+03"}, FormatCase{1, FF::Exponent, 4, 2, "1.000E+00"},
        FormatCase{-0.00012345L, FF::Exponent, 3, 0, "-1.23E-4"}, FormatCase{0, FF::Exponent, 3, 2, "0.00E+00"},
        FormatCase{9.9999L, FF::Exponent, 3, 1, "1.00E+1"},
        // Fixed: `digits` decimals, at most `precision` significant digits.
        FormatCase{3.14159L, FF::Fixed, 15, 2, "3.14"}, FormatCase{2.5L, FF::Fixed, 15, 0, "3"},
        FormatCase{-2.5L, FF::Fixed, 15, 0, "-3"}, FormatCase{0.125L, FF::Fixed, 15, 2, "0.13"},
        FormatCase{-0.001L, FF::Fixed, 15, 2, "0.00"}, FormatCase{0, FF::Fixed, 15, 3, "0.000"},
        FormatCase{1234567, FF::Fixed, 15, 1, "1234567.0"}, FormatCase{0.123456789123L, FF::Fixed, 10, 8, "0.12345679"},
        FormatCase{12345.6789L, FF::Fixed, 6, 3, "12345.700"}, FormatCase{0.05L, FF::Fixed, 15, 0, "0"},
        FormatCase{1e20L, FF::Fixed, 15, 2, "1E20"}, FormatCase{20.833333L, FF::Fixed, 15, 1, "20.8"},
        // Number: Fixed with thousands separators.
        FormatCase{1234567.891L, FF::Number, 15, 2, "1,234,567.89"}, FormatCase{-1234, FF::Number, 15, 0, "-1,234"},
        FormatCase{999.999L, FF::Number, 15, 2, "1,000.00"}, FormatCase{12, FF::Number, 15, 2, "12.00"},
        FormatCase{100000, FF::Number, 15, 0, "100,000"}, FormatCase{Inf, FF::Fixed, 15, 2, "INF"},
        FormatCase{-Inf, FF::Number, 15, 2, "-INF"}));

// ---- FormatFloat ------------------------------------------------------------------

struct PatternCase {
    const char* format;
    Extended value;
    const char* text;
};

class FormatFloatTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatFloatTest, Table) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << static_cast<double>(c.value);
}

// The section is chosen after rounding: with "0.0;(0.0);zero", -0.01 rounds to 0.0 and gives
// "zero", while -1.25 gives "(1.3)", as a negative section supplies its own sign. An empty
// negative section falls back to the first one with a minus, which goes before any literal text,
// as in "-Level: 3.0". Two integer places before an E make 12345 into 12.345E3, hence "12.35E+03";
// E- shows a sign only for negative exponents. An empty pattern, or a value as large as 1e30, gets
// the general form.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatFloatTest,
    ::testing::Values(
        PatternCase{"0.00", 3.14159L, "3.14"}, PatternCase{"0.00", 0.125L, "0.13"}, PatternCase{"0.00", 5, "5.00"},
        PatternCase{"0.00", -0.001L, "0.00"}, PatternCase{"0", 0.5L, "1"}, PatternCase{"0", 2.5L, "3"},
        PatternCase{"0", -2.5L, "-3"}, PatternCase{"0", 1234567, "1234567"}, PatternCase{"00.0", 5, "05.0"},
        PatternCase{"000", -7, "-007"}, PatternCase{"#.##", 0.5L, ".5"}, PatternCase{"0.##", 1, "1"},
        PatternCase{"0.##", 1.5L, "1.5"}, PatternCase{"0.0#", 1.5L, "1.5"}, PatternCase{"0.0#", 1.567L, "1.57"},
        PatternCase{"#,##0.0", 1234567.89L, "1,234,567.9"}, PatternCase{"#,##0", 0, "0"},
        PatternCase{"#,##0", 1000, "1,000"}, PatternCase{"#,##0", 999999.6L, "1,000,000"},
        PatternCase{"#,##0", -1234, "-1,234"}, PatternCase{"0,000.00", 5, "0,005.00"},
        PatternCase{"0.000E+00", 12345, "1.235E+04"}, PatternCase{"0.000E+00", 0.00012345L, "1.235E-04"},
        PatternCase{"0.00E-00", 12300, "1.23E04"}, PatternCase{"0.00E-00", 0.000123L, "1.23E-04"},
        PatternCase{"00.00E+00", 12345, "12.35E+03"}, PatternCase{"0.00e+0", 0, "0.00e+0"},
        PatternCase{"0.##E+000", 1500, "1.5E+003"}, PatternCase{"0.0E+00", -2500, "-2.5E+03"},
        PatternCase{"0.0 'dB'", 3, "3.0 dB"}, PatternCase{"\"Level: \"0.0", -3, "-Level: 3.0"},
        PatternCase{"0.0 \"Hz; kHz\"", 50, "50.0 Hz; kHz"}, PatternCase{"0.0 Hz", 50, "50.0 Hz"},
        PatternCase{"0.0;(0.0);zero", 1, "1.0"}, PatternCase{"0.0;(0.0);zero", -1.25L, "(1.3)"},
        PatternCase{"0.0;(0.0);zero", 0, "zero"}, PatternCase{"0.0;(0.0);zero", -0.01L, "zero"},
        PatternCase{"0.0;(0.0);zero", 0.01L, "zero"}, PatternCase{"0.0;(0.0)", 0, "0.0"},
        PatternCase{"0.0;;zero", -2, "-2.0"}, PatternCase{"0.0;;zero", 0, "zero"},
        PatternCase{"0.0;-0.0", -2, "-2.0"}, PatternCase{"", 1.5L, "1.5"}, PatternCase{"", 0.00001L, "1E-5"},
        PatternCase{"0.00", Inf, "INF"}, PatternCase{"0.00", -Inf, "-INF"}, PatternCase{"0.0", 1e30L, "1E30"},
        PatternCase{"#", 0, ""}, PatternCase{"0.0000000", 1000.0L / 48000, "0.0208333"},
        PatternCase{"0.00", 1.005L, "1.01"}));

// As with the infinities in the table, the pattern is ignored when there are no digits to lay out.
TEST(NumberFormat, FormatFloatOfNaN) { EXPECT_EQ(FormatFloat("0.00", NaN), "NAN"); }

}  // namespace
}  // namespace velquor
