/*
 * Computes the weight of one sample of a window that is chosen by name. The name is parsed into a
 * complement flag, a shape and a span, and WindowWeight passes these to the plain shape formula or
 * to the three-part Adrienne window. Because callers ask sample by sample, the last parsed name is
 * kept in static variables, which ties the code to one thread. Names from outside should pass
 * CheckedWindowName first, since WindowWeight ends the program on an unknown one.
 */
#include "core/dsp/WindowFunctions.h"

#include <cmath>
#include <cstdlib>

#include "core/shared/SettingsStore.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "platform/ReportOnce.h"

namespace velquor {

// Lengths in samples; after an Adrienne evaluation the three add up to its N.
int AdrienneRise = 0;
int AdrienneFlat = 0;
int AdrienneFall = 0;

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

enum class Shape { Rectangular, BlackmanHarris, Hanning, Hamming, Bartlett, Blackman, Adrienne };
enum class Span { Full, Left, Right };

struct WindowSpec {
    bool complement = false;
    Shape shape = Shape::Rectangular;
    Span span = Span::Full;
};

bool ParseWindowName(const std::string& name, WindowSpec& spec) {
    spec = {};
    std::string rest = name;
    if (!rest.empty() && rest[0] == '-') {
        spec.complement = true;
        rest.erase(0, 1);
    }
    // A lone "-" also ends up here, as the complement of the rectangular window, which weighs
    // every sample 0.
    if (rest.empty() || rest == "Rectangular") return true;
    if (rest == "Adrienne") {
        spec.shape = Shape::Adrienne;
        return true;
    }
    static const struct { const char* prefix; Span span; } spans[] = {
        {"Full-", Span::Full}, {"Left-", Span::Left}, {"Right-", Span::Right}};
    static const struct { const char* name; Shape shape; } shapes[] = {
        {"B-H", Shape::BlackmanHarris}, {"Hanning", Shape::Hanning}, {"Hamming", Shape::Hamming},
        {"Bartlett", Shape::Bartlett},  {"Blackman", Shape::Blackman}};
    for (const auto& s : spans) {
        const std::string prefix = s.prefix;
        if (rest.compare(0, prefix.size(), prefix) != 0) continue;
        for (const auto& h : shapes) {
            // The whole remainder must match, so "Full-Hanning2" is refused, as is a second
            // leading "-".
            if (rest.compare(prefix.size(), std::string::npos, h.name) == 0) {
                spec.span = s.span;
                spec.shape = h.shape;
                return true;
            }
        }
    }
    return false;
}

// Windows are evaluated sample by sample with one name, so the last parse is kept.
bool CachedParse(const std::string& name, WindowSpec& spec) {
    static std::string lastName = "Rectangular";
    static WindowSpec lastSpec;
    // The initial pair, "Rectangular" and a default WindowSpec, is already consistent. A failed
    // parse leaves the pair untouched, so a bad name is never cached as valid.
    if (name != lastName) {
        WindowSpec parsed;
        if (!ParseWindowName(name, parsed)) return false;
        lastName = name;
        lastSpec = parsed;
    }
    spec = lastSpec;
    return true;
}

// cos(2a) and cos(3a) from c = cos(a): one cosine per sample instead of three.
Extended Cos2(Extended c) { return 2.0L * c * c - 1.0L; }
Extended Cos3(Extended c) { return c * (4.0L * c * c - 3.0L); }

Extended ShapeWeight(Shape shape, Span span, int I, int N) {
    const Extended x = static_cast<Extended>(I) / N;
    const Extended y = static_cast<Extended>(N - I) / N;
    if (shape == Shape::Bartlett) {
        if (span == Span::Left) return x;
        if (span == Span::Right) return y;
        return (N / 2 >= I) ? 2.0L * I / N : 2.0L * (N - I) / N;
    }
    // Full windows run over a whole period of the cosine, the half windows over half of it.
    const Extended angle = span == Span::Full ? 2.0L * kPi * x : span == Span::Left ? kPi * x : kPi * y;
    // At the top of a half window the angle is pi and c is -1, where the coefficients of each
    // cosine shape add up to 1.
    const Extended c = std::cos(angle);
    switch (shape) {
        case Shape::BlackmanHarris: return 0.35875L - 0.48829L * c + 0.14128L * Cos2(c) - 0.01168L * Cos3(c);
        case Shape::Hanning: return 0.5L - 0.5L * c;
        case Shape::Hamming: return 0.54L - 0.46L * c;
        case Shape::Blackman: return 0.42L - 0.5L * c + 0.08L * Cos2(c);
        default: return 1.0L;
    }
}

// At 48000 Hz the rise r is 24 samples; N = 1024 leaves 1000, split into a flat part t of 700 and
// a fall v of 300. Taking v as the remainder makes the parts add up to N whatever the rounding
// does. The checks for r and v above 0 keep ShapeWeight from dividing by zero.
Extended AdrienneWeight(int I, int N) {
    const Extended fs = InputSampleRate();
    const int r = static_cast<int>(Round(0.5L / (1000.0L / fs)));
    const int t = static_cast<int>(Round(0.7L * (N - r)));
    const int v = N - r - t;
    AdrienneRise = r;
    AdrienneFlat = t;
    AdrienneFall = v;
    if (I <= r) return r > 0 ? ShapeWeight(Shape::BlackmanHarris, Span::Left, I, r) : 0.0L;
    if (I < r + t) return 1.0L;
    if (I <= r + t + v) return v > 0 ? ShapeWeight(Shape::BlackmanHarris, Span::Right, I - r - t, v) : 0.0L;
    return 0.0L;
}

[[noreturn]] void UnknownWindowEnd() {
    MessageDlg("Unknown Weighting Window", MsgType::Error);
    // Ends at once, without running static destructors or atexit handlers.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

Extended WindowWeight(int I, int N, const std::string& WindowName) {
    WindowSpec spec;
    if (!CachedParse(WindowName, spec)) UnknownWindowEnd();
    Extended w = 1.0L;
    if (spec.shape == Shape::Adrienne && N > 0)
        w = AdrienneWeight(I, N);
    else if (spec.shape != Shape::Rectangular && N > 0)
        w = ShapeWeight(spec.shape, spec.span, I, N);
    // Taken last, so it works for every shape: "-Left-Hanning" falls from 1 to 0, just as
    // "Right-Hanning" does.
    return spec.complement ? 1.0L - w : w;
}

bool IsKnownWindowName(const std::string& name) {
    WindowSpec spec;
    return ParseWindowName(name, spec);
}

std::string CheckedWindowName(const std::string& name) {
    if (IsKnownWindowName(name)) return name;
    if (FirstReportOf("unknown window name: " + name)) {  // each plug-in sends its own few names
        MessageDlg("Unknown Weighting Window \"" + name + "\" requested by a plug-in.\r\"Rectangular\" is used instead.",
                   MsgType::Error);
    }
    return "Rectangular";
}

}  // namespace velquor
