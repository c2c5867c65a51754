#include "core/dsp/CompensationTables.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/dsp/WeightingCurves.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

constexpr Extended kUntouched = 99.0L;

Extended BinHz(int k, int order, int rate) { return (k - 1) * static_cast<Extended>(rate) / (1 << order); }

TEST(WeightingTable, FlatWritesZeroIntoTheBuiltEntries) {
    WeightingCurve.fill(kUntouched);
    ASSERT_TRUE(BuildWeightingTable(WeightFlat, 10, 48000));
    EXPECT_EQ(WeightingCurve[1], kUntouched);
    for (int k = 2; k <= 513; ++k) ASSERT_EQ(WeightingCurve[k], 0.0L) << k;
    EXPECT_EQ(WeightingCurve[514], kUntouched);
}

TEST(WeightingTable, EntriesAreTheCurveAtEachBin) {
    WeightingCurve.fill(kUntouched);
    ASSERT_TRUE(BuildWeightingTable(WeightA, 12, 44100));
    for (int k : {2, 3, 100, 1000, 2049})
        EXPECT_EQ(WeightingCurve[k], WeightingLevel(WeightA, BinHz(k, 12, 44100))) << k;
    EXPECT_EQ(WeightingCurve[2050], kUntouched);

    // Order 18 would need entries up to 131073: the table ends at 65536.
    ASSERT_TRUE(BuildWeightingTable(WeightC, 18, 48000));
    EXPECT_EQ(WeightingCurve[CompensationTableLast], WeightingLevel(WeightC, BinHz(CompensationTableLast, 18, 48000)));
    EXPECT_FALSE(BuildWeightingTable(WeightA, 10, 0));
    EXPECT_FALSE(BuildWeightingTable(WeightA, MaxBufferOrder + 1, 48000));
}

TEST(ApplyTable, GainsPerBinAndMirrorNyquistFromTheBinBelow) {
    const int order = 4, n = 16;
    for (int k = 0; k < static_cast<int>(WeightingCurve.size()); ++k) WeightingCurve[k] = k;  // k dB at entry k
    auto& bank = DataBank[2];
    for (int k = 1; k <= n + 1; ++k) bank[k] = {1.0, -1.0};
    ASSERT_TRUE(ApplyWeightingTable(2, order, 48000));
    EXPECT_EQ(bank[1].Re, 1.0);  // DC
    for (int k = 2; k <= n / 2; ++k) {
        const double g = std::pow(10.0, k / 20.0);
        EXPECT_NEAR(bank[k].Re, g, 1e-12 * g) << k;
        EXPECT_NEAR(bank[k].Im, -g, 1e-12 * g) << k;
        EXPECT_NEAR(bank[n + 2 - k].Re, g, 1e-12 * g) << "mirror of " << k;
    }
    const double nyquist = std::pow(10.0, (n / 2) / 20.0);  // entry N/2, not N/2 + 1
    EXPECT_NEAR(bank[n / 2 + 1].Re, nyquist, 1e-12 * nyquist);
    EXPECT_EQ(bank[n + 1].Re, 1.0);  // past the spectrum

    EXPECT_FALSE(ApplyMicCompensation(2, 18, 48000));  // N/2 = 131072 lies past the table
    EXPECT_FALSE(ApplyWeightingTable(DataBankCount, order, 48000));
}

class MicCompensation : public test::IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        if (const char* old = std::getenv("VQ_BIN_DIR")) savedBinDir_ = old;
        setenv("VQ_BIN_DIR", temp_.path().c_str(), 1);
        savedMode_ = MicCompMode;
        MicCompCurve.fill(kUntouched);
    }
    void TearDown() override {
        MicCompMode = savedMode_;
        if (savedBinDir_.empty()) unsetenv("VQ_BIN_DIR"); else setenv("VQ_BIN_DIR", savedBinDir_.c_str(), 1);
        IsolatedEnvironment::TearDown();
    }
    void WriteDataFile(const std::string& text) {
        std::filesystem::create_directories(temp_ / "Data");
        std::ofstream(temp_ / "Data" / "Microphone Compensation Data.txt") << text;
    }
    std::string savedBinDir_;
    int savedMode_ = 0;
};

// 15 points on the line gain = f / 1000 dB (f = 1000..15000 Hz).
struct LinePoints {
    int freqs[16] = {};
    int gains[16] = {};
    LinePoints() {
        for (int i = 1; i <= 15; ++i) freqs[i] = 1000 * i, gains[i] = i;
    }
};

