// Thiele/Small parameters of the jig's drivers by added mass and by closed
// box, the resonance shift choosing the method, and the readiness rule.

#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "plugins/impedance/ThieleSmall.h"
#include "tests/plugins/impedance/JigChannels.h"

namespace velquor::test {
namespace {

using namespace ombrix;

constexpr double RhoC2 = 142000;

struct Driver {
    const char* name;
    double re, le, fs, qms, qes, mms, sd;
};

ImpedanceJig JigOf(const Driver& d) {
    ImpedanceJig j;
    j.Re = d.re, j.LeMilliHenry = d.le, j.Fs = d.fs, j.Qms = d.qms, j.Qes = d.qes, j.MmsGrams = d.mms, j.SdCm2 = d.sd;
    return j;
}

double JigVasLitres(const Driver& d) {
    const double cms = 1 / (std::pow(2 * M_PI * d.fs, 2) * d.mms / 1000);
    return RhoC2 * std::pow(d.sd * 1e-4, 2) * cms * 1000;
}

class ThieleSmallTest : public ::testing::Test {
protected:
    // The curve of the jig as the analysis gives it at 65,536 points.
    const Curve& Measure(const ImpedanceJig& jig) {
        FillJigChannels(TestBanks(), jig);
        analysis.TakeNewData(JigPoints);
        analysis.ImpedanceComputed = false;
        analysis.ComputeImpedance({4, AnalysisWindow::RightBlackmanHarris, 1000, 0, 0}, calibration);
        return analysis.ImpedanceCurve;
    }
    ImpedanceAnalysis analysis{TestBanks()};
    ProbeCalibration calibration;
    TSEnvironment env{JigRate, 65536, 20, JigPoints, 343};
};

TEST_F(ThieleSmallTest, BothMethodsFindTheJigDriversWithinTwoPerCent) {
    const Driver drivers[] = {{"A", 6, 0.5, 55, 3, 0.4, 20, 200},
                              {"B", 3.4, 0.2, 60, 2.5, 0.6, 6, 55},
                              {"C", 5.6, 0.4, 80, 5, 0.45, 12, 130}};
    for (const Driver& d : drivers) {
        const double vas = JigVasLitres(d);
        for (int method = 0; method < 2; ++method) {
            SCOPED_TRACE(std::string(d.name) + (method == 0 ? " added mass" : " closed box"));
            ThieleSmallState ts;
            ts.Inputs.Re = d.re, ts.Inputs.Sd = d.sd, ts.Inputs.Method = method;
            ImpedanceJig jig = JigOf(d);
            StoreCurve(ts, 1, Measure(jig), 65536, "");
            if (method == 0) ts.Inputs.Ma = jig.AddedMassGrams = d.mms;
            else ts.Inputs.Vt = jig.BoxVolumeLitres = 0.7 * vas;
            StoreCurve(ts, 2, Measure(jig), 65536, "");
            EXPECT_EQ(ComputeReadiness(ts), 1);
            ASSERT_EQ(ComputeThieleSmall(ts, env), TSOutcome::Computed);
            const TSResults& r = ts.Results;
            const double qts = d.qms * d.qes / (d.qms + d.qes);
            EXPECT_NEAR(r.Fs / d.fs, 1, 0.02);
            EXPECT_NEAR(r.Qms / d.qms, 1, 0.02);
            EXPECT_NEAR(r.Qes / d.qes, 1, 0.02);
            EXPECT_NEAR(r.Qts / qts, 1, 0.02);
            EXPECT_NEAR(r.Vas / vas, 1, 0.02);
            // Le is the reactance at 1 kHz, where the motional branch still pulls it down.
            const double df = 48000.0 / 65536, kHz = std::round(1000 / df) * df;
            const double reactanceLe = std::fabs(JigLoadImpedance(JigOf(d), kHz).imag()) / (2 * M_PI);
            EXPECT_NEAR(r.Le / reactanceLe, 1, 0.01);
            EXPECT_TRUE(ts.FullComputationDone);
        }
    }
}

// Resonances at exactly 40 and 30 Hz: bins of 10 Hz.
Curve PeakCurve(int peakBin) {
    Curve c(CurveElements, ComplexValue{6, 0});
    for (int k = 1; k < 400; ++k) c[k].Re = 6 + 30 / (1 + std::pow((k - peakBin) * 2.0, 2));
    return c;
}

TEST_F(ThieleSmallTest, AddedMassOfTenGramsMovingFortyToThirtyHertzGivesTwelvePointEightGrams) {
    for (double sd : {50.0, 300.0}) {
        ThieleSmallState ts;
        ts.Inputs.Re = 6, ts.Inputs.Sd = sd, ts.Inputs.Ma = 10;
        StoreCurve(ts, 1, PeakCurve(4), 4096, "");
        StoreCurve(ts, 2, PeakCurve(3), 4096, "");
        const TSEnvironment tenHertz{40960, 4096, 20, 4096, 343};
        ASSERT_EQ(ComputeThieleSmall(ts, tenHertz), TSOutcome::Computed);
        EXPECT_NEAR(ts.Results.Mms, 12.857, 0.001) << sd;
    }
}

TEST_F(ThieleSmallTest, TheResonanceShiftChoosesTheMethodAndTheInputsDecideReadiness) {
    ThieleSmallState ts;
    StoreCurve(ts, 1, PeakCurve(4), 4096, "");
    EXPECT_EQ(MethodFromResonances(ts, 40960, 20), -1);
    EXPECT_EQ(ComputeReadiness(ts), -1);
    StoreCurve(ts, 2, PeakCurve(3), 4096, "");
    EXPECT_EQ(MethodFromResonances(ts, 40960, 20), 0);  // a mass lowers the resonance
    StoreCurve(ts, 2, PeakCurve(6), 4096, "");
    EXPECT_EQ(MethodFromResonances(ts, 40960, 20), 1);  // a box raises it

    ts.Inputs.Method = 0;
    EXPECT_EQ(ComputeReadiness(ts), 0);
    ts.Inputs.Re = 6, ts.Inputs.Sd = 100;
    EXPECT_EQ(ComputeReadiness(ts), 0);
    ts.Inputs.Vt = 20;  // the other method's input does not count
    EXPECT_EQ(ComputeReadiness(ts), 0);
    ts.Inputs.Ma = 5;
    EXPECT_EQ(ComputeReadiness(ts), 1);
    StoreCurve(ts, 2, PeakCurve(3), 8192, "");
    EXPECT_EQ(ComputeReadiness(ts), -1);  // curves of two sizes are not compared
    EXPECT_EQ(ComputeThieleSmall(ts, env), TSOutcome::CurvesMissing);
}

// A textbook driver sampled on bins of df Hz: Z = Re + j w Le + Bl^2 / (Rms + j w M + K / (j w)).
Curve TextbookCurve(double re, double fs, double qms, double qes, double mms, double addedMass, double df,
                    double leHenry = 0) {
    const double ws = 2 * M_PI * fs, k = ws * ws * mms, rms = ws * mms / qms, bl2 = ws * mms * re / qes;
    Curve c(CurveElements, ComplexValue{re, 0});
    for (int i = 1; i < CurveElements; ++i) {
        const double w = 2 * M_PI * i * df;
        const std::complex<double> z =
            std::complex<double>(re, w * leHenry) + bl2 / std::complex<double>(rms, w * (mms + addedMass) - k / w);
        c[i] = {z.real(), z.imag()};
    }
    return c;
}

TEST_F(ThieleSmallTest, DerivedValuesFollowTheTextbookAndVanishWithTheirQs) {
    // Resonances on bins 880 and 700 (55 and 43.75 Hz), so only the crossings are quantised.
    const double df = 1.0 / 16, fs = 880 * df, re = 6, qms = 3, qes = 0.4, mms = 0.02, sd = 200e-4;
    const double ma = mms * (std::pow(880.0 / 700, 2) - 1);
    ThieleSmallState ts;
    ts.Inputs.Re = re, ts.Inputs.Sd = sd * 1e4, ts.Inputs.Ma = ma * 1000;
    StoreCurve(ts, 1, TextbookCurve(re, fs, qms, qes, mms, 0, df), 65536, "");
    StoreCurve(ts, 2, TextbookCurve(re, fs, qms, qes, mms, ma, df), 65536, "");
    const double c = 330.3 * std::sqrt(1 + 20 / 273.15), rhoC = 1.2041 * 343.2;
    const TSEnvironment fine{4096, 65536, 20, 65535, c};
    ASSERT_EQ(ComputeThieleSmall(ts, fine), TSOutcome::Computed);
    const TSResults& r = ts.Results;
    const double ws = 2 * M_PI * fs, cms = 1 / (ws * ws * mms), vas = RhoC2 * sd * sd * cms;
    const double eta = 4 * M_PI * M_PI * std::pow(fs, 3) * vas / (std::pow(c, 3) * qes);
    EXPECT_NEAR(r.Mms / (mms * 1000), 1, 1e-9);
    EXPECT_NEAR(r.Cms / (cms * 1000), 1, 1e-9);
    EXPECT_NEAR(r.Vas / (vas * 1000), 1, 1e-9);
    EXPECT_NEAR(r.Rms / (ws * mms / qms), 1, 0.003);
    EXPECT_NEAR(r.BL / std::sqrt(ws * mms * re / qes), 1, 0.003);
    EXPECT_NEAR(r.Eta0 / (100 * eta), 1, 0.003);
    // Half-space radiation of 1 W at 1 m, and 2.83 V into Re.
    EXPECT_NEAR(r.RefSensitivity, 10 * std::log10(rhoC * eta / (2 * M_PI * 4e-10)), 0.1);
    EXPECT_NEAR(r.Sensitivity - r.RefSensitivity, 10 * std::log10(2.83 * 2.83 / re), 0.01);

    // An Re above the peak has no crossings: no Q, and nothing derived from one stays behind.
    ts.Inputs.Re = 100;
    ASSERT_EQ(ComputeThieleSmall(ts, fine), TSOutcome::Computed);
    EXPECT_FALSE(IsSet(r.Qms));
    EXPECT_FALSE(IsSet(r.Qes));
    for (Extended v : {r.Rms, r.BL, r.Eta0, r.RefSensitivity, r.Sensitivity}) EXPECT_FALSE(IsSet(v)) << v;
    EXPECT_NEAR(r.Mms / (mms * 1000), 1, 1e-9);  // the masses need no Q
}

// A low-Q driver, or one with a large Le, rises above its resonance peak
// before the top of the search band: the peak is still the resonance.
TEST_F(ThieleSmallTest, ACoilRisingAboveThePeakAtTheTopOfTheBandLeavesTheResonanceWhereItIs) {
    struct Case { double re, le, fs, qms, qes, mms, sd; };
    const double df = 48000.0 / 65536;
    for (const Case& d : {Case{6, 0.5e-3, 43.7, 3, 3, 0.015, 130}, Case{6, 1.5e-3, 40, 4, 0.7, 0.04, 500}}) {
        const double qts = d.qms * d.qes / (d.qms + d.qes), ma = d.mms / 2;
        ThieleSmallState ts;
        ts.Inputs.Re = d.re, ts.Inputs.Sd = d.sd, ts.Inputs.Ma = ma * 1000;
        StoreCurve(ts, 1, TextbookCurve(d.re, d.fs, d.qms, d.qes, d.mms, 0, df, d.le), 65536, "");
        StoreCurve(ts, 2, TextbookCurve(d.re, d.fs, d.qms, d.qes, d.mms, ma, df, d.le), 65536, "");
        const Extended zTop = BinMagnitude(ts.Curve1.Data[static_cast<int>(std::round(5000 / df))]);
        ASSERT_GT(zTop, d.re * (1 + d.qms / d.qes)) << "the coil must rise above the peak for this case";

        const Resonance r = FindResonance(ts.Curve1.Data, MakeSearchRange(48000, 65536, 20, 5000), d.re);
        EXPECT_NEAR(r.Fs, d.fs, df) << d.fs;
        EXPECT_NEAR(r.Qts / qts, 1, 0.03) << d.fs;
        ASSERT_EQ(ComputeThieleSmall(ts, {48000, 65536, 20, 65535, 343}), TSOutcome::Computed) << d.fs;
        EXPECT_NEAR(ts.Results.Fs, d.fs, df);
        EXPECT_NEAR(ts.Results.Fs2, d.fs / std::sqrt(1.5), df);
        EXPECT_NEAR(ts.Results.Qts / qts, 1, 0.03);
        EXPECT_NEAR(ts.Results.Mms / (d.mms * 1000), 1, 0.05);
    }
}

// A subwoofer whose lower crossing (15.6 Hz) lies below the minimum
// computation frequency: the band's first bin is no crossing, so no Q is
// given until the band reaches down to it.
TEST_F(ThieleSmallTest, ACrossingBelowTheBandGivesNoQ) {
    const double df = 48000.0 / 65536, fs = 21.3, qms = 8, qes = 0.35, re = 6;
    const Curve curve = TextbookCurve(re, fs, qms, qes, 0.06, 0, df, 0.5e-3);
    const double r0 = 1 + qms / qes, f2MinusF1 = fs * std::sqrt(r0) / qms;
    ASSERT_LT((std::sqrt(f2MinusF1 * f2MinusF1 + 4 * fs * fs) - f2MinusF1) / 2, 20);  // f1
    TSInputs in;
    in.Re = re;
    TSResults r;
    ComputeQs(curve, MakeSearchRange(48000, 65536, 20, 5000), in, r);
    EXPECT_NEAR(r.Fs, fs, df);
    EXPECT_FALSE(IsSet(r.Qms));
    EXPECT_FALSE(IsSet(r.Qts));
    EXPECT_EQ(FindResonance(curve, MakeSearchRange(48000, 65536, 20, 5000), re).Qts, -1);
    ComputeQs(curve, MakeSearchRange(48000, 65536, 10, 5000), in, r);
    EXPECT_NEAR(r.Qms / qms, 1, 0.02);
    EXPECT_NEAR(r.Qts / (qms * qes / (qms + qes)), 1, 0.02);
}

TEST_F(ThieleSmallTest, RefusalsLeaveResultsUnset) {
    ThieleSmallState ts;
    ts.Inputs.Re = 6, ts.Inputs.Sd = 100, ts.Inputs.Ma = 5;
    StoreCurve(ts, 1, PeakCurve(4), 4096, "");
    StoreCurve(ts, 2, PeakCurve(4), 4096, "");
    const TSEnvironment tenHertz{40960, 4096, 20, 4096, 343};
    EXPECT_EQ(ComputeThieleSmall(ts, tenHertz), TSOutcome::SameResonance);
    StoreCurve(ts, 2, PeakCurve(3), 4096, "");
    EXPECT_EQ(ComputeThieleSmall(ts, {40960, 4096, 20, 0, 343}), TSOutcome::NoData);
    ts.Inputs.Ma = 0;
    EXPECT_EQ(ComputeThieleSmall(ts, tenHertz), TSOutcome::InputMissing);
    EXPECT_FALSE(ts.FullComputationDone);

    // A curve that never falls back below the crossing level: no Q value from a missing crossing.
    Curve rising(CurveElements, ComplexValue{6, 0});
    for (int k = 5; k < CurveElements; ++k) rising[k].Re = 40;
    TSResults r;
    TSInputs in;
    in.Re = 6;
    ComputeQs(rising, MakeSearchRange(40960, 4096, 20, 5000), in, r);
    EXPECT_FALSE(IsSet(r.Qms));
    EXPECT_FALSE(IsSet(r.Qts));
}

TEST_F(ThieleSmallTest, ReIsReadAtTwoHertzAndSdZeroBecomesATenThousandth) {
    const ImpedanceJig jig;
    const Extended re = ReadReAt(Measure(jig), 2, JigRate, 65536);
    EXPECT_NEAR(re / jig.Re, 1, 0.02);
    EXPECT_EQ(re, std::round(re * 100) / 100);
    EXPECT_EQ(UsableSd(0), 0.0001L);
    EXPECT_EQ(UsableSd(NotSet), 0.0001L);
    EXPECT_NEAR(DiameterOfSd(UsableSd(0)), 0.0113, 1e-4);  // shown as 0.01 cm
    EXPECT_NEAR(SdOfDiameter(DiameterOfSd(200)), 200, 1e-12);
}

}  // namespace
}  // namespace velquor::test
