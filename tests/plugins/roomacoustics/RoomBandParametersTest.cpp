// Band parameters on synthetic decays against the ISO 3382-1 definitions, and
// the cases where a result has no value.

#include "plugins/roomacoustics/RoomBandParameters.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "tests/plugins/roomacoustics/RoomSignals.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

using test::AddDecay;
using test::AddNoise;
using test::Bank;
using test::EnergyDecay;
using test::SamplesFor;

RoomWorkspace& Work() {
    static auto work = std::make_unique<RoomWorkspace>();
    return *work;
}

AcousticParams Evaluate(const std::vector<Extended>& bank, int N, int rate, BandRequest request = {},
                        NoiseSettings noise = {}) {
    return ComputeBandParams(Work(), {bank.data(), N, rate}, noise, request).Params;
}

BandRequest Unfiltered() {
    BandRequest r;
    r.FilterOn = false;
    r.BandIndex = 4;
    return r;
}

void ExpectAllMissing(const AcousticParams& p, const std::string& what) {
    for (Extended v : {p.RT20, p.R20, p.RT30, p.R30, p.RTCustom, p.RCustom, p.EDT, p.D50, p.C50, p.CCustom, p.TS,
                       p.NoiseMargin})
        EXPECT_EQ(v, -1) << what;
}

// ---- A pure exponential against the closed forms ---------------------------------

struct ExponentialCase {
    int rate;
    Extended t60;  // s
};

class PureExponential : public ::testing::TestWithParam<ExponentialCase> {};

TEST_P(PureExponential, MatchesTheClosedForms) {
    const auto [rate, t60] = GetParam();
    auto bank = Bank();
    const int start = 100, length = SamplesFor(81, t60, rate);
    AddDecay(bank, start, length, rate, t60);
    const AcousticParams p = Evaluate(bank, start + length - 1, rate, Unfiltered());

    const Extended t60ms = t60 * 1000;
    for (Extended rt : {p.RT20, p.RT30, p.RTCustom, p.EDT}) EXPECT_NEAR(rt, t60ms, 0.01 * t60ms);
    for (Extended r : {p.R20, p.R30, p.RCustom}) EXPECT_LT(r, -0.9999);

    const auto definition = [&](Extended t) { return 1 - std::exp(-EnergyDecay * t / t60); };
    const auto clarity = [](Extended d) { return 10 * std::log10(d / (1 - d)); };
    EXPECT_NEAR(p.D50, definition(0.05L), 0.01 * definition(0.05L));
    EXPECT_NEAR(p.C50, clarity(definition(0.05L)), 0.1);
    EXPECT_NEAR(p.CCustom, clarity(definition(0.08L)), 0.1);
    const Extended ts = t60 / EnergyDecay * 1000;
    EXPECT_NEAR(p.TS, ts, 0.01 * ts);
}

INSTANTIATE_TEST_SUITE_P(RoomBandParameters, PureExponential,
                         ::testing::Values(ExponentialCase{44100, 0.2L}, ExponentialCase{48000, 0.5L},
                                           ExponentialCase{48000, 1.0L}, ExponentialCase{44100, 2.0L},
                                           ExponentialCase{96000, 0.2L}, ExponentialCase{96000, 2.0L}));

// ---- A decaying cosine at the centre of every band ---------------------------------

class DecayingCosine : public ::testing::TestWithParam<int> {};

TEST_P(DecayingCosine, EveryBandBelowHalfTheRateGivesItsReverberationTime) {
    const int rate = GetParam();
    int evaluated = 0;
    for (const char* type : {"1/1", "1/3"}) {
        const BandTable& bands = BandsOf(std::string(type) == "1/1" ? BandWidth::Octave : BandWidth::ThirdOctave);
        for (int b = 0; b < bands.Count; ++b) {
            const int fc = BandCentreHz(bands, b);
            if (BandAboveNyquist(fc, bands.Factor, rate)) continue;
            const Extended bandwidth = fc * bands.Factor - fc / bands.Factor;
            for (Extended t60 : {0.3L, 0.8L, 2.0L}) {
                if (bandwidth * t60 < 25) continue;
                auto bank = Bank();
                const int start = 100;
                const int length = std::min(SamplesFor(90, t60, rate), TimeBankLast - start);
                AddDecay(bank, start, length, rate, t60, fc);
                BandRequest request;
                request.FilterType = type;
                request.BandIndex = b;
                const AcousticParams p = Evaluate(bank, start + length - 1, rate, request);
                const Extended t60ms = t60 * 1000;
                const std::string what = std::string(type) + " band " + std::to_string(fc) + " Hz, T60 " +
                                         std::to_string(double(t60)) + " s at " + std::to_string(rate);
                EXPECT_NEAR(p.RT20, t60ms, 0.01 * t60ms) << what;
                EXPECT_NEAR(p.RT30, t60ms, 0.01 * t60ms) << what;
                EXPECT_NEAR(p.EDT, t60ms, 0.01 * t60ms) << what;
                ++evaluated;
            }
        }
    }
    EXPECT_GT(evaluated, 60);
}

