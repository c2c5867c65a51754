// The design's own edge cases and the faults it mends: true-peak
// normalisation, both real poles of an odd-order band-pass prototype, and a
// filter that stays stable where the multiplied-out recursion does not.

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/common/IIRFilter.h"

namespace velquor {
namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

struct Settings {
    int prototype, kind, order;
    Extended fs, low, high, ripple = 1;
    int points = 256;
};

std::unique_ptr<IIRFilter> Designed(const Settings& s) {
    auto f = std::make_unique<IIRFilter>();
    f->FilterPrototype = s.prototype;
    f->FilterKind = s.kind;
    f->FilterOrder = s.order;
    f->ResponsePoints = s.points;
    f->SetRipple(s.ripple);
    f->SetLowCut(s.low);
    f->SetHighCut(s.high);
    f->SetSampleRate(s.fs);
    f->DesignFilter();
    f->FilterResponse();
    return f;
}

// Uniform noise in -1..1 with elements 0..zeroed cleared, as the filter banks clear them.
std::vector<Extended> ZeroedNoise(size_t length, int zeroed) {
    std::vector<Extended> x(length);
    unsigned state = 12345;
    for (auto& v : x) {
        state = state * 1103515245u + 12345u;
        v = Extended(int(state >> 8) % 2001 - 1000) / 1000;
    }
    std::fill(x.begin(), x.begin() + zeroed + 1, 0);
    return x;
}

// Largest level over a dense sweep of fromHz..toHz.
Extended SweepPeak(const IIRFilter& f, Extended fromHz, Extended toHz) {
    Extended best = -1e9;
    constexpr int steps = 100000;
    for (int i = 0; i <= steps; ++i) {
        const Extended hz = fromHz + (toHz - fromHz) * i / steps;
        best = std::max(best, f.ResponseDBAt(2 * Pi * hz / f.FilterSampleRate()));
    }
    return best;
}

TEST(IIRFilter, FirstOrderLowPassAtQuarterRate) {
    const auto f = Designed({PrototypeButterworth, KindLowPass, 1, 48000, 0, 12000});
    EXPECT_EQ(f->PoleCount(), 1);
    EXPECT_NEAR(f->PoleRe()[1], 0, 1e-18);
    EXPECT_EQ(f->ZeroPos()[1], -1);
    EXPECT_NEAR(f->GetCoefA(0), 0.5, 1e-18);
    EXPECT_NEAR(f->GetCoefA(1), 0.5, 1e-18);
    EXPECT_EQ(f->GetCoefB(0), 1);
    EXPECT_NEAR(f->GetCoefB(1), 0, 1e-18);
    EXPECT_EQ(f->GetCoefA(-1), 0);
    EXPECT_EQ(f->GetCoefB(IirArraySize), 0);
}

// Normalised to the true peak (not the best grid point): the reference point
// carries 0 dB (-ripple for an even-order Chebyshev), nothing lies above 0 dB,
// and b[0] = 1. The narrow low bands are those a 256- or 3328-point grid misses.
TEST(IIRFilter, NormalisedToTheTruePeak) {
    const Settings cases[] = {
        {PrototypeButterworth, KindBandPass, 6, 48000, 63 / 1.414213562373L, 63 * 1.414213562373L},
        {PrototypeButterworth, KindBandPass, 6, 48000, 25 / 1.122018454302L, 25 * 1.122018454302L, 1, 3328},
        {PrototypeButterworth, KindLowPass, 9, 44100, 0, 3000},
        {PrototypeButterworth, KindHighPass, 4, 96000, 500, 48000},
        {PrototypeChebyshev, KindLowPass, 5, 48000, 0, 2000, 1},
        {PrototypeChebyshev, KindLowPass, 6, 48000, 0, 2000, 1},
        {PrototypeChebyshev, KindHighPass, 8, 44100, 5000, 22050, 3},
        {PrototypeChebyshev, KindBandPass, 10, 48000, 1000, 1100, 0.5},
        {PrototypeChebyshev, KindBandPass, 8, 48000, 3000, 3001, 1},
    };
    for (const Settings& s : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << s.kind << " order " << s.order << " " << double(s.low) << ".."
                                        << double(s.high) << " Hz, prototype " << s.prototype);
        const auto f = Designed(s);
        // The whole band, then the pass band finely.
        const Extended nyquist = s.fs / 2, width = s.kind == KindBandPass ? s.high - s.low : 0;
        const Extended passFrom = s.kind == KindLowPass ? 0 : s.kind == KindHighPass ? s.low : s.low - width;
        const Extended passTo = s.kind == KindLowPass ? s.high : s.kind == KindHighPass ? nyquist : s.high + width;
        const Extended peak = std::max(SweepPeak(*f, 1, nyquist - 1), SweepPeak(*f, passFrom, passTo));
        EXPECT_NEAR(peak, 0, 1e-6);
        EXPECT_LE(peak, 1e-12);
        for (int i = 0; i <= f->ResponseLastIndex(); ++i) ASSERT_LE(f->ResponseDB(i), 1e-12) << "point " << i;
        EXPECT_EQ(f->GetCoefB(0), 1);
        const int p = s.kind == KindBandPass ? s.order / 2 : s.order;
        const Extended target = s.prototype == PrototypeChebyshev && p % 2 == 0 ? -s.ripple : 0;
        const Extended alpha = std::cos(Pi * (s.low + s.high) / s.fs) / std::cos(Pi * (s.high - s.low) / s.fs);
        const Extended w0 = s.kind == KindLowPass ? 0 : s.kind == KindHighPass ? Pi : std::acos(alpha);
        EXPECT_NEAR(f->ResponseDBAt(w0), target, 1e-9);
    }
    // The 63 Hz octave at 48 kHz: the best of 257 grid points lies 5.3 dB below the peak.
    const auto octave = Designed(cases[0]);
    Extended gridPeak = -1e9;
    for (int i = 0; i <= 256; ++i) gridPeak = std::max(gridPeak, octave->ResponseDB(i));
    EXPECT_LT(gridPeak, -5);
}

