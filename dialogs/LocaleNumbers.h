#pragma once
// Numbers in the user's locale: weights in comments and lists, microphone
// data. Written with the decimal separator of LC_NUMERIC (a point for one the
// readers do not know); read with a point or a comma, whatever the locale.

#include <optional>
#include <string>

namespace velquor {

// The decimal separator of the current LC_NUMERIC when it is a comma, else a point.
char LocaleDecimalSeparator();
// The shortest text that reads back as the same double, with the locale's separator ("0,75").
std::string LocaleFloatText(double value);
// A whole text that is a finite number with "." or "," as separator (blanks around allowed).
std::optional<double> ReadLocaleFloat(const std::string& text);

}  // namespace velquor
