/*
 * Turns numbers into text and back by fixed decimal conventions. Floating output runs through
 * ToDecimal, which rounds a value to a digit string and an exponent; the formatters then only
 * place those digits, the point, separators and exponent. A format string goes through
 * SplitSections and ParseSection into tokens, DigitsFor picks the digits its placeholders need,
 * and Render merges the two. Float input is checked by hand against a strict grammar before a
 * library call converts it.
 */
#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include <locale.h>

namespace velquor {

std::string Trimmed(const std::string& s) {
    // Compared as unsigned, so that UTF-8 bytes above 127 do not count as blanks where char is
    // signed.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Converting a float outside the target range is undefined, so the limits are tested first. 2^63
// itself does not fit and is caught by >=, while -2^63 fits and passes.
std::int64_t ClampToInt64(long double r) {
    if (std::isnan(r)) return 0;
    if (r >= 9223372036854775808.0L) return std::numeric_limits<std::int64_t>::max();
    if (r < -9223372036854775808.0L) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// A value as decimal digits, as the class library's FloatToDecimal gives it:
// |value| = 0.d1 d2 d3 ... x 10^exponent, no trailing zeros; digits empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The value is first taken to 18 significant digits (correctly rounded), then
// rounded half away from zero to at most `precision` significant digits and
// at most `decimals` digits after the point, as the class library does.
Decimal ToDecimal(Extended value, int precision, int decimals) {
    Decimal d;
    d.negative = std::signbit(value);
    const long double a = std::fabs(value);
    if (a == 0) return d;
    char buf[64];
    // One digit before the point and 17 after it make the 18 digits: 1234.5 prints as
    // 1.23450000000000000e+03.
    std::snprintf(buf, sizeof buf, "%.17Le", a);
    const char* p = buf;
    std::string digs;
    for (; *p && *p != 'e' && *p != 'E'; ++p)
        if (IsDigit(*p)) digs += *p;  // skips the decimal point, whatever the locale made it
    int e10 = 0;
    if (*p) e10 = static_cast<int>(std::strtol(p + 1, nullptr, 10));
    // The point moves in front of the first digit, so 1234.5 has e10 = 3 but exponent 4 (0.12345 x
    // 10^4).
    d.exponent = e10 + 1;

    precision = std::clamp(precision, 0, 18);
    // exponent + decimals counts the digits from the first one to the last decimal place wanted.
    // 1234.5 with no decimals keeps 4; 0.005 with two decimals has exponent -2 and keeps 0, yet
    // its first digit still rounds it up to 0.01.
    long long keep = std::min<long long>(precision, static_cast<long long>(d.exponent) + decimals);
    // Below zero the value is less than a tenth of the last place and cannot round up to it.
    if (keep < 0) return Decimal{d.negative, "", 0};
    const auto n = static_cast<std::size_t>(keep);
    if (n < digs.size()) {
        const bool up = digs[n] >= '5';
        digs.resize(n);
        if (up) {
            // Carries through trailing nines. 999.5 with no decimals becomes "000" with i = 0, so
            // a 1 goes in front and the exponent rises from 3 to 4, giving 1000.
            std::size_t i = n;
            while (i > 0 && digs[i - 1] == '9') digs[--i] = '0';
            if (i == 0) {
                digs.insert(digs.begin(), '1');
                ++d.exponent;
            } else {
                ++digs[i - 1];
            }
        }
    }
    while (!digs.empty() && digs.back() == '0') digs.pop_back();
    if (digs.empty()) return Decimal{d.negative, "", 0};
    d.digits = std::move(digs);
    return d;
}

std::string SpecialText(Extended value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string ExponentText(int exponent, bool forceSign, int minDigits) {
    std::string s;
    if (exponent < 0) s += '-';
    else if (forceSign) s += '+';
    // Widened before the sign is changed, since the lowest int has no positive counterpart.
    std::string n = std::to_string(exponent < 0 ? -static_cast<long long>(exponent) : exponent);
    if (static_cast<int>(n.size()) < minDigits) n.insert(0, static_cast<std::size_t>(minDigits) - n.size(), '0');
    return s + n;
}

// Integer digits with "," between groups of three.
std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        // Counting the digits still to come puts the commas right from the left: in 1234567 six
        // remain after the 1 and three after the 4, giving 1,234,567.
        std::size_t left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string GeneralText(Extended value, int precision, int expDigits) {
    precision = std::clamp(precision, 1, 18);
    expDigits = std::clamp(expDigits, 0, 4);
    // The huge decimals limit never takes effect, so precision alone decides the rounding.
    const Decimal d = ToDecimal(value, precision, 9999);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    const int e = d.exponent;
    // With precision 15, 1e15 has exponent 16 and is written 1E15. At the small end 0.0001 has
    // exponent -3 and stays plain, while 0.00001 has -4 and becomes 1E-5.
    if (e > precision || e < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
        out += 'E' + ExponentText(e - 1, false, expDigits);
    } else if (e <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-e), '0') + d.digits;
    } else {
        std::string digits = d.digits;
        // ToDecimal drops trailing zeros, so 1200 arrives as "12" with exponent 4 and gets its two
        // zeros back here.
        if (static_cast<int>(digits.size()) < e) digits.append(static_cast<std::size_t>(e) - digits.size(), '0');
        out += digits.substr(0, static_cast<std::size_t>(e));
        if (static_cast<int>(digits.size()) > e) out += '.' + digits.substr(static_cast<std::size_t>(e));
    }
    return out;
}

// Digit at index i of d (0 = first significant digit), '0' outside.
char DigitAt(const Decimal& d, long long i) {
    // Negative indexes stand for the zeros after the point: 0.05 has exponent -1, so its first
    // decimal is read at index -1 as '0' and the second at index 0 as '5'.
    return (i >= 0 && i < static_cast<long long>(d.digits.size())) ? d.digits[static_cast<std::size_t>(i)] : '0';
}

// ---- FormatFloat -------------------------------------------------------------

struct Token {
    enum Kind { Literal, IntDigit, FracDigit, Point, Exponent } kind;
    std::string text;  // Literal: the text; Exponent: "E" or "e"
};

struct Section {
    std::vector<Token> tokens;
    int intCount = 0, decCount = 0;
    // The fewest digits shown on each side of the point, set by the '0' placeholders; '#' places
    // beyond them may stay empty.
    int minInt = 0, minDec = 0;
    bool thousands = false;
    bool scientific = false;
    bool expForceSign = false;
    int expDigits = 0;
};

// Splits at semicolons outside quotes. The quotes stay in the parts because ParseSection needs
// them to tell literals from placeholders. The result has at least one part, so parts[0] exists.
std::vector<std::string> SplitSections(const std::string& format) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

Section ParseSection(const std::string& f) {
    Section s;
    bool afterPoint = false;
    int firstZeroInt = -1;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            std::size_t end = f.find(c, i + 1);
            // An unclosed quote runs to the end of the section.
            if (end == std::string::npos) end = f.size();
            s.tokens.push_back({Token::Literal, f.substr(i + 1, end - i - 1)});
            i = end;
        } else if ((c == '0' || c == '#') && !s.scientific) {
            if (afterPoint) {
                ++s.decCount;
                // The last '0' after the point decides: "0.00#" gives minDec 2 and "0.0#0" gives
                // 3.
                if (c == '0') s.minDec = s.decCount;
                s.tokens.push_back({Token::FracDigit, ""});
            } else {
                if (c == '0' && firstZeroInt < 0) firstZeroInt = s.intCount;
                ++s.intCount;
                s.tokens.push_back({Token::IntDigit, ""});
            }
        } else if (c == '.' && !s.scientific) {
            // A further point produces no token and no text.
            if (!afterPoint) s.tokens.push_back({Token::Point, ""});
            afterPoint = true;
        } else if (c == ',' && !s.scientific) {
            // A comma is never printed where it stands; anywhere before the point it turns on
            // grouping for the whole integer part.
            if (!afterPoint) s.thousands = true;
        } else if ((c == 'E' || c == 'e') && !s.scientific && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
            // An E counts as an exponent only with a sign after it; otherwise it falls through to
            // literal text. From here on '0', '#', '.' and ',' are literals too.
            s.scientific = true;
            s.expForceSign = f[i + 1] == '+';
            i += 2;
            while (i < f.size() && f[i] == '0') {
                ++s.expDigits;
                ++i;
            }
            // Steps back onto the last character used, as the loop's own ++i moves past it.
            --i;
            s.expDigits = std::min(s.expDigits, 4);
            s.tokens.push_back({Token::Exponent, std::string(1, c)});
        } else {
            if (!s.tokens.empty() && s.tokens.back().kind == Token::Literal)
                s.tokens.back().text += c;
            else
                s.tokens.push_back({Token::Literal, std::string(1, c)});
        }
    }
    // Every place from the first '0' to the point is mandatory: "#,##0" has 4 places with the '0'
    // at index 3, so minInt is 1; "#0##" gives 3.
    s.minInt = firstZeroInt < 0 ? 0 : s.intCount - firstZeroInt;
    return s;
}

