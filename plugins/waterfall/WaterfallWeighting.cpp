#include "plugins/waterfall/WaterfallWeighting.h"

#include <algorithm>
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

// A classic name resolved once: evaluating it is then one cosine at most.
struct Shape {
    enum Kind { One, Cosine, Bartlett } kind = One;
    Span span = Span::Full;
    const CosineSum* sum = nullptr;
};

bool Resolve(const std::string& name, Shape& shape) {
    shape = {};
    if (name.empty() || name == "Rectangular") return true;
    std::string rest;
    if (!SplitSpan(name, shape.span, rest)) return false;
    if (rest == "Bartlett") {
        shape.kind = Shape::Bartlett;
        return true;
    }
    for (const CosineSum& s : CosineShapes) {
        if (rest != s.name) continue;
        shape.kind = Shape::Cosine;
        shape.sum = &s;
        return true;
    }
    return false;
}

// The phase of sample I of N: 2 pi x, pi x or pi y by span.
Extended Phase(Span span, int I, int N) {
    const Extended x = static_cast<Extended>(I) / N;
    const Extended y = static_cast<Extended>(N - I) / N;
    return span == Span::Full ? 2 * Pi * x : span == Span::Left ? Pi * x : Pi * y;
}

// w = c0 - c1 cos t + c2 cos 2t - c3 cos 3t, with cos 2t and cos 3t from cos t.
Extended CosineWeight(const CosineSum& s, Extended c) {
    return s.c0 - s.c1 * c + s.c2 * (2 * c * c - 1) - s.c3 * c * (4 * c * c - 3);
}

// Weight of sample I of a window of length N > 0.
Extended Evaluate(const Shape& shape, int I, int N) {
    switch (shape.kind) {
        case Shape::One: return 1;
        case Shape::Bartlett:
            if (shape.span == Span::Full) return I <= N / 2 ? 2.0L * I / N : 2.0L * (N - I) / N;
            return shape.span == Span::Left ? static_cast<Extended>(I) / N : static_cast<Extended>(N - I) / N;
        case Shape::Cosine: break;
    }
    return CosineWeight(*shape.sum, std::cos(Phase(shape.span, I, N)));
}

// Weights of samples first..last of a window of length N > 0 into out[0..last - first].
// A run of cosines follows its phase by rotation in T, re-anchored often
// enough that the drift stays near the rounding of one cosine of T.
template <typename T>
void EvaluateRun(const Shape& shape, int first, int last, int N, T* out) {
    if (shape.kind != Shape::Cosine) {
        for (int I = first; I <= last; ++I) out[I - first] = static_cast<T>(Evaluate(shape, I, N));
        return;
    }
    constexpr int AnchorEvery = 64;
    const Extended step = (shape.span == Span::Full ? 2 * Pi : Pi) / N * (shape.span == Span::Right ? -1 : 1);
    const T stepCos = static_cast<T>(std::cos(step)), stepSin = static_cast<T>(std::sin(step));
    const CosineSum& sum = *shape.sum;
    const T c0 = static_cast<T>(sum.c0), c1 = static_cast<T>(sum.c1), c2 = static_cast<T>(sum.c2),
            c3 = static_cast<T>(sum.c3);
    T c = 0, s = 0;
    for (int I = first; I <= last; ++I) {
        if ((I - first) % AnchorEvery == 0) {
            const Extended phase = Phase(shape.span, I, N);
            c = static_cast<T>(std::cos(phase));
            s = static_cast<T>(std::sin(phase));
        } else {
            const T next = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = next;
        }
        out[I - first] = c0 - c1 * c + c2 * (2 * c * c - 1) - c3 * c * (4 * c * c - 3);
    }
}

bool ClassicWeight(int I, int N, const std::string& name, Extended& w) {
    Shape shape;
    if (!Resolve(name, shape)) return false;
    w = Evaluate(shape, I, N);
    return true;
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

void WaterfallWeighting::SetParts(int N) {
    const Extended samplePeriodMs = (1.0L / SampleRate) * 1000;
    AttackPoints = RoundHalfEven(AttackTime / samplePeriodMs);
    FlatPoints = RoundHalfEven((N - AttackPoints) * 0.01L);
    ReleasePoints = N - AttackPoints - FlatPoints;
}

Extended WaterfallWeighting::WaterWeight(int I, int N, const std::string& release) {
    Extended w = 1;
    WaterWeights(N, release, I, I, &w);
    return w;
}

// Samples first..last (0 <= first) of a "Water-" window into out[0..last - first]:
// attack, flat and release part in this order, a later part winning at a
// shared sample; a sample of no part weighs 1.
template <typename T>
void WaterfallWeighting::WaterWeights(int N, const std::string& release, int first, int last, T* out) {
    SetParts(N);
    Shape attack, tail;
    Resolve("Left-B-H", attack);
    Resolve(release, tail);
    const int releaseStart = AttackPoints + FlatPoints;
    std::fill(out, out + (last - first + 1), T{1});
    if (AttackPoints > 0 && first <= std::min(last, AttackPoints))
        EvaluateRun(attack, first, std::min(last, AttackPoints), AttackPoints, out);
    const int from = std::max(first, releaseStart), to = std::min(last, N);
    if (ReleasePoints > 0 && from <= to)
        EvaluateRun(tail, from - releaseStart, to - releaseStart, ReleasePoints, out + (from - first));
}

void WaterfallWeighting::Weights(int N, const std::string& WindowName, int last, double* out) {
    const bool inverted = !WindowName.empty() && WindowName[0] == '-';
    const std::string name = inverted ? WindowName.substr(1) : WindowName;
    Shape shape;
    if (const char* release = ReleaseOf(name)) {
        WaterWeights(N, release, 0, last, out);
    } else if (N > 0 && Resolve(name, shape)) {
        EvaluateRun(shape, 0, last, N, out);
    } else {  // unknown names and empty windows take the one-by-one path with its message
        for (int I = 0; I <= last; ++I) out[I] = static_cast<double>(WindowWeight(I, N, WindowName));
        return;
    }
    if (inverted)
        for (int I = 0; I <= last; ++I) out[I] = 1 - out[I];
}

}  // namespace velquor::tessaly
