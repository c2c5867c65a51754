#pragma once
// Digital Butterworth and Chebyshev (type I) low-, high- and band-pass filters
// of the bilinear transform, their direct-form coefficients, magnitude
// response, and the filter itself as second-order sections.
//
// Callers set FilterPrototype, FilterKind, FilterOrder and ResponsePoints,
// call SetRipple, SetLowCut, SetHighCut and SetSampleRate (any order), then
// DesignFilter and FilterResponse. Everything runs in extended precision and
// nothing is allocated. An instance is the unit's state: each plug-in keeps one.
// Preconditions, as the callers keep them: a positive sample rate, edges
// within 0..FilterNyquist with LowCut <= HighCut for a band-pass, and a
// positive ripple for a Chebyshev design.
//
// Conventions:
// - Poles and zeros are z-plane values used from index 1; every complex pole
//   stands beside its conjugate at (2k-1, 2k). A band-pass of order N has
//   N div 2 prototype poles and 2 (N div 2) poles: an odd band-pass order
//   leaves a[N] = b[N] = 0, and order 1 is a pass-through.
// - The filter is y[n] = sum_{k=0..N} a[k] x[n-k] - sum_{k=1..N} b[k] y[n-k]:
//   a is the numerator, b the denominator, b[0] = 1.
// - FilterResponse scales the filter so that its true peak gain is 0 dB (the
//   gain at z = 1 for a low-pass, z = -1 for a high-pass and at the band
//   centre, cos w0 = alpha, for a band-pass; an even-order Chebyshev has its
//   ripple minimum there, so that point gets -ripple dB, unless the design is
//   flat: a low-pass up to the Nyquist frequency passes all at 0 dB). A band that reaches
//   0 Hz or the Nyquist frequency has zeros there that as many poles cancel:
//   it is scaled there as the low- or high-pass that is left. ResponseDB is that
//   filter's response in dB at w = i pi / M, i = 0..M, where i = 0 and i = M
//   use pi/10000 and pi - pi/10000 so that a zero at z = +-1 stays finite.
//   It is evaluated from the poles and zeros, which stays exact where the
//   multiplied-out polynomials cancel (narrow bands of high order).
// - FilterFromRest runs the designed poles and zeros as a cascade of
//   second-order sections: the same filter as a[]/b[], but stable where the
//   multiplied-out recursion is not (6th-order bands at a few tens of hertz).

#include <array>
#include <complex>

#include "platform/Extended.h"
#include "plugins/common/SecondOrderSections.h"

namespace velquor {

enum IirPrototype : int { PrototypeButterworth = 4, PrototypeChebyshev = 5 };
enum IirKind : int { KindLowPass = 1, KindHighPass = 2, KindBandPass = 3 };

constexpr int IirArraySize = 1025;  // poles, zeros and coefficients
constexpr int IirMaxOrder = IirArraySize - 1;
constexpr int IirMaxResponsePoints = 4096;
// The level given to a response of exactly zero (the program's "no energy" mark).
constexpr Extended IirResponseFloorDB = -999;

// exp(exponent ln base) for base > 0, else 0.
Extended PowerOrZero(Extended base, Extended exponent);
// b when b > a, else a.
Extended MaxOf(Extended a, Extended b);

class IIRFilter {
public:
    using Table = std::array<Extended, IirArraySize>;

    int FilterPrototype = PrototypeButterworth;
    int FilterKind = KindLowPass;
    int FilterOrder = 1;      // N; values outside 0..IirMaxOrder are taken as the nearest bound
    int ResponsePoints = 256;  // M; taken within 0..IirMaxResponsePoints

    void SetSampleRate(Extended fs);
    void SetLowCut(Extended f) { lowCut_ = f; }
    void SetHighCut(Extended f) { highCut_ = f; }
    void SetRipple(Extended r) { ripple_ = r; }
    Extended GetLowCut() const { return lowCut_; }
    Extended GetHighCut() const { return highCut_; }
    // a[i] and b[i]; 0 outside 0..IirMaxOrder.
    Extended GetCoefA(int i) const;
    Extended GetCoefB(int i) const;

    Extended FilterRipple() const { return ripple_; }
    Extended FilterSampleRate() const { return sampleRate_; }
    Extended FilterNyquist() const { return nyquist_; }

    // Fills the poles and zeros from the settings.
    void DesignPoles();
    // DesignPoles, then the coefficient polynomials (a[0] = 1 before FilterResponse).
    void DesignFilter();
    // Normalises the design to its true peak and fills ResponseDB[0..M].
    void FilterResponse();

    // The current filter's level in dB at w radians per sample.
    Extended ResponseDBAt(Extended w) const;
    // output[first..last] := the current filter run from rest at `first` over
    // input[first..last] (see SectionCascade::Filter); 0 <= first.
    void FilterFromRest(const Extended* input, Extended* output, int first, int last) const;

    // Number of designed poles (and zeros): N, or 2 (N div 2) for a band-pass.
    int PoleCount() const { return poleCount_; }
    const Table& PoleRe() const { return poleRe_; }
    const Table& PoleIm() const { return poleIm_; }
    const Table& ZeroPos() const { return zeroPos_; }
    const Table& CoefA() const { return coefA_; }
    const Table& CoefB() const { return coefB_; }
    Extended ResponseDB(int i) const { return responseDB_[i]; }  // i in 0..ResponseLastIndex()
    int ResponseLastIndex() const { return responseLast_; }
    const SectionCascade& Sections() const { return sections_; }

private:
    int Order() const;
    int PrototypeOrder() const;
    Extended BandAlpha() const;
    std::complex<Extended> ReferencePoint() const;
    Extended PeakTargetGain() const;
    Extended EdgeBandLimitGain() const;
    void TransformToBandPass(int p);
    void BuildPolynomialsAndSections();
    void ApplyGain(Extended g);
    void FillResponse();

    Extended ripple_ = 0, sampleRate_ = 0, nyquist_ = 0, lowCut_ = 0, highCut_ = 0;
    Table poleRe_{}, poleIm_{}, zeroPos_{}, coefA_{}, coefB_{}, unitA_{};
    int poleCount_ = 0;
    Extended gain_ = 1;  // the factor a[] carries over the unit numerator
    std::array<Extended, IirMaxResponsePoints + 1> responseDB_{};
    int responseLast_ = -1;
    SectionCascade unitSections_, sections_;
};

}  // namespace velquor
