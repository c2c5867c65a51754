#include "plugins/waterfall/WaterfallWeighting.h"

#include <cmath>

#include "platform/MessageBox.h"

namespace velquor::tessaly {

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// w = c0 - c1 cos(t) + c2 cos(2t) - c3 cos(3t)
struct CosineSum {
    const char* name;
    Extended c0, c1, c2, c3;
};
constexpr CosineSum CosineShapes[] = {
    {"B-H", 0.35875L, 0.48829L, 0.14128L, 0.01168L},
    {"Hanning", 0.5L, 0.5L, 0, 0},
    {"Hamming", 0.54L, 0.46L, 0, 0},
    {"Blackman", 0.42L, 0.5L, 0.08L, 0},
};

enum class Span { Full, Left, Right };

bool SplitSpan(const std::string& name, Span& span, std::string& shape) {
    for (const auto& [prefix, s] : {std::pair{"Full-", Span::Full}, {"Left-", Span::Left}, {"Right-", Span::Right}}) {
        const std::string p = prefix;
        if (name.compare(0, p.size(), p) == 0) {
            span = s;
            shape = name.substr(p.size());
            return true;
        }
    }
    return false;
}

bool ClassicWeight(int I, int N, const std::string& name, Extended& w) {
    if (name.empty() || name == "Rectangular") {
        w = 1;
        return true;
    }
    Span span;
    std::string shape;
    if (!SplitSpan(name, span, shape)) return false;
    const Extended x = static_cast<Extended>(I) / N;
    const Extended y = static_cast<Extended>(N - I) / N;
    if (shape == "Bartlett") {
        if (span == Span::Full) w = I <= N / 2 ? 2.0L * I / N : 2.0L * (N - I) / N;
        else w = span == Span::Left ? x : y;
        return true;
    }
    for (const CosineSum& s : CosineShapes) {
        if (shape != s.name) continue;
        const Extended t = span == Span::Full ? 2 * Pi * x : span == Span::Left ? Pi * x : Pi * y;
        // One cosine per weight: cos 2t and cos 3t follow from cos t.
        const Extended c = std::cos(t);
        w = s.c0 - s.c1 * c + s.c2 * (2 * c * c - 1) - s.c3 * c * (4 * c * c - 3);
        return true;
    }
    return false;
}

// The release part of each "Water-" window.
const char* ReleaseOf(const std::string& name) {
    if (name == "Water-Half-B-H") return "Right-B-H";
    if (name == "Water-Rectangular") return "Rectangular";
    if (name == "Water-Hamming") return "Right-Hamming";
    return nullptr;
}

}  // namespace

int RoundHalfEven(Extended x) { return static_cast<int>(std::nearbyint(x)); }

Extended WaterfallWeighting::WindowWeight(int I, int N, const std::string& WindowName) {
    const bool inverted = !WindowName.empty() && WindowName[0] == '-';
    const std::string name = inverted ? WindowName.substr(1) : WindowName;
    Extended w = 1;
    if (!Weight(I, N, name, w)) {
        if (WindowName != lastUnknown_) MessageDlg("Unknown Weighting Window", MsgType::Error);
        lastUnknown_ = WindowName;
        return 1;
    }
    return inverted ? 1 - w : w;
}

bool WaterfallWeighting::Weight(int I, int N, const std::string& name, Extended& w) {
    if (const char* release = ReleaseOf(name)) {
        w = WaterWeight(I, N, release);
        return true;
    }
    if (N <= 0) {  // a one-sample window is taken whole, but the name must still be known
        Extended unused;
        if (!ClassicWeight(0, 1, name, unused)) return false;
        w = 1;
        return true;
    }
    return ClassicWeight(I, N, name, w);
}

Extended WaterfallWeighting::WaterWeight(int I, int N, const std::string& release) {
    const Extended samplePeriodMs = (1.0L / SampleRate) * 1000;
    AttackPoints = RoundHalfEven(AttackTime / samplePeriodMs);
    FlatPoints = RoundHalfEven((N - AttackPoints) * 0.01L);
    ReleasePoints = N - AttackPoints - FlatPoints;
    const int releaseStart = AttackPoints + FlatPoints;
    Extended w = 1;
    if (AttackPoints > 0 && I >= 0 && I <= AttackPoints) ClassicWeight(I, AttackPoints, "Left-B-H", w);
    if (I > AttackPoints && I < releaseStart) w = 1;
    if (ReleasePoints > 0 && I >= releaseStart && I <= N) ClassicWeight(I - releaseStart, ReleasePoints, release, w);
    return w;
}

}  // namespace velquor::tessaly
