#include "plugins/common/IIRFilter.h"

#include <algorithm>
#include <cmath>

namespace velquor {

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
using Complex = std::complex<Extended>;

// poly := poly * (1 + c1 x + c2 x^2), of degree + grow (1 for a first-order factor, c2 = 0).
void MultiplyBy(IIRFilter::Table& poly, int& degree, int grow, Extended c1, Extended c2) {
    for (int j = degree + grow; j >= 1; --j) {
        poly[j] += c1 * poly[j - 1] + (j >= 2 ? c2 * poly[j - 2] : 0);
    }
    degree += grow;
}

}  // namespace

Extended PowerOrZero(Extended base, Extended exponent) {
    return base > 0 ? std::exp(exponent * std::log(base)) : 0;
}

Extended MaxOf(Extended a, Extended b) { return b > a ? b : a; }

void IIRFilter::SetSampleRate(Extended fs) {
    sampleRate_ = fs;
    nyquist_ = fs / 2;
}

Extended IIRFilter::GetCoefA(int i) const { return i >= 0 && i < IirArraySize ? coefA_[i] : 0; }
Extended IIRFilter::GetCoefB(int i) const { return i >= 0 && i < IirArraySize ? coefB_[i] : 0; }

int IIRFilter::Order() const { return std::clamp(FilterOrder, 0, IirMaxOrder); }

int IIRFilter::PrototypeOrder() const { return FilterKind == KindBandPass ? Order() / 2 : Order(); }

Extended IIRFilter::BandAlpha() const {
    return std::cos(Pi / 2 * (lowCut_ + highCut_) / nyquist_) / std::cos(Pi / 2 * (highCut_ - lowCut_) / nyquist_);
}

void IIRFilter::DesignPoles() {
    poleRe_.fill(0);
    poleIm_.fill(0);
    zeroPos_.fill(0);
    const int p = PrototypeOrder();
    const int r = p % 2;
    poleCount_ = FilterKind == KindBandPass ? 2 * p : p;
    if (p == 0) return;

    // A high-pass is designed as the low-pass at the mirrored frequency, then z -> -z.
    const Extended fx = FilterKind == KindHighPass  ? nyquist_ - lowCut_
                        : FilterKind == KindBandPass ? highCut_ - lowCut_
                                                     : highCut_;
    const Extended w = std::tan(fx * (Pi / 2) / nyquist_);
    const Extended w2 = w * w;

    // Chebyshev: sh, ch = sinh, cosh of asinh(1/epsilon) / P. Needed by the real
    // pole of order 1 too, so they are computed for every Chebyshev design.
    const bool chebyshev = FilterPrototype == PrototypeChebyshev;
    Extended sh = 0, ch = 0;
    if (chebyshev) {
        const Extended d = 1 - PowerOrZero(10, -ripple_ / 20);
        const Extended e = 1 / std::sqrt(1 / ((1 - d) * (1 - d)) - 1);
        const Extended x = PowerOrZero(e + std::sqrt(e * e + 1), Extended(1) / p);
        sh = (x - 1 / x) / 2;
        ch = (x + 1 / x) / 2;
    }

    const int last = (3 * p + r) / 2 - 1;
    for (int k = p + r; k <= last; ++k) {
        const Extended theta = (2 * k + 1 - r) * Pi / (2 * p);
        Extended re, im;
        if (chebyshev) {
            const Extended u = w * sh * std::cos(theta), v = w * ch * std::sin(theta);
            const Extended den = (1 - u) * (1 - u) + v * v;
            re = 2 * (1 - u) / den - 1;
            im = 2 * v / den;
        } else {
            const Extended den = 1 - 2 * w * std::cos(theta) + w2;
            re = (1 - w2) / den;
            im = 2 * w * std::sin(theta) / den;
        }
        const int j = 2 * (last - k) + 1 + r;
        poleRe_[j] = poleRe_[j + 1] = re;
        poleIm_[j] = std::fabs(im);
        poleIm_[j + 1] = -std::fabs(im);
    }
    if (r == 1) {
        poleRe_[1] = chebyshev ? 2 / (w * sh + 1) - 1 : (1 - w2) / (w2 + 2 * w + 1);
        poleIm_[1] = 0;
    }

    switch (FilterKind) {
        case KindHighPass:
            for (int k = 1; k <= p; ++k) {
                poleRe_[k] = -poleRe_[k];
                zeroPos_[k] = 1;
            }
            break;
        case KindBandPass: TransformToBandPass(p); break;
        default:
            for (int k = 1; k <= p; ++k) zeroPos_[k] = -1;
            break;
    }
}

