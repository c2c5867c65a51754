/*
 * Turns a frequency into dB levels of the weighting curves, or into a pixel column on a
 * logarithmic axis. A, B, C and U are ratios of pole terms in the squared frequency, passed
 * through 20 log10 and shifted to about 0 dB at 1 kHz; AU is their sum of A and U. WeightingLevel
 * computes all five through WeightingCurves and picks one by its code. No state is kept between
 * calls.
 */
#include "core/dsp/WeightingCurves.h"

#include <cmath>

#include "core/shared/SharedTypes.h"
#include "platform/NumberFormat.h"

namespace velquor {

const char* const WeightingTypeNames[WeightingTypeCount] = {"Flat (none)", "A-Weighting", "B-Weighting",
                                                            "C-Weighting", "U-Weighting", "AU-Weighting"};

namespace {

constexpr Extended K = 148840000.0L;  // 12200^2

// Squares of the poles at 20.6, 107.7, 737.9 and 158.5 Hz.
constexpr Extended P20 = 424.36L;
constexpr Extended P107 = 11599.29L;
constexpr Extended P737 = 544496.41L;
constexpr Extended P158 = 25122.25L;

// The unnormalised ratios at 1000 Hz, so that the curves pass 0 dB there.
constexpr Extended ARatioAt1k = 0.794346395802295L;
constexpr Extended CRatioAt1k = 0.9929048655202054L;
constexpr Extended URatioAt1k = 4.6078641892082647E-17L;

// |f - p| |f - conj p| for the pole pair centre +- i spread (spread2 = spread^2), mirrored at -f.
Extended PolePair(Extended f, Extended centre, Extended spread2) {
    return std::sqrt((f + centre) * (f + centre) + spread2) * std::sqrt((f - centre) * (f - centre) + spread2);
}

Extended Snap(Extended level, Extended band) { return std::fabs(level) < band ? 0.0L : level; }

}  // namespace

void WeightingCurves(Extended Freq, Extended& A, Extended& B, Extended& C, Extended& U, Extended& AU) {
    const Extended f = Freq;
    const Extended f2 = f * f;
    const Extended common = (f2 + P20) * (f2 + K);

    A = 20.0L * Log10(K * f2 * f2 / (common * std::sqrt(f2 + P107) * std::sqrt(f2 + P737)) / ARatioAt1k);
    B = 20.0L * Log10(K * f2 * f / (common * std::sqrt(f2 + P158))) + 0.17L;
    C = 20.0L * Log10(K * f2 / common / CRatioAt1k);

    // U: the complex pole pairs 8800 +- 7850 and 12150 +- 2900 Hz.
    const Extended u = K / (f2 + K) / PolePair(f, 8800.0L, 61622500.0L) / PolePair(f, 12150.0L, 8410000.0L);
    U = 20.0L * Log10(u / URatioAt1k);

    A = Snap(A, 0.0001L);
    B = Snap(B, 0.0001L);
    C = Snap(C, 0.0001L);
    U = Snap(U, 0.1L);
    // The sum uses levels that are already snapped: a U of 0.05 dB has become 0 by now, so AU
    // equals A there.
    AU = Snap(A + U, 0.0001L);
}

Extended WeightingLevel(int weightType, Extended freq) {
    if (weightType <= WeightFlat || weightType > WeightAU) return 0.0L;
    Extended levels[WeightingTypeCount] = {};
    WeightingCurves(freq, levels[WeightA], levels[WeightB], levels[WeightC], levels[WeightU], levels[WeightAU]);
    return levels[weightType];
}

// With Width 300, Min 20 and Max 20000, a Freq of 200 lies a third of the way along and gives 100.
// Nothing is clamped, so a Freq outside Min..Max can land below 0 or beyond Width.
int WeightFreqToX(int Width, Extended Min, Extended Max, Extended Freq) {
    const Extended low = Log10(Min + 0.001L);
    return static_cast<int>(Round((Log10(Freq) - low) / (Log10(Max) - low) * Width));
}

}  // namespace velquor