// The digits a section shows for |value|; false when they are all zero.
struct SectionDigits {
    std::string intDigits, fracDigits;
    int exponent = 0;
    bool zero = true;
    // More than 18 integer digits would be needed; the digit strings are then left unset and
    // FormatFloat uses FloatToStr instead.
    bool tooLarge = false;
};

SectionDigits DigitsFor(const Section& s, Extended value) {
    SectionDigits out;
    if (s.scientific) {
        // All placeholders together set the precision. "0.00E+00" with 12345 takes 3 digits, 123
        // with exponent 5; one stands before the point, so the exponent shown is 4: 1.23E+04.
        const int total = std::clamp(s.intCount + s.decCount, 1, 18);
        const Decimal d = ToDecimal(value, total, 9999);
        out.zero = d.digits.empty();
        out.exponent = out.zero ? 0 : d.exponent - s.intCount;
        for (int i = 0; i < s.intCount; ++i) out.intDigits += DigitAt(d, i);
        for (int i = 0; i < s.decCount; ++i) out.fracDigits += DigitAt(d, s.intCount + i);
        std::size_t lead = 0;
        while (lead < out.intDigits.size() && out.intDigits[lead] == '0') ++lead;
        // A nonzero value starts with a nonzero digit, so this strips only the zeros of a zero
        // value. The padding below puts back as many as minInt asks for.
        out.intDigits.erase(0, lead);
    } else {
        const Decimal d = ToDecimal(value, 18, s.decCount);
        out.zero = d.digits.empty();
        if (d.exponent > 18) {
            out.tooLarge = true;
            return out;
        }
        for (int i = 0; i < d.exponent; ++i) out.intDigits += DigitAt(d, i);
        for (int i = 0; i < s.decCount; ++i) out.fracDigits += DigitAt(d, static_cast<long long>(d.exponent) + i);
    }
    // Both strings are brought to their minimum here, so that Render need not know '0' from '#'.
    // "0.0##" with 2.5 has fraction "500", cut to "5".
    if (static_cast<int>(out.intDigits.size()) < s.minInt)
        out.intDigits.insert(0, static_cast<std::size_t>(s.minInt) - out.intDigits.size(), '0');
    while (static_cast<int>(out.fracDigits.size()) > s.minDec && out.fracDigits.back() == '0') out.fracDigits.pop_back();
    return out;
}