// Low-pass to band-pass, z^-1 -> -z^-1 (z^-1 - alpha) / (1 - alpha z^-1): each
// prototype pole p gives the two roots of z^2 - alpha (1 + p) z + p. Only the
// prototype's real pole (odd P) takes the real branch, and when it gives two
// real poles both are kept; every pole with an imaginary part, however small,
// goes through the complex square root.
void IIRFilter::TransformToBandPass(int p) {
    const int r = p % 2;
    std::array<Complex, IirArraySize> prototype{};
    int count = 0;
    for (int k = 1 + r; k <= p; k += 2) prototype[count++] = Complex(poleRe_[k], poleIm_[k]);
    const Extended realPole = poleRe_[1];
    const Extended alpha = BandAlpha();

    poleRe_.fill(0);
    poleIm_.fill(0);
    int out = 1;
    auto storeConjugatePair = [&](Complex z) {
        poleRe_[out] = poleRe_[out + 1] = z.real();
        poleIm_[out] = std::fabs(z.imag());
        poleIm_[out + 1] = -std::fabs(z.imag());
        out += 2;
    };
    if (r == 1) {
        const Extended a = alpha * (realPole + 1) / 2;
        const Extended c = a * a - realPole;
        if (c <= 0) {
            storeConjugatePair(Complex(a, std::sqrt(-c)));
        } else {
            poleRe_[out] = a + std::sqrt(c);
            poleRe_[out + 1] = a - std::sqrt(c);
            out += 2;
        }
    }
    for (int k = 0; k < count; ++k) {
        const Complex a = alpha * (prototype[k] + Extended(1)) / Extended(2);
        const Complex root = std::sqrt(a * a - prototype[k]);
        storeConjugatePair(a + root);
        storeConjugatePair(a - root);
    }
    for (int k = 1; k <= p; ++k) {
        zeroPos_[k] = 1;
        zeroPos_[k + p] = -1;
    }
}

void IIRFilter::DesignFilter() {
    DesignPoles();
    BuildPolynomialsAndSections();
    ApplyGain(1);
}

void IIRFilter::BuildPolynomialsAndSections() {
    unitA_.fill(0);
    coefB_.fill(0);
    unitA_[0] = coefB_[0] = 1;
    unitSections_.Clear();
    int degreeA = 0, degreeB = 0;
    const bool bandPass = FilterKind == KindBandPass;
    int k = 1;
    if (!bandPass && poleCount_ % 2 == 1) {
        SecondOrderSection s;
        s.b1 = -zeroPos_[1];
        s.a1 = -poleRe_[1];
        MultiplyBy(unitA_, degreeA, 1, s.b1, 0);
        MultiplyBy(coefB_, degreeB, 1, s.a1, 0);
        unitSections_.Add(s);
        k = 2;
    }
    for (; k + 1 <= poleCount_; k += 2) {
        SecondOrderSection s;
        // A band-pass section takes one zero at +1 and one at -1: 1 - z^-2.
        const Extended z1 = bandPass ? 1 : zeroPos_[k], z2 = bandPass ? -1 : zeroPos_[k + 1];
        s.b1 = -(z1 + z2);
        s.b2 = z1 * z2;
        // The pair is conjugate or (odd-order band-pass) two real poles.
        s.a1 = -(poleRe_[k] + poleRe_[k + 1]);
        s.a2 = poleRe_[k] * poleRe_[k + 1] - poleIm_[k] * poleIm_[k + 1];
        MultiplyBy(unitA_, degreeA, 2, s.b1, s.b2);
        MultiplyBy(coefB_, degreeB, 2, s.a1, s.a2);
        unitSections_.Add(s);
    }
}

std::complex<Extended> IIRFilter::ReferencePoint() const {
    switch (FilterKind) {
        case KindHighPass: return Complex(-1, 0);
        case KindBandPass: {
            const Extended w0 = std::acos(std::clamp(BandAlpha(), Extended(-1), Extended(1)));
            return std::polar(Extended(1), w0);
        }
        default: return Complex(1, 0);
    }
}