TEST_F(MicCompensation, PolynomialAtEveryElementAlsoBelowOneHertzPerBin) {
    MicCompMode = 0;
    const LinePoints line;
    // Order 16 at 8000 Hz: 0.12 Hz per bin, so whole hertz would leave gaps.
    const int order = 16, rate = 8000;
    ASSERT_TRUE(BuildMicCompensation(order, rate, line.freqs, line.gains, 4, 3));
    EXPECT_EQ(MicCompCurve[1], kUntouched);
    for (int k = 2; k <= (1 << order) / 2 + 1; ++k)
        ASSERT_NEAR(static_cast<double>(MicCompCurve[k]), static_cast<double>(-(3 + BinHz(k, order, rate) / 1000)), 1e-6)
            << k;
    EXPECT_NE(MicCompCurve[CompensationTableLast], kUntouched);  // up to 48 kHz, cut at the table's end
}

TEST_F(MicCompensation, PolynomialReachesFortyEightKilohertz) {
    MicCompMode = 0;
    const LinePoints line;
    const int order = 10, rate = 48000;  // 46.875 Hz per bin: 48 kHz is element 1025
    ASSERT_TRUE(BuildMicCompensation(order, rate, line.freqs, line.gains, 1, 0));
    EXPECT_NEAR(static_cast<double>(MicCompCurve[1025]), -48.0, 1e-6);
    EXPECT_EQ(MicCompCurve[1026], kUntouched);
}

TEST_F(MicCompensation, FailedFitBuildsNothing) {
    MicCompMode = 0;
    const int zeros[16] = {};
    ASSERT_TRUE(BuildMicCompensation(12, 48000, zeros, zeros, 4, 0));
    for (int k = 0; k <= 4097; ++k) ASSERT_EQ(MicCompCurve[k], kUntouched) << k;
}

// 15 points fix no polynomial above degree 14 (the window offers up to 39):
// nothing is built, instead of rounding noise of thousands of dB whose gain
// factors overflow a double and turn the compensated spectra into infinities.
TEST_F(MicCompensation, DegreeAboveTheFifteenPointsBuildsNothing) {
    MicCompMode = 0;
    const LinePoints line;
    for (int degree : {15, 20, 39}) {
        MicCompCurve.fill(kUntouched);
        ASSERT_TRUE(BuildMicCompensation(14, 48000, line.freqs, line.gains, degree, 0)) << degree;
        for (int k = 0; k <= 16385; ++k)
            ASSERT_EQ(MicCompCurve[k], kUntouched) << "degree " << degree << " entry " << k;
    }
}

// Points rising as the fourth power up to 127 dB at 15 kHz: at 44.1 kHz the fit
// holds (about 590 dB at 22 kHz), at 96 kHz it reaches some 13000 dB by 48 kHz,
// whose factor no double holds, so nothing is built, as for a failed fit.
TEST_F(MicCompensation, AFitRunningOffPastThePointsBuildsNothing) {
    MicCompMode = 0;
    int freqs[16] = {}, gains[16] = {};
    for (int i = 1; i <= 15; ++i) {
        freqs[i] = 1000 * i;
        gains[i] = static_cast<int>(std::lround(127 * std::pow(i / 15.0, 4)));
    }
    MicCompCurve.fill(kUntouched);
    ASSERT_TRUE(BuildMicCompensation(14, 44100, freqs, gains, 4, 0));
    EXPECT_NE(MicCompCurve[2], kUntouched);
    EXPECT_LT(static_cast<double>(MicCompCurve[8192]), -400.0);  // 22 kHz
    MicCompCurve.fill(kUntouched);
    ASSERT_TRUE(BuildMicCompensation(14, 96000, freqs, gains, 4, 0));
    for (int k = 0; k <= 8193; ++k) ASSERT_EQ(MicCompCurve[k], kUntouched) << k;
}

TEST_F(MicCompensation, ManufacturerFileIsAStaircaseUpToHalfTheRate) {
    MicCompMode = 1;
    WriteDataFile("100\n1\n1000\n2.5\n20000\n3\n");
    const LinePoints unused;
    const int order = 12, rate = 48000;  // 11.71875 Hz per bin
    ASSERT_TRUE(BuildMicCompensation(order, rate, unused.freqs, unused.gains, 4, 0));
    EXPECT_EQ(MicCompCurve[1], -1.0L);     // 0 Hz
    EXPECT_EQ(MicCompCurve[9], -1.0L);     // 93.75 Hz
    EXPECT_EQ(MicCompCurve[85], -1.0L);    // 984.4 Hz
    // 996.1 Hz: the element that 1000 Hz writes (round(1000 / df + 1)), so the
    // point at 1000 Hz holds it, not the segment that ends there.
    EXPECT_EQ(MicCompCurve[86], -2.5L);
    EXPECT_EQ(MicCompCurve[87], -2.5L);    // 1007.8 Hz
    EXPECT_EQ(MicCompCurve[1707], -2.5L);  // 19992 Hz
    EXPECT_EQ(MicCompCurve[1708], -3.0L);  // 20004 Hz
    EXPECT_EQ(MicCompCurve[2049], -3.0L);  // 24000 Hz: the last response is held up to half the rate
    EXPECT_EQ(MicCompCurve[2050], kUntouched);
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
}

