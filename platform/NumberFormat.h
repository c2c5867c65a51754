#pragma once
// Rounding and number text with the semantics the users' files rely on.
//
// Round: to nearest, halves to even (0.5 -> 0, 1.5 -> 2, -0.5 -> -0).
// Trunc: toward zero. Text written to files and settings uses a point as
// decimal separator; readers accept a point or a comma.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Extended.h"

namespace velquor {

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
std::string FloatToStrF(Extended value, FloatFormat format, int precision, int digits);

// Format strings of '0', '#', '.', ',', 'E+'/'E-' and literal text, as in "0.00", "#,##0.0", "0.000E+00".
std::string FormatFloat(const std::string& format, Extended value);

}  // namespace velquor