INSTANTIATE_TEST_SUITE_P(RoomBandParameters, DecayingCosine, ::testing::Values(44100, 48000, 96000));

// ---- Bands at the top of the range --------------------------------------------------

TEST(RoomBandParameters, BandsAboveHalfTheRateHaveNoValues) {
    struct Case {
        int rate;
        const char* type;
        int band;
        int fc;
        bool evaluated;
    };
    for (const Case& c : {Case{44100, "1/1", 8, 16000, false}, Case{44100, "1/3", 25, 20000, false},
                          Case{48000, "1/1", 8, 16000, true}, Case{48000, "1/3", 25, 20000, true}}) {
        auto bank = Bank();
        AddDecay(bank, 100, 20000, c.rate, 0.3L, c.fc);
        BandRequest request;
        request.FilterType = c.type;
        request.BandIndex = c.band;
        const AcousticParams p = Evaluate(bank, 20099, c.rate, request);
        const std::string what = std::string(c.type) + " " + std::to_string(c.fc) + " at " + std::to_string(c.rate);
        if (c.evaluated)
            EXPECT_NEAR(p.RT30, 300, 3) << what;
        else
            ExpectAllMissing(p, what);
    }
}

// ---- Ranges that cannot be fitted ----------------------------------------------------

TEST(RoomBandParameters, ADecayThatNeverFalls25DBHasNoReverberationTimes) {
    // A level tail: its backward integral falls only 10 log10(200) = 23 dB by the end.
    auto bank = Bank();
    for (int i = 20; i <= 219; ++i) bank[i] = i % 2 ? 0.5L : -0.5L;
    bank[20] = 1;
    NoiseSettings noise;
    noise.SchrNoiseComp = false;
    const AcousticParams p = Evaluate(bank, 219, 1000, Unfiltered(), noise);
    EXPECT_EQ(p.RT20, -1);
    EXPECT_EQ(p.R20, 0);
    for (Extended v : {p.RT30, p.R30, p.RTCustom, p.RCustom, p.EDT}) EXPECT_EQ(v, -1);
    EXPECT_GT(p.D50, 0);
    EXPECT_LT(p.D50, 1);
    EXPECT_NE(p.C50, -1);
    EXPECT_NE(p.CCustom, -1);
    EXPECT_GT(p.TS, 0);
}

// A custom range the fit cannot use stops the custom fit and EDT: its end above
// its start, or a start level the decay never reaches (no start index at all).
TEST(RoomBandParameters, AnUnusableCustomRangeStopsTheCustomFitAndEDT) {
    constexpr int rate = 48000;
    const int length = SamplesFor(70, 0.5L, rate);
    auto bank = Bank();
    AddDecay(bank, 100, length, rate, 0.5L);
    bank[100 + length - 2] = 0.1L;  // a last reflection: the curve ends near -52 dB
    NoiseSettings plain;
    plain.SchrNoiseComp = false;
    for (const auto& [from, to] : {std::pair{-25, -10}, std::pair{-60, -10}}) {
        BandRequest request = Unfiltered();
        request.RTCustFrom = from;
        request.RTCustTo = to;
        const AcousticParams p = Evaluate(bank, 100 + length - 1, rate, request, plain);
        EXPECT_NEAR(p.RT20, 500, 5) << from;
        EXPECT_NEAR(p.RT30, 500, 10) << from;
        EXPECT_EQ(p.RTCustom, -1) << from;
        EXPECT_EQ(p.RCustom, 0) << from;
        EXPECT_EQ(p.EDT, -1) << from;
    }
}

// ---- Onset and the shortest data ------------------------------------------------------

