// The impedance of the probe channels: data length, alignment, the ratio in
// ohms with and without a calibration, configuration 2 and smoothing.

#include <cmath>

#include <gtest/gtest.h>

#include "tests/plugins/impedance/JigChannels.h"

namespace velquor::test {
namespace {

using namespace ombrix;

class ImpedanceComputationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& bank : banks) std::fill(bank.begin(), bank.end(), 0.0L);
    }
    TimeBanks& banks = TestBanks();
    ImpedanceAnalysis analysis{banks};
    ProbeCalibration calibration;
};

TEST_F(ImpedanceComputationTest, DataLengthIsTheLastNonZeroSampleWithinFourK) {
    struct Case { int n, lastNonZero, expected; };
    const Case cases[] = {
        {16383, 16383, 16383},  // ends in data
        {16383, 9000, 9000},    // ends in zeros
        {16383, 1000, 4096},    // short data gets 4096
        {2047, 2047, 2047},     // but never more than the host sent (MLS order 11)
        {16383, 0, 16383},      // only sample 0 (never scanned): all of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastNonZero);
        SetUp();
        banks[0][c.lastNonZero] = 0.5;
        analysis.TakeNewData(c.n);
        EXPECT_EQ(analysis.DataLength, c.expected);
    }
}

TEST_F(ImpedanceComputationTest, ChannelsRotateWithinTheirPeriodSoThatTheSecondPeakSitsAtSample100) {
    // The host's layout: element 0 unused, one period in elements 1..4095
    // (MLS order 12), DataLength 4096.
    const int p = 4095;
    for (int i = 1; i <= p; ++i) banks[0][i] = i, banks[1][i] = i % 7 * 0.01L + 0.001L;
    banks[1][250] = -3;  // the peak, negative
    analysis.DataLength = 4096;
    const ChannelPeaks peaks = analysis.FindChannelPeaks();
    EXPECT_EQ(peaks.Index1, 250);
    EXPECT_EQ(peaks.Index0, p);
    const ImpedanceAnalysis::Period period = analysis.CircularPeriod();
    EXPECT_EQ(period.First, 1);
    EXPECT_EQ(period.Last, p);
    analysis.ShiftChannels(period, 100 - peaks.Index1);
    EXPECT_EQ(banks[1][100], -3);
    EXPECT_EQ(banks[0][0], 0);  // the unused element stays out of the period
    EXPECT_EQ(banks[0][1], 151);
    EXPECT_EQ(banks[0][p - 149], 1);  // the first 150 samples wrap to the end of the period
    EXPECT_EQ(banks[0][p], 150);
    EXPECT_EQ(banks[0][p + 1], 0);
    analysis.ShiftChannels(period, 5);
    EXPECT_EQ(banks[0][1], 146);  // the end of the period wraps to element 1
    EXPECT_EQ(banks[0][6], 151);

    // A loaded response carries a sample in element 0: its period starts there.
    SetUp();
    const int last = 4999;
    for (int i = 0; i <= last; ++i) banks[0][i] = i + 1, banks[1][i] = 0.5L;
    banks[1][30] = 2;
    analysis.DataLength = last;
    const ImpedanceAnalysis::Period loaded = analysis.CircularPeriod();
    EXPECT_EQ(loaded.First, 0);
    EXPECT_EQ(loaded.Last, last);
    analysis.ShiftChannels(loaded, 100 - analysis.FindChannelPeaks().Index1);
    EXPECT_EQ(banks[1][100], 2);
    EXPECT_EQ(banks[0][0], last + 1 - 70 + 1);
    EXPECT_EQ(banks[0][69], last + 1);
    EXPECT_EQ(banks[0][last], last + 1 - 70);
}

// The host's circular response of one MLS period (65,535 samples in elements
// 1..65,535, element 0 unused), delayed by `delay` samples.
void FillHostPeriod(TimeBanks& banks, const ImpedanceJig& jig, int delay) {
    const int p = JigPoints;
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<double> h = JigBranchResponse(jig, channel, JigRate);
        auto& bank = banks[channel];
        std::fill(bank.begin(), bank.end(), 0.0L);
        for (std::size_t j = 0; j < h.size(); ++j) bank[1 + (j + delay) % p] += h[j];
    }
}

