#include "dialogs/LocaleNumbers.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>

#include "platform/NumberFormat.h"

namespace velquor {

char LocaleDecimalSeparator() {
    const lconv* conv = std::localeconv();
    return conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
}

std::string LocaleFloatText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest, always a point
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    std::replace(text.begin(), text.end(), '.', LocaleDecimalSeparator());
    return text;
}

std::optional<double> ReadLocaleFloat(const std::string& text) {
    std::string t = Trimmed(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace velquor