std::string Render(const Section& s, const SectionDigits& dg) {
    std::string out;
    const int len = static_cast<int>(dg.intDigits.size());
    // A comma follows the digits at positions 4, 7, 10 and so on, counted from the units.
    auto emitIntDigit = [&](int posFromRight) {  // 1 = units
        out += dg.intDigits[static_cast<std::size_t>(len - posFromRight)];
        if (s.thousands && posFromRight > 1 && (posFromRight - 1) % 3 == 0) out += ',';
    };
    int intSeen = 0, fracSeen = 0;
    for (const auto& t : s.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::IntDigit: {
            // Surplus digits all go in front of the first placeholder: 1234 with "0" writes 123
            // here and the 4 below.
            if (intSeen == 0)
                for (int pos = len; pos > s.intCount; --pos) emitIntDigit(pos);  // digits beyond the placeholders
            // The position this placeholder stands for. With "###" and 42 the first one is
            // position 3, beyond the two digits, and prints nothing.
            const int pos = s.intCount - intSeen;
            if (pos <= len) emitIntDigit(pos);
            ++intSeen;
            break;
        }
        case Token::Point:
            // The point goes when no decimals are left, so "0.##" shows 3 as "3".
            if (!dg.fracDigits.empty()) out += '.';
            break;
        case Token::FracDigit:
            if (fracSeen < static_cast<int>(dg.fracDigits.size())) out += dg.fracDigits[static_cast<std::size_t>(fracSeen)];
            ++fracSeen;
            break;
        case Token::Exponent:
            out += t.text + ExponentText(dg.exponent, s.expForceSign, s.expDigits);
            break;
        }
    }
    return out;
}

