/*
 * Supplies the window weights, level corrections and complex-bin arithmetic of the impedance
 * analysis. A window name is an optional "-", then a part prefix and a family; Split takes it
 * apart and Angle maps the sample position to the cosine argument, so one formula per family
 * serves full, left and right windows.
 */
#include "plugins/impedance/ImpedanceMath.h"

#include <cmath>
#include <numbers>

#include "platform/MessageBox.h"
#include "platform/math/MathFunctions.h"
#include "plugins/common/ComplexMath.h"

namespace velquor::ombrix {

namespace {

constexpr Extended Pi = std::numbers::pi_v<long double>;

enum class Part { Full, Left, Right };

// The family's argument: 2 pi x for full windows, pi x for left, pi y for right halves.
Extended Angle(Part part, Extended x, Extended y) {
    // Right halves use y, which runs from 1 down to 0, so they start at the peak and fall. For
    // "Right-Hanning" the angle is pi at I = 0, weight 1, and 0 at I = N, weight 0.
    switch (part) {
        case Part::Full: return 2 * Pi * x;
        case Part::Left: return Pi * x;
        case Part::Right: return Pi * y;
    }
    return 0;
}

// "Right-B-H" gives Part::Right and "B-H". The family is not checked here, and without a known
// prefix both outputs stay untouched.
bool Split(const std::string& name, Part& part, std::string& family) {
    for (auto [prefix, p] : {std::pair{"Full-", Part::Full}, {"Left-", Part::Left}, {"Right-", Part::Right}}) {
        const std::string pre = prefix;
        if (name.rfind(pre, 0) == 0) {
            part = p;
            family = name.substr(pre.size());
            return true;
        }
    }
    return false;
}

}  // namespace

const char* AnalysisWindowName(AnalysisWindow w) {
    switch (w) {
        case AnalysisWindow::RightBlackmanHarris: return "Right-B-H";
        case AnalysisWindow::RightHamming: return "Right-Hamming";
        case AnalysisWindow::Rectangular: return "Rectangular";
    }
    return "Rectangular";
}

Extended WindowWeight(int I, int N, const std::string& name) {
    if (name.empty() || name == "Rectangular") return 1;
    // A leading "-" asks for the complement: where "Right-Hanning" weighs 1, "-Right-Hanning"
    // weighs 0.
    if (name[0] == '-') return 1 - WindowWeight(I, N, name.substr(1));
    const Extended x = N != 0 ? Extended(I) / N : 0, y = N != 0 ? Extended(N - I) / N : 0;
    Part part = Part::Full;
    std::string family;
    if (Split(name, part, family)) {
        const Extended a = Angle(part, x, y);
        if (family == "B-H")
            return 0.35875L - 0.48829L * std::cos(a) + 0.14128L * std::cos(2 * a) - 0.01168L * std::cos(3 * a);
        if (family == "Hanning") return 0.5L - 0.5L * std::cos(a);
        if (family == "Hamming") return 0.54L - 0.46L * std::cos(a);
        if (family == "Blackman") return 0.42L - 0.5L * std::cos(a) + 0.08L * std::cos(2 * a);
        if (family == "Bartlett") {
            if (part == Part::Left) return x;
            if (part == Part::Right) return y;
            // Rises to 1 in the middle and falls again: with N = 100, both I = 25 and I = 75 give
            // 0.5.
            return 2 * I <= N ? 2 * x : 2 - 2 * x;
        }
    }
    MessageDlg("Unknown Weighting Window", MsgType::Error);
    return 0;
}

// For full windows this is the mean weight, the constant term of the cosine sum. Other names, half
// windows included, give 1 and leave the level uncorrected.
Extended CoherentGain(const std::string& name) {
    if (name == "Full-B-H") return 0.35875L;
    if (name == "Full-Hanning" || name == "Full-Bartlett") return 0.5L;
    if (name == "Full-Hamming") return 0.54L;
    if (name == "Full-Blackman") return 0.42L;
    return 1;
}

Extended ResolutionFactor(const std::string& name) {
    if (name == "Rectangular") return 1;
    Part part = Part::Full;
    std::string family;
    if (!Split(name, part, family)) return 0;
    if (family == "B-H" || family == "Blackman") return 2;
    if (family == "Hanning" || family == "Bartlett") return 1.52L;
    if (family == "Hamming") return 1.37L;
    return 0;
}

Extended BinMagnitude(const ComplexValue& bin) {
    return std::sqrt(Extended(bin.Re) * bin.Re + Extended(bin.Im) * bin.Im);
}

Extended BinPhaseDeg(const ComplexValue& bin) { return PhaseAngle(bin.Re, bin.Im) * 360 / (2 * Pi); }

// An unusable constant counts as 1, and a silent bin returns 0 instead of the logarithm of 0. A
// bin of (1, 0) with constant 1 gives m = 2 and 6.02 dB under "Rectangular", or m = 4 and 12.04 dB
// under "Full-Hanning".
Extended ChannelLevelDB(const ComplexValue& bin, Extended constantMoltSpec, const std::string& windowName) {
    const Extended c = std::isfinite(constantMoltSpec) && constantMoltSpec > 0 ? constantMoltSpec : 1;
    const Extended m = std::sqrt(4 * (Extended(bin.Re) * bin.Re + Extended(bin.Im) * bin.Im) / c) /
                       CoherentGain(windowName);
    return m == 0 ? 0 : 10 * std::log10(m * m);
}

// The callers in ImpedanceAnalysis test the divisor with BinMagnitude first, so a zero bin is not
// passed here.
ComplexValue Divide(const ComplexValue& a, const ComplexValue& b) {
    ComplexBin c{0, 0};
    ComplexMath(ComplexBin{a.Re, a.Im}, ComplexBin{b.Re, b.Im}, c, MathDivide);
    return {c.Re, c.Im};
}

}  // namespace velquor::ombrix