// Edges the filter-banks window lets through. A band up to the Nyquist
// frequency or down from 0 Hz centres on a zero: it is the prototype's high-
// or low-pass from its other edge, so that edge lies at -3.0103 dB (-ripple
// for a Chebyshev) and the peak at 0 dB, also for bands of one hertz, which no
// grid point reaches. A low-pass up to the Nyquist frequency passes everything.
TEST(IIRFilter, DesignsAtTheEdgesOfTheBand) {
    const Settings bands[] = {
        {PrototypeButterworth, KindBandPass, 6, 48000, 1000, 24000, 1, 3328},
        {PrototypeChebyshev, KindBandPass, 8, 44100, 0, 2000, 1, 3328},
        {PrototypeButterworth, KindBandPass, 2, 48000, 23999, 24000, 1, 3328},
        {PrototypeButterworth, KindBandPass, 2, 192000, 95999, 96000, 1, 3328},
        {PrototypeButterworth, KindBandPass, 16, 44100, 22049, 22050, 1, 3328},
        {PrototypeChebyshev, KindBandPass, 16, 48000, 1, 24000, 1, 3328},
        {PrototypeChebyshev, KindBandPass, 14, 96000, 47990, 48000, 3, 3328},
    };
    for (const Settings& s : bands) {
        SCOPED_TRACE(testing::Message() << double(s.low) << ".." << double(s.high) << " Hz at " << double(s.fs)
                                        << ", order " << s.order << ", prototype " << s.prototype);
        const auto f = Designed(s);
        const bool top = s.high == s.fs / 2;
        const Extended edge = top ? s.low : s.high;
        const Extended edgeDB = s.prototype == PrototypeChebyshev ? -s.ripple : -10 * std::log10(2.0L);
        EXPECT_NEAR(f->ResponseDBAt(2 * Pi * edge / s.fs), edgeDB, 1e-6);
        // Not onto the centre itself, where the cancelling pairs leave only rounding.
        const Extended peak = SweepPeak(*f, s.low + (top ? 0 : 1e-3L), s.high - (top ? 1e-3L : 0));
        EXPECT_NEAR(peak, 0, 1e-3);
        EXPECT_LE(peak, 1e-9);
        for (int i = 0; i <= f->ResponseLastIndex(); ++i) ASSERT_LE(f->ResponseDB(i), 1e-9) << "point " << i;
        for (int j = 0; j <= s.order; ++j) EXPECT_TRUE(std::isfinite(f->GetCoefA(j)));
    }
    // Also an even-order Chebyshev, whose ripple all lies within rounding of Nyquist.
    for (int prototype : {PrototypeButterworth, PrototypeChebyshev}) {
        const auto all = Designed({prototype, KindLowPass, 6, 48000, 0, 24000, 3, 3328});
        const auto x = ZeroedNoise(5000, 6);
        std::vector<Extended> y(x.size(), 0);
        all->FilterFromRest(x.data(), y.data(), 7, int(x.size()) - 1);
        for (size_t n = 0; n < x.size(); ++n) ASSERT_NEAR(y[n], x[n], 1e-9) << prototype << " " << n;
        for (int i = 0; i <= all->ResponseLastIndex(); ++i) ASSERT_NEAR(all->ResponseDB(i), 0, 1e-9) << i;
    }
}

