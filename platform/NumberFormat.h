#pragma once
// Rounding and number text with the semantics the users' files rely on.
//
// Round: to nearest, halves to even (0.5 -> 0, 1.5 -> 2, -0.5 -> -0).
// Trunc: toward zero. Both give 0 for NaN and clamp beyond the int64 range.
// Text written to files and settings uses a point as decimal separator (and ","
// for thousands), whatever the C locale; readers accept a point or a comma.
//
// Number text as the class library makes it: the value is taken to 18
// significant digits, then rounded half away from zero to the digits shown
// (FormatFloat("0", 2.5) = "3", unlike Round). A result whose digits are all
// zero has no minus sign. NaN and infinities are written "NAN", "INF", "-INF";
// the readers do not accept those words (they read as the default).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/math/Extended.h"

namespace velquor {

// Text without the blanks and control characters around it.
std::string Trimmed(const std::string& text);

std::int64_t Round(Extended x);
std::int64_t Trunc(Extended x);

std::string IntToStr(std::int64_t value);
// Throws std::invalid_argument when text is no whole number.
int StrToInt(const std::string& text);
int StrToIntDef(const std::string& text, int def);
std::optional<Extended> TryStrToFloat(const std::string& text);
Extended StrToFloatDef(const std::string& text, Extended def);

// General form with 15 significant digits: "1.5", "0.001", "1E-5", "1E20".
std::string FloatToStr(Extended value);

enum class FloatFormat { General, Exponent, Fixed, Number };
// The class library's FloatToStrF: precision significant digits, digits decimals
// (Fixed/Number) or exponent digits (Exponent). Number adds thousands separators ",".
// General: digits is the least count of exponent digits (0..4). Fixed/Number with more
// integer digits than precision write the General form instead.
std::string FloatToStrF(Extended value, FloatFormat format, int precision, int digits);

// Format strings of '0', '#', '.', ',', 'E+'/'E-' and literal text, as in "0.00", "#,##0.0", "0.000E+00".
// Text in quotes ('..' or "..") is literal; ';' separates the sections positive;negative;zero
// (an empty or missing negative section: the first one with a minus sign; the zero
// section also takes values that round to zero). An empty format is FloatToStr.
std::string FormatFloat(const std::string& format, Extended value);

}  // namespace velquor