TEST_F(ImpedanceComputationTest, AResponseAcrossTheEndOfThePeriodIsAlignedWhole) {
    const ImpedanceJig driver;
    const AnalysisSettings s{4, AnalysisWindow::Rectangular, 1000, 0, 0};
    FillHostPeriod(banks, driver, 0);
    analysis.TakeNewData(JigPoints + 1);
    ASSERT_TRUE(analysis.ComputeImpedance(s, calibration));
    const auto aligned = std::make_unique<TimeBanks>(banks);
    // The R1 channel peaks at lag JigDelay: these delays put it at the last
    // element of the period, at element 1 and just after it, so that the
    // response runs across the period's end.
    for (int delay : {JigPoints - JigDelay - 1, JigPoints - JigDelay, JigPoints - JigDelay + 40}) {
        SCOPED_TRACE(delay);
        FillHostPeriod(banks, driver, delay);
        analysis.TakeNewData(JigPoints + 1);
        analysis.ImpedanceComputed = false;
        ASSERT_TRUE(analysis.ComputeImpedance(s, calibration));
        EXPECT_TRUE(banks == *aligned);  // no sample lost or added
        EXPECT_LE(WorstRelativeError(analysis.ImpedanceCurve, driver, 65536, 20, 20000), 1e-3);
    }
}

TEST_F(ImpedanceComputationTest, JigChannelsGiveTheLoadInOhmsInEveryWindow) {
    const ImpedanceJig driver;
    // The half windows bend over the resonance's 17 ms decay (1 - w is about
    // 5.7 (t / T)^2 for Blackman-Harris, 2.3 (t / T)^2 for Hamming, T = 1.37 s):
    // 0.178 % and 0.071 % at 53.5 Hz. Rectangular is exact.
    const double tolerance[] = {2e-3, 1e-3, 1e-3};
    for (int window = 0; window < 3; ++window) {
        SCOPED_TRACE(window);
        FillJigChannels(banks, driver);
        analysis.TakeNewData(JigPoints);
        analysis.ImpedanceComputed = false;
        const AnalysisSettings s{4, static_cast<AnalysisWindow>(window), 1000, 0, 0};
        ASSERT_TRUE(analysis.ComputeImpedance(s, calibration));
        EXPECT_EQ(analysis.FFTSize, 65536);
        EXPECT_LE(WorstRelativeError(analysis.ImpedanceCurve, driver, 65536, 20, 20000), tolerance[window]);
    }
}

TEST_F(ImpedanceComputationTest, CalibrationOnAResistorKeepsTheDriverInOhms) {
    // A probe whose R1 is not what the spin says: only a calibration gets it right.
    ImpedanceJig resistor = ResistorJig(8.5), driver;
    resistor.R1 = driver.R1 = 1030;
    const AnalysisSettings s{4, AnalysisWindow::RightHamming, 1000, 0, 0};
    FillJigChannels(banks, resistor);
    analysis.TakeNewData(JigPoints);
    analysis.ComputeImpedance(s, calibration);  // aligns the banks, as the window's paint does
    ASSERT_TRUE(CalibrateNow(analysis, calibration, s));
    EXPECT_TRUE(calibration.Calibrated);

    FillJigChannels(banks, driver);
    analysis.TakeNewData(JigPoints);
    analysis.ImpedanceComputed = false;
    ASSERT_TRUE(analysis.ComputeImpedance(s, calibration));
    EXPECT_LE(WorstRelativeError(analysis.ImpedanceCurve, driver, 65536, 20, 20000), 1e-3);

    calibration.Clear();
    analysis.ImpedanceComputed = false;
    analysis.ComputeImpedance(s, calibration);
    // Uncalibrated: ratio x R1, so 1000/1030 of the load.
    const double df = 48000.0 / 65536;
    const int k = static_cast<int>(1000 / df);
    EXPECT_NEAR(BinMagnitude(analysis.ImpedanceCurve[k]), std::abs(JigLoadImpedance(driver, k * df)) * 1000 / 1030,
                1e-3);
}