locale_t CLocale() {
    // Built once on first use and kept for the life of the process. strtold follows the process
    // locale, where the decimal separator may be a comma; this one fixes it to a point.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

std::int64_t Round(Extended x) { return ClampToInt64(std::nearbyint(x)); }

std::int64_t Trunc(Extended x) { return ClampToInt64(std::trunc(x)); }

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

int StrToInt(const std::string& text) {
    const std::string t = Trimmed(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+') ++b;  // from_chars takes '-' only
    long long v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // b differs from t.data() only after a skipped plus, so that test refuses "+-5", which
    // from_chars would read as -5. p != e refuses trailing text such as "12x".
    if (b == e || ec != std::errc() || p != e || (b != t.data() && *b == '-') || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return static_cast<int>(v);
}

int StrToIntDef(const std::string& text, int def) {
    try {
        return StrToInt(text);
    } catch (const std::invalid_argument&) {
        return def;
    }
}

// The grammar is walked by hand because strtold would also accept hexadecimal, "inf" and "nan",
// and would stop silently at trailing text.
std::optional<Extended> TryStrToFloat(const std::string& text) {
    std::string t = Trimmed(text);
    // [sign] digits [sep digits] [e [sign] digits], at least one mantissa digit.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++mantissaDigits;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        // Changes the trimmed copy only, so that the conversion below sees a point either way.
        t[i] = '.';
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++mantissaDigits;
    }
    // "5." and ".5" pass, a lone "." or sign does not.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    const long double v = strtold_l(t.c_str(), nullptr, CLocale());
    if (std::isinf(v)) return std::nullopt;  // beyond the extended range
    return v;
}

Extended StrToFloatDef(const std::string& text, Extended def) {
    auto v = TryStrToFloat(text);
    return v ? *v : def;
}

std::string FloatToStr(Extended value) { return FloatToStrF(value, FloatFormat::General, 15, 0); }

std::string FloatToStrF(Extended value, FloatFormat format, int precision, int digits) {
    // Infinity and NaN have no decimal digits, so they must leave before ToDecimal.
    if (!std::isfinite(value)) return SpecialText(value);
    precision = std::clamp(precision, 1, 18);
    switch (format) {
    case FloatFormat::General:
        return GeneralText(value, precision, digits);
    case FloatFormat::Exponent: {
        const Decimal d = ToDecimal(value, precision, 9999);
        std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
        out += DigitAt(d, 0);
        if (precision > 1) {
            out += '.';
            // Fills up to the full precision with zeros: 1234.5 with precision 7 and digits 2
            // gives 1.234500E+03.
            for (int i = 1; i < precision; ++i) out += DigitAt(d, i);
        }
        const int e = d.digits.empty() ? 0 : d.exponent - 1;
        return out + 'E' + ExponentText(e, true, std::clamp(digits, 0, 4));
    }
    case FloatFormat::Fixed:
    case FloatFormat::Number: {
        digits = std::clamp(digits, 0, 18);
        const Decimal d = ToDecimal(value, precision, digits);
        // Rounding to precision has already dropped integer digits, so plain notation would show
        // zeros in their place. 12345 with precision 4 becomes 1.235E4.
        if (d.exponent > precision) return GeneralText(value, precision, 0);  // too many integer digits
        std::string intPart;
        for (int i = 0; i < d.exponent; ++i) intPart += DigitAt(d, i);
        if (intPart.empty()) intPart = "0";
        // A value rounded to nothing loses its sign: -0.001 with two decimals gives 0.00.
        std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
        out += format == FloatFormat::Number ? Grouped(intPart) : intPart;
        if (digits > 0) {
            out += '.';
            for (int i = 0; i < digits; ++i) out += DigitAt(d, static_cast<long long>(d.exponent) + i);
        }
        return out;
    }
    }
    return GeneralText(value, precision, digits);
}

std::string FormatFloat(const std::string& format, Extended value) {
    if (!std::isfinite(value)) return SpecialText(value);
    if (format.empty()) return FloatToStr(value);
    const std::vector<std::string> parts = SplitSections(format);
    const bool negative = value < 0;
    // An empty section counts as absent, so "0.00;;none" still uses the first one for negative
    // numbers.
    const bool hasNegative = parts.size() >= 2 && !parts[1].empty();
    const bool hasZero = parts.size() >= 3 && !parts[2].empty();

    if (value == 0 && hasZero) return Render(ParseSection(parts[2]), DigitsFor(ParseSection(parts[2]), 0));
    // The digits are those of the absolute value, so "0.0;(0.0)" shows -2.5 as (2.5).
    const Section s = ParseSection(negative && hasNegative ? parts[1] : parts[0]);
    const SectionDigits dg = DigitsFor(s, value);
    if (dg.tooLarge) return FloatToStr(value);
    // The zero section also serves values that only round to zero: 0.001 with "0.00;;none" gives
    // "none".
    if (dg.zero && hasZero) {
        const Section z = ParseSection(parts[2]);
        return Render(z, DigitsFor(z, 0));
    }
    // The negative section writes its own sign; a zero result has none.
    const bool minus = negative && !hasNegative && !dg.zero;
    return (minus ? "-" : "") + Render(s, dg);
}

}  // namespace velquor