// The centre time is measured from the onset: moving the onset earlier by k
// samples adds k samples to it.
TEST(RoomBandParameters, OnsetIsTheFirstSampleAboveAHundredthOfThePeak) {
    constexpr int rate = 48000, peakAt = 500;
    struct Case {
        Extended preEcho;  // at sample 300, relative to the peak
        int onset;
    };
    auto clean = Bank();
    AddDecay(clean, peakAt, 24000, rate, 0.3L);
    const Extended tsFromPeak = Evaluate(clean, 24499, rate, Unfiltered()).TS;
    EXPECT_NEAR(tsFromPeak, 300 / EnergyDecay, 0.2);  // all samples before the peak are zero
    for (const Case& c : {Case{0.01L, peakAt}, Case{0.0101L, 300}, Case{-0.02L, 300}}) {
        auto bank = clean;
        bank[300] = c.preEcho;
        const Extended shift = (peakAt - c.onset) * 1000.0L / rate;
        EXPECT_NEAR(Evaluate(bank, 24499, rate, Unfiltered()).TS, tsFromPeak + shift, 0.01) << double(c.preEcho);
    }
}

TEST(RoomBandParameters, DataEndingFewerThanTenSamplesAfterTheOnsetHaveNoValues) {
    for (int peakAt : {4088, 4087}) {
        auto bank = Bank();
        for (int i = peakAt; i <= 4096; ++i) bank[i] = std::pow(0.5L, i - peakAt);
        const AcousticParams p = Evaluate(bank, 4096, 48000, Unfiltered());
        if (peakAt == 4088) {
            ExpectAllMissing(p, "9 samples");
        } else {
            EXPECT_GT(p.D50, 0.99);  // 10 samples: the energy ratios are computed
            EXPECT_NE(p.TS, -1);
        }
    }
}

TEST(RoomBandParameters, ZeroDataHaveNoValues) {
    const auto bank = Bank();
    ExpectAllMissing(Evaluate(bank, 8192, 48000, Unfiltered()), "unfiltered");
    ExpectAllMissing(Evaluate(bank, 8192, 48000), "filtered");
    ExpectAllMissing(Evaluate(bank, 8192, 0, Unfiltered()), "no sample rate");
}

TEST(RoomBandParameters, EnergiesBeyondTheExtendedRangeGiveNoValueInsteadOfNaN) {
    // Samples whose squares overflow even an extended: every value is a number or missing.
    for (Extended scale : {1e3000L, 1e2470L}) {
        auto bank = Bank();
        for (int i = 100; i <= 8192; ++i) bank[i] = scale * std::pow(0.999L, i - 100);
        for (const BandRequest& request : {Unfiltered(), BandRequest{}}) {
            const AcousticParams p = Evaluate(bank, 8192, 48000, request);
            for (Extended v : {p.RT20, p.R20, p.RT30, p.R30, p.RTCustom, p.RCustom, p.EDT, p.D50, p.C50, p.CCustom,
                               p.TS, p.NoiseMargin})
                EXPECT_TRUE(std::isfinite(v)) << double(std::log10(scale)) << " " << request.FilterOn;
        }
    }
}

class RoomBandParametersMessages : public test::IsolatedEnvironment {};

TEST_F(RoomBandParametersMessages, UnknownFilterTypeIsReportedAndComputesNothing) {
    auto bank = Bank();
    AddDecay(bank, 100, 20000, 48000, 0.3L);
    BandRequest request;
    request.FilterType = "1/2";
    ExpectAllMissing(Evaluate(bank, 20099, 48000, request), "1/2");
    const auto shown = testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Unknown filter type. Internal error #1");
    EXPECT_EQ(shown[0].type, MsgType::Information);
}

// ---- Noise compensation ------------------------------------------------------------------