// Makers list their points from the top down as well; points of one frequency keep their file order.
TEST_F(MicCompensation, ManufacturerPointsAreTakenInRisingFrequency) {
    MicCompMode = 1;
    const LinePoints unused;
    const int order = 12, rate = 48000;  // 11.71875 Hz per bin
    for (const char* text : {"20000\n3\n1000\n2.5\n100\n1\n", "1000\n2.5\n20000\n3\n100\n1\n",
                             "100\n1\n1000\n7\n20000\n3\n1000\n2.5\n"}) {
        SCOPED_TRACE(text);
        MicCompCurve.fill(kUntouched);
        WriteDataFile(text);
        ASSERT_TRUE(BuildMicCompensation(order, rate, unused.freqs, unused.gains, 4, 0));
        EXPECT_EQ(MicCompCurve[9], -1.0L);     // 93.75 Hz
        EXPECT_EQ(MicCompCurve[85], -1.0L);    // 984.4 Hz
        EXPECT_EQ(MicCompCurve[86], -2.5L);    // 996.1 Hz, the element of 1000 Hz
        EXPECT_EQ(MicCompCurve[1707], -2.5L);  // 19992 Hz
        EXPECT_EQ(MicCompCurve[1708], -3.0L);  // 20004 Hz
        EXPECT_EQ(MicCompCurve[2049], -3.0L);  // 24000 Hz
    }
    EXPECT_TRUE(testing_hooks::ShownMessages().empty());
}

TEST_F(MicCompensation, ManufacturerFileFillsFineBins) {
    MicCompMode = 1;
    WriteDataFile("10\n-1\n2000\n1\n");
    const LinePoints unused;
    const int order = 16, rate = 8000;
    ASSERT_TRUE(BuildMicCompensation(order, rate, unused.freqs, unused.gains, 4, 0));
    for (int k = 1; k <= (1 << order) / 2 + 1; ++k)
        ASSERT_EQ(MicCompCurve[k], BinHz(k, order, rate) < 2000 ? 1.0L : -1.0L) << k;
}

TEST_F(MicCompensation, BadLineStopsAndKeepsWhatWasWritten) {
    MicCompMode = 1;
    WriteDataFile("100\n1\n1000\n2\n5000\nabc\n20000\n3\n");
    const LinePoints unused;
    ASSERT_TRUE(BuildMicCompensation(12, 48000, unused.freqs, unused.gains, 4, 0));
    const auto shown = testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "'abc' is not a valid floating point value");
    EXPECT_EQ(MicCompCurve[50], -1.0L);   // 100..1000 Hz, written before the bad line
    EXPECT_EQ(MicCompCurve[300], kUntouched);  // 3504 Hz: its segment never came
}

TEST_F(MicCompensation, ResponseBeyondTheRangeOfAGainStops) {
    MicCompMode = 1;
    const LinePoints unused;
    for (const char* response : {"1e4000", "-7000", "7000"}) {
        SCOPED_TRACE(response);
        MicCompCurve.fill(kUntouched);
        testing_hooks::ClearShownMessages();
        WriteDataFile(std::string("100\n1\n1000\n2\n5000\n") + response + "\n20000\n3\n");
        ASSERT_TRUE(BuildMicCompensation(12, 48000, unused.freqs, unused.gains, 4, 0));
        const auto shown = testing_hooks::ShownMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, std::string("'") + response + "' dB is beyond the range of a microphone response");
        EXPECT_EQ(MicCompCurve[50], -1.0L);
        EXPECT_EQ(MicCompCurve[300], kUntouched);
    }
}

TEST_F(MicCompensation, MissingFileBuildsNothing) {
    MicCompMode = 1;
    const LinePoints unused;
    EXPECT_FALSE(BuildMicCompensation(12, 48000, unused.freqs, unused.gains, 4, 0));
    const auto shown = testing_hooks::ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Please check the Manufacturer Microphone Compensation Data File");
    EXPECT_EQ(MicCompCurve[2], kUntouched);
}

}  // namespace
}  // namespace velquor
