// The designs against scipy.signal's butter and cheby1 of the same order, edges
// and ripple (band-passes of prototype order N / 2): low-, high- and
// band-passes of orders 1..16, both band banks and very narrow bands at three
// sample rates, and filter runs against sosfilt.

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

#include <gtest/gtest.h>

#include "ScipyReference.h"
#include "plugins/common/IIRFilter.h"

namespace velquor {
namespace {

using test::ReferenceDesign;
using test::ScipyReference;
using Complex = std::complex<Extended>;

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
// Poles and coefficients: both sides are exact formulas of one design, apart
// from rounding (scipy's in double).
constexpr Extended PoleTolerance = 1e-9L;
// Coefficients relative to the largest of their polynomial: a narrow band of
// order 16 has denominator terms near 1e8 and a numerator near 1e-40.
constexpr Extended CoefficientTolerance = 1e-9L;
constexpr Extended MagnitudeToleranceDB = 1e-6L;
constexpr Extended MagnitudeCheckedAboveDB = -120;

std::unique_ptr<IIRFilter> Design(const ReferenceDesign& d) {
    auto f = std::make_unique<IIRFilter>();
    f->FilterPrototype = d.prototype;
    f->FilterKind = d.kind;
    f->FilterOrder = d.order;
    f->ResponsePoints = 256;
    f->SetRipple(d.ripple);
    f->SetLowCut(d.low);
    f->SetHighCut(d.high);
    f->SetSampleRate(d.fs);
    f->DesignFilter();
    f->FilterResponse();
    return f;
}

// Largest distance from each reference pole to a distinct designed pole (nearest first).
Extended PoleDeviation(const IIRFilter& f, const ReferenceDesign& d) {
    std::vector<Complex> ours;
    for (int k = 1; k <= f.PoleCount(); ++k) ours.emplace_back(f.PoleRe()[k], f.PoleIm()[k]);
    Extended worst = 0;
    for (size_t i = 0; i + 1 < d.poles.size(); i += 2) {
        const Complex ref(d.poles[i], d.poles[i + 1]);
        auto nearest = std::min_element(ours.begin(), ours.end(),
                                        [&](Complex a, Complex b) { return std::abs(a - ref) < std::abs(b - ref); });
        if (nearest == ours.end()) return INFINITY;
        worst = std::max(worst, std::abs(*nearest - ref));
        ours.erase(nearest);
    }
    return worst;
}

// Largest coefficient difference relative to the largest reference coefficient.
Extended CoefficientDeviation(const IIRFilter::Table& ours, const std::vector<Extended>& ref, int order) {
    Extended scale = 0, worst = 0;
    for (Extended c : ref) scale = std::max(scale, std::fabs(c));
    for (int j = 0; j <= order; ++j) {
        const Extended r = j < int(ref.size()) ? ref[j] : 0;  // an odd band-pass order ends in a 0
        worst = std::max(worst, std::fabs(ours[j] - r) / scale);
    }
    return worst;
}

Extended MagnitudeDeviation(const IIRFilter& f, const ReferenceDesign& d) {
    Extended worst = 0;
    for (size_t i = 0; i + 1 < d.magnitude.size(); i += 2) {
        if (d.magnitude[i + 1] <= MagnitudeCheckedAboveDB) continue;
        const Extended w = 2 * Pi * d.magnitude[i] / d.fs;
        worst = std::max(worst, std::fabs(f.ResponseDBAt(w) - d.magnitude[i + 1]));
    }
    return worst;
}

TEST(IIRFilterScipy, ReferenceTableIsAvailable) {
    const auto& table = ScipyReference();
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_GT(table.designs.size(), 1000u);
}

TEST(IIRFilterScipy, PolesCoefficientsAndMagnitudeMatch) {
    const auto& table = ScipyReference();
    ASSERT_TRUE(table.error.empty()) << table.error;
    Extended worstPole = 0, worstA = 0, worstB = 0, worstDb = 0;
    int failures = 0;
    for (const ReferenceDesign& d : table.designs) {
        const auto f = Design(d);
        const Extended pole = PoleDeviation(*f, d);
        const Extended a = CoefficientDeviation(f->CoefA(), d.numerator, d.order);
        const Extended b = CoefficientDeviation(f->CoefB(), d.denominator, d.order);
        const Extended db = MagnitudeDeviation(*f, d);
        worstPole = std::max(worstPole, pole);
        worstA = std::max(worstA, a);
        worstB = std::max(worstB, b);
        worstDb = std::max(worstDb, db);
        const bool ok = int(d.poles.size()) == 2 * f->PoleCount() && pole <= PoleTolerance &&
                        a <= CoefficientTolerance && b <= CoefficientTolerance && db <= MagnitudeToleranceDB;
        if (!ok && ++failures <= 20) {
            ADD_FAILURE() << d.Describe() << ": poles " << f->PoleCount() << " vs " << d.poles.size() / 2
                          << ", pole error " << double(pole) << ", a error " << double(a) << ", b error "
                          << double(b) << ", magnitude error " << double(db) << " dB";
        }
    }
    EXPECT_EQ(failures, 0);
    std::printf("worst: pole %.3Le, a %.3Le, b %.3Le, magnitude %.3Le dB over %zu designs\n", worstPole, worstA,
                worstB, worstDb, table.designs.size());
}

TEST(IIRFilterScipy, SectionFilterMatchesSosfiltFromRest) {
    const auto& table = ScipyReference();
    ASSERT_TRUE(table.error.empty()) << table.error;
    int runs = 0;
    for (const ReferenceDesign& d : table.designs) {
        if (d.first < 0) continue;
        ++runs;
        const auto f = Design(d);
        ASSERT_EQ(d.x.size(), d.y.size());
        std::vector<Extended> y(d.x.size(), 12345.0L);  // untouched before `first`
        f->FilterFromRest(d.x.data(), y.data(), d.first, int(d.x.size()) - 1);
        Extended scale = 0, worst = 0;
        for (Extended v : d.y) scale = std::max(scale, std::fabs(v));
        for (size_t n = d.first; n < y.size(); ++n) worst = std::max(worst, std::fabs(y[n] - d.y[n]));
        EXPECT_LE(worst / scale, 1e-9L) << d.Describe();
        std::printf("%s: worst deviation from sosfilt %.3Le of the output's peak\n", d.name.c_str(), worst / scale);
        EXPECT_EQ(y[d.first - 1], 12345.0L) << d.Describe();
    }
    EXPECT_EQ(runs, 5);
}

}  // namespace
}  // namespace velquor