// An exponential decay over a noise floor 50 dB down: compensation brings RT30
// back towards the decay's own time; without a positive margin it is off.
TEST(RoomBandParameters, NoiseCompensationOnlyWithAPositiveMargin) {
    constexpr int rate = 48000, N = 47999;
    auto bank = Bank();
    AddDecay(bank, 1000, N - 1000, rate, 0.5L);
    AddNoise(bank, 1, N, 0.003L * std::sqrt(3.0L));
    NoiseSettings endWindow;  // the last 5 %: margin 0.05 s - 5 ms
    NoiseSettings off = endWindow;
    off.SchrNoiseComp = false;
    NoiseSettings shortStart;  // samples 2..990 at the start: 0.021 s - 0.156 s for the 63 Hz centre
    shortStart.NoiseWindowMode = NoiseWindowBeginning;
    BandRequest lowCentre = Unfiltered();
    lowCentre.BandIndex = 0;

    const AcousticParams compensated = Evaluate(bank, N, rate, Unfiltered(), endWindow);
    const AcousticParams plain = Evaluate(bank, N, rate, Unfiltered(), off);
    EXPECT_GE(compensated.NoiseMargin, 0);
    EXPECT_LT(std::fabs(compensated.RT30 - 500), std::fabs(plain.RT30 - 500) / 4);
    EXPECT_NEAR(compensated.RT30, 500, 10);

    const AcousticParams negativeMargin = Evaluate(bank, N, rate, lowCentre, shortStart);
    EXPECT_LT(negativeMargin.NoiseMargin, 0);
    EXPECT_NEAR(negativeMargin.NoiseMargin, 989.0L / rate - 5 / (63 * 1.414213562373L * 0.707L), 1e-12);
    EXPECT_EQ(negativeMargin.RT30, Evaluate(bank, N, rate, lowCentre, off).RT30);
}

TEST(RoomBandParameters, NoiseWindowReadOut) {
    auto bank = Bank();
    AddDecay(bank, 1000, 19000, 48000, 0.3L);
    NoiseSettings end;
    end.EndNoise = 10;
    NoiseSettings start;
    start.NoiseWindowMode = NoiseWindowBeginning;
    EXPECT_EQ(ComputeBandParams(Work(), {bank.data(), 19999, 48000}, end, Unfiltered()).NoiseLabel,
              "Last 2000 Points");
    EXPECT_EQ(ComputeBandParams(Work(), {bank.data(), 19999, 48000}, start, Unfiltered()).NoiseLabel,
              "Points 0-989");
}

// ---- The cursor regression line --------------------------------------------------------

TEST(SchroederFitLine, LineTimesAndPixels) {
    // 60 dB per second at 1000 Hz; the window shows 0..1000 ms on 500 pixels and 100 dB on 100 rows.
    std::vector<Extended> curve(1001);
    for (int i = 0; i <= 1000; ++i) curve[i] = -0.06L * i;
    PlotGeometry plot;
    plot.MinTimeMs = 0;
    plot.MaxTimeMs = 1000;
    plot.PlotLeft = 40;
    plot.PlotRight = 540;
    plot.PlotTop = 20;
    plot.PlotBottom = 121;
    const FitLine line = SchroederFitLine(Work(), curve.data(), 1000, 1000, 100, 600, plot);
    EXPECT_NEAR(line.T60, 1000, 1e-9);
    EXPECT_NEAR(line.Slope, -0.06L, 1e-15);
    EXPECT_NEAR(line.R, -1, 1e-12);
    EXPECT_NEAR(line.T1, 100, 1e-12);
    EXPECT_NEAR(line.L1, -6, 1e-12);
    EXPECT_NEAR(line.T2, 600, 1e-12);
    EXPECT_NEAR(line.L2, -36, 1e-12);
    EXPECT_EQ(line.X1, 90);
    EXPECT_EQ(line.X2, 340);
    EXPECT_EQ(line.Y1, 6);
    EXPECT_EQ(line.Y2, 36);

    // The whole window beyond the data: one sample wide, so the line has no pixels.
    plot.MinTimeMs = 2000;
    plot.MaxTimeMs = 3000;
    const FitLine beyond = SchroederFitLine(Work(), curve.data(), 1000, 1000, 100, 600, plot);
    EXPECT_NEAR(beyond.T60, 1000, 1e-9);
    EXPECT_EQ(beyond.X1, -1);
    EXPECT_EQ(beyond.Y2, -1);

    // Fewer than ten points.
    const FitLine tooShort = SchroederFitLine(Work(), curve.data(), 1000, 1000, 100, 108, plot);
    EXPECT_EQ(tooShort.T60, -1);
    EXPECT_EQ(tooShort.R, 0);
    EXPECT_EQ(tooShort.Intercept, -1);
    EXPECT_EQ(tooShort.Slope, -1);
    EXPECT_EQ(tooShort.X1, 0);
    EXPECT_EQ(tooShort.Y2, 0);
    EXPECT_EQ(tooShort.L2, 0);
}

}  // namespace
}  // namespace velquor