TEST(IIRFilter, ChebyshevOddOrderRipplesBetweenZeroAndMinusRipple) {
    const auto f = Designed({PrototypeChebyshev, KindLowPass, 5, 48000, 0, 4000, 1});
    Extended low = 0, high = -1e9;
    for (int i = 1; i < 1000; ++i) {
        const Extended db = f->ResponseDBAt(2 * Pi * 4000 * i / 1000 / 48000);
        low = std::min(low, db);
        high = std::max(high, db);
    }
    EXPECT_NEAR(high, 0, 1e-4);
    EXPECT_NEAR(low, -1, 1e-4);
    EXPECT_NEAR(f->ResponseDBAt(2 * Pi * 4000 / 48000), -1, 1e-9);  // the ripple edge
}

TEST(IIRFilter, HighPassMirrorsTheLowPass) {
    for (int prototype : {PrototypeButterworth, PrototypeChebyshev}) {
        const auto hp = Designed({prototype, KindHighPass, 7, 48000, 3000, 24000, 2});
        const auto lp = Designed({prototype, KindLowPass, 7, 48000, 0, 24000 - 3000, 2});
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(hp->ZeroPos()[k], 1);
            EXPECT_EQ(hp->PoleRe()[k], -lp->PoleRe()[k]);
            EXPECT_EQ(hp->PoleIm()[k], lp->PoleIm()[k]);
        }
    }
}

TEST(IIRFilter, BandPassLayoutOfOrderSix) {
    const auto f = Designed({PrototypeButterworth, KindBandPass, 6, 48000, 891, 1122});
    ASSERT_EQ(f->PoleCount(), 6);
    EXPECT_EQ(std::count(&f->ZeroPos()[1], &f->ZeroPos()[7], 1.0L), 3);
    EXPECT_EQ(std::count(&f->ZeroPos()[1], &f->ZeroPos()[7], -1.0L), 3);
    for (int k = 1; k <= 5; k += 2) {
        EXPECT_EQ(f->PoleRe()[k], f->PoleRe()[k + 1]);
        EXPECT_GT(f->PoleIm()[k], 0);
        EXPECT_EQ(f->PoleIm()[k + 1], -f->PoleIm()[k]);
    }
}

// A wide band of odd prototype order whose real prototype pole maps to two
// real poles: both are kept, so the band edges sit at -3 dB (with one of them
// twice, the 16 kHz octave at 48 kHz was off by up to 12 dB in its pass band).
TEST(IIRFilter, OddOrderBandPassKeepsBothRealPoles) {
    const Extended low = 16000 / 1.414213562373L, high = 16000 * 1.414213562373L;
    const auto f = Designed({PrototypeButterworth, KindBandPass, 6, 48000, low, high});
    EXPECT_EQ(f->PoleIm()[1], 0);
    EXPECT_EQ(f->PoleIm()[2], 0);
    EXPECT_GT(std::fabs(f->PoleRe()[1] - f->PoleRe()[2]), 0.1);
    EXPECT_NEAR(f->ResponseDBAt(2 * Pi * low / 48000), -3.0103, 1e-3);
    EXPECT_NEAR(f->ResponseDBAt(2 * Pi * high / 48000), -3.0103, 1e-3);
}

TEST(IIRFilter, ResponseEndPointsStayFiniteAtZerosOnTheAxis) {
    const auto hp = Designed({PrototypeButterworth, KindHighPass, 4, 48000, 1000, 24000, 1, 100});
    const auto lp = Designed({PrototypeButterworth, KindLowPass, 4, 48000, 0, 1000, 1, 100});
    EXPECT_EQ(hp->ResponseLastIndex(), 100);
    EXPECT_EQ(hp->ResponseDB(0), hp->ResponseDBAt(Pi / 10000));
    EXPECT_EQ(lp->ResponseDB(100), lp->ResponseDBAt(Pi - Pi / 10000));
    EXPECT_GT(hp->ResponseDB(0), -500);  // zeros at z = 1, four of them: about -4 x 82 dB
    EXPECT_LT(hp->ResponseDB(0), -200);
    EXPECT_NEAR(lp->ResponseDB(50), lp->ResponseDBAt(Pi / 2), 1e-12);
}

TEST(IIRFilter, ResponsePointsAndOrderAreBounded) {
    auto f = Designed({PrototypeButterworth, KindLowPass, 4, 48000, 0, 1000, 1, 100000});
    EXPECT_EQ(f->ResponseLastIndex(), IirMaxResponsePoints);
    f = Designed({PrototypeButterworth, KindLowPass, 5000, 48000, 0, 1000});
    EXPECT_EQ(f->PoleCount(), IirMaxOrder);
}