Extended IIRFilter::PeakTargetGain() const {
    const bool evenChebyshev = FilterPrototype == PrototypeChebyshev && PrototypeOrder() % 2 == 0;
    // A low-pass up to the Nyquist frequency (a high-pass from 0 Hz) is flat:
    // its ripple lies within rounding of the edge, so the flat level is the peak.
    const bool flat = (FilterKind == KindLowPass && highCut_ >= nyquist_) ||
                      (FilterKind == KindHighPass && lowCut_ <= 0);
    return evenChebyshev && !flat ? PowerOrZero(10, -ripple_ / 20) : 1;
}

void IIRFilter::FilterResponse() {
    // Unit-numerator gain at the reference point, from the poles and zeros.
    const Complex z = ReferencePoint();
    Extended zeroDistance = 1, poleDistance = 1;
    for (int k = 1; k <= poleCount_; ++k) {
        zeroDistance *= std::abs(z - zeroPos_[k]);
        poleDistance *= std::abs(z - Complex(poleRe_[k], poleIm_[k]));
    }
    // A band centre at 0 Hz or the Nyquist frequency (to rounding) sits on a zero.
    const bool centreOnAZero = FilterKind == KindBandPass && !(std::fabs(BandAlpha()) < 1 - 1e-12L);
    const Extended g = PeakTargetGain() / (centreOnAZero ? EdgeBandLimitGain() : zeroDistance / poleDistance);
    if (std::isfinite(g) && g > 0) {
        ApplyGain(g);
        FillResponse();
        return;
    }
    // No finite gain at the reference point (a zero left on it): the best grid point becomes 0 dB.
    ApplyGain(1);
    FillResponse();
    Extended peak = -100;
    for (int i = 0; i <= responseLast_; ++i) peak = MaxOf(responseDB_[i], peak);
    ApplyGain(PowerOrZero(10, -0.05L * peak));
    FillResponse();
}

// A band reaching the Nyquist frequency (alpha = -1) or 0 Hz (alpha = 1): each
// prototype pole p becomes the poles alpha and alpha p, so P poles cancel the P zeros
// on the band centre and what is left is the prototype's high- or low-pass
// from the other edge. Its gain at the centre, without the cancelled pairs, is
// the peak's; a grid point beside the centre would miss a band of a few hertz.
Extended IIRFilter::EdgeBandLimitGain() const {
    const Extended centre = BandAlpha() < 0 ? -1 : 1;
    std::array<Extended, IirArraySize> poleDistances{};
    Extended zeroDistance = 1;
    for (int k = 1; k <= poleCount_; ++k) {
        poleDistances[k - 1] = std::abs(Complex(centre, 0) - Complex(poleRe_[k], poleIm_[k]));
        if (zeroPos_[k] != centre) zeroDistance *= std::fabs(centre - zeroPos_[k]);
    }
    std::sort(poleDistances.begin(), poleDistances.begin() + poleCount_);
    Extended poleDistance = 1;
    for (int k = PrototypeOrder(); k < poleCount_; ++k) poleDistance *= poleDistances[k];
    return zeroDistance / poleDistance;
}

void IIRFilter::ApplyGain(Extended g) {
    gain_ = g;
    for (int j = 0; j < IirArraySize; ++j) coefA_[j] = unitA_[j] * g;
    sections_ = unitSections_;
    sections_.SetGain(g, ReferencePoint());
}

void IIRFilter::FillResponse() {
    const int m = std::clamp(ResponsePoints, 0, IirMaxResponsePoints);
    for (int i = 0; i <= m; ++i) {
        const Extended w = i == 0 ? Pi / 10000 : i == m ? Pi - Pi / 10000 : i * (Pi / m);
        responseDB_[i] = ResponseDBAt(w);
    }
    responseLast_ = m;
}

Extended IIRFilter::ResponseDBAt(Extended w) const {
    const Complex z = std::polar(Extended(1), w);
    Extended zeroDistance = 1, poleDistance = 1;
    for (int k = 1; k <= poleCount_; ++k) {
        zeroDistance *= std::abs(z - zeroPos_[k]);
        poleDistance *= std::abs(z - Complex(poleRe_[k], poleIm_[k]));
    }
    const Extended db = 20 * std::log10(std::fabs(gain_) * zeroDistance / poleDistance);
    return db > IirResponseFloorDB ? db : IirResponseFloorDB;
}

void IIRFilter::FilterFromRest(const Extended* input, Extended* output, int first, int last) const {
    sections_.Filter(input, output, first, last);
}

}  // namespace velquor
