#include "dialogs/LocaleNumbers.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <string_view>

#include "platform/NumberFormat.h"

namespace velquor {

char LocaleDecimalSeparator() {
    // Only a point or a comma reads back; a separator of several bytes (U+066B)
    // would leave its first byte alone in the text.
    const lconv* conv = std::localeconv();
    return conv && conv->decimal_point && std::string_view(conv->decimal_point) == "," ? ',' : '.';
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