TEST_F(ImpedanceComputationTest, ConfigurationTwoGivesTheReciprocalAndSmoothingAveragesNeighbours) {
    FillJigChannels(banks, ImpedanceJig{});
    analysis.TakeNewData(JigPoints);
    AnalysisSettings s{0, AnalysisWindow::Rectangular, 1000, 0, 0};
    analysis.ComputeImpedance(s, calibration);
    const Curve first = analysis.ImpedanceCurve;
    s.ConfMode = 1;
    analysis.ImpedanceComputed = false;
    analysis.ComputeImpedance(s, calibration);
    for (int k : {1, 5, 40, 700, 2000}) {
        const std::complex<double> a(first[k].Re, first[k].Im), b(analysis.ImpedanceCurve[k].Re,
                                                                  analysis.ImpedanceCurve[k].Im);
        EXPECT_NEAR(std::abs(a * b / 1e6 - 1.0), 0, 1e-9) << k;  // (ratio x R1)(1 / ratio x R1) = R1^2
    }
    s = {0, AnalysisWindow::Rectangular, 1000, 1, 0};
    analysis.ImpedanceComputed = false;
    analysis.ComputeImpedance(s, calibration);
    for (int k : {0, 9, 2047, 4096}) {
        EXPECT_DOUBLE_EQ(analysis.ImpedanceCurve[k].Re, (first[k].Re + first[k + 1].Re) / 2) << k;
        EXPECT_DOUBLE_EQ(analysis.ImpedanceCurve[k].Im, (first[k].Im + first[k + 1].Im) / 2) << k;
    }
}

// A silent R1 channel (a mono measurement) has no peak to align: the host
// takes the banks back after every refresh, so a shift here would move its
// response by another 101 samples each time.
TEST_F(ImpedanceComputationTest, ASilentSecondChannelLeavesBothChannelsWhereTheyAre) {
    const int p = 4095;
    for (int i = 1; i <= p; ++i) banks[0][i] = std::exp(-i / 300.0L) * (i % 5 - 2);
    banks[0][1] = 1;
    const auto before = std::make_unique<TimeBanks>(banks);
    for (int refresh = 0; refresh < 3; ++refresh) {
        SCOPED_TRACE(refresh);
        analysis.TakeNewData(p + 1);
        analysis.ImpedanceComputed = false;
        ASSERT_TRUE(analysis.ComputeImpedance({}, calibration));
        EXPECT_TRUE(banks == *before);
    }
}

TEST_F(ImpedanceComputationTest, WithoutDataOrWhenLoadedTheCurveStays) {
    analysis.ImpedanceCurve[3] = {7, 7};
    analysis.TakeNewData(8191);  // all zero
    EXPECT_FALSE(analysis.ComputeImpedance({}, calibration));
    EXPECT_EQ(analysis.ImpedanceCurve[3].Re, 7);
    FillJigChannels(banks, ImpedanceJig{});
    analysis.Loaded = true;
    EXPECT_FALSE(analysis.ComputeImpedance({}, calibration));
    EXPECT_EQ(analysis.ImpedanceCurve[3].Re, 7);
}

TEST_F(ImpedanceComputationTest, AZeroDenominatorBinGivesZero) {
    banks[0][0] = 1;  // numerator: an impulse; denominator: silence
    analysis.ComputeSpectraRatio(0, 1, 4096, 12, "Rectangular");
    EXPECT_EQ(analysis.ImpedanceCurve[10].Re, 0);
    EXPECT_EQ(analysis.ImpedanceCurve[10].Im, 0);
    banks[1][0] = 0.5;
    analysis.ComputeSpectraRatio(0, 1, 4096, 12, "Rectangular");
    EXPECT_DOUBLE_EQ(analysis.ImpedanceCurve[10].Re, 2);  // bin k sits in element k
}

TEST_F(ImpedanceComputationTest, AnImpedanceBeyondTheDoubleRangeGivesZero) {
    struct Case {
        const char* name;
        Extended numerator, denominator;
    } cases[] = {
        {"the ratio overflows", 1e300L, 1e-30L},
        {"the ratio times R1 overflows", 1e300L, 1e-6L},
        {"the numerator's spectrum overflows", 1e4000L, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        banks[0][100] = c.numerator;
        banks[1][100] = c.denominator;
        analysis.TakeNewData(8191);
        analysis.ImpedanceComputed = false;
        ASSERT_TRUE(analysis.ComputeImpedance({1, AnalysisWindow::Rectangular, 1000, 0, 0}, calibration));
        for (int k = 0; k <= analysis.FFTSize; ++k) {
            const ComplexValue& z = analysis.ImpedanceCurve[k];
            ASSERT_TRUE(std::isfinite(z.Re) && std::isfinite(z.Im)) << "bin " << k;
            ASSERT_EQ(BinMagnitude(z), 0) << "bin " << k;
        }
    }
}

}  // namespace
}  // namespace velquor::test