// Odd band-pass orders design the even order below (a[N] = b[N] = 0); order 1
// has no prototype pole and passes the signal unchanged.
TEST(IIRFilter, OddBandPassOrders) {
    const auto seven = Designed({PrototypeChebyshev, KindBandPass, 7, 48000, 1000, 2000});
    const auto six = Designed({PrototypeChebyshev, KindBandPass, 6, 48000, 1000, 2000});
    EXPECT_EQ(seven->PoleCount(), 6);
    for (int j = 0; j <= 6; ++j) {
        EXPECT_EQ(seven->GetCoefA(j), six->GetCoefA(j));
        EXPECT_EQ(seven->GetCoefB(j), six->GetCoefB(j));
    }
    EXPECT_EQ(seven->GetCoefA(7), 0);
    EXPECT_EQ(seven->GetCoefB(7), 0);

    const auto one = Designed({PrototypeButterworth, KindBandPass, 1, 48000, 1000, 2000});
    EXPECT_EQ(one->PoleCount(), 0);
    EXPECT_EQ(one->GetCoefA(0), 1);
    EXPECT_EQ(one->ResponseDB(17), 0);
    const Extended x[] = {0, 1, -2, 3};
    Extended y[4] = {};
    one->FilterFromRest(x, y, 1, 3);
    EXPECT_EQ(y[3], 3);
}

// The recursion as the filter banks write it: inputs 0..L zeroed, outputs from
// L + 1, past outputs 0. Where it is stable it is the section filter's result
// (to its own rounding: clustered poles cost it digits).
std::vector<Extended> DirectForm(const IIRFilter& f, const std::vector<Extended>& x) {
    const int order = f.FilterOrder;
    std::vector<Extended> y(x.size(), 0);
    for (size_t n = order + 1; n < x.size(); ++n) {
        Extended v = 0;
        for (int k = 0; k <= order; ++k) v += f.GetCoefA(k) * x[n - k];
        for (int k = 1; k <= order; ++k) v -= f.GetCoefB(k) * y[n - k];
        y[n] = v;
    }
    return y;
}

TEST(IIRFilter, SectionsRunTheListedFilter) {
    const Settings cases[] = {
        {PrototypeButterworth, KindBandPass, 6, 48000, 1000 / 1.414213562373L, 1000 * 1.414213562373L},
        {PrototypeChebyshev, KindLowPass, 5, 44100, 0, 3000, 0.5},
        {PrototypeButterworth, KindHighPass, 4, 96000, 200, 48000},
    };
    for (const Settings& s : cases) {
        const auto f = Designed(s);
        const auto x = ZeroedNoise(3000, s.order);
        const auto expected = DirectForm(*f, x);
        std::vector<Extended> y(x.size(), 0);
        f->FilterFromRest(x.data(), y.data(), s.order + 1, int(x.size()) - 1);
        Extended scale = 0;
        for (Extended v : expected) scale = std::max(scale, std::fabs(v));
        for (size_t n = 0; n < x.size(); ++n) {
            ASSERT_NEAR(y[n], expected[n], 1e-9 * scale) << "kind " << s.kind << " n " << n;
        }
    }
}

// The 25 Hz third octave at 96 kHz: multiplied out, its recursion has a pole
// outside the unit circle even in extended precision. The sections' impulse
// response rings down (slowly: the band is 5.8 Hz wide) instead of growing.
TEST(IIRFilter, NarrowLowBandStaysStable) {
    const auto f = Designed({PrototypeButterworth, KindBandPass, 6, 96000, 25 / 1.122018454302L, 25 * 1.122018454302L});
    std::vector<Extended> x(262144, 0), y(262144, 0);
    x[7] = 1;
    f->FilterFromRest(x.data(), y.data(), 7, int(x.size()) - 1);
    Extended peak = 0, tail = 0;
    for (size_t n = 0; n < y.size(); ++n) {
        Extended& slot = n < 200000 ? peak : tail;
        slot = std::max(slot, std::fabs(y[n]));
    }
    EXPECT_GT(peak, 1e-5);
    EXPECT_LT(tail, 1e-6 * peak);
    const auto direct = DirectForm(*f, x);
    EXPECT_GT(std::fabs(direct.back()), 1e3 * peak);  // what the multiplied-out recursion would give
}

TEST(IIRFilter, PowerOrZeroAndMaxOf) {
    EXPECT_NEAR(PowerOrZero(10, 2), 100, 1e-15);
    EXPECT_NEAR(PowerOrZero(2, -0.5L), 1 / std::sqrt(2.0L), 1e-18);
    EXPECT_EQ(PowerOrZero(0, 2), 0);
    EXPECT_EQ(PowerOrZero(-4, 0.5L), 0);
    EXPECT_EQ(MaxOf(1, 2), 2);
    EXPECT_EQ(MaxOf(3, -2), 3);
}

}  // namespace
}  // namespace velquor
