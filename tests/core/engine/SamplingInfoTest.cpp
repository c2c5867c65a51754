#include "core/engine/SamplingInfo.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace velquor {
namespace {

// ---- text helpers ---------------------------------------------------------------

TEST(SamplingInfoText, TrimFunctionsRemoveOnlyTheirSide) {
    EXPECT_EQ(TrimTrailingSpaces("  a b  "), "  a b");
    EXPECT_EQ(TrimLeadingSpaces("  a b  "), "a b  ");
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("    "), "");
    EXPECT_EQ(TrimLeadingSpaces(""), "");
}

TEST(SamplingInfoText, ZeroPadNumber) {
    struct Case { int width, decimals; Extended value; const char* text; };
    const Case cases[] = {
        {2, 0, 5, "05"},       {2, 0, 12, "12"},          {2, 0, 123, "123"},  // width is a minimum
        {6, 2, 3.14159L, "003.14"}, {0, 1, 2.25L, "2.2"},  // halves to even
        {3, 0, -5, "-05"},     {2, 0, 0, "00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeroPadNumber(c.width, c.decimals, c.value), c.text) << c.width << " " << c.decimals;
    }
}

TEST(SamplingInfoText, SecondsToHMS) {
    EXPECT_EQ(SecondsToHMS(16), "00:00:16");
    EXPECT_EQ(SecondsToHMS(3661), "01:01:01");
    EXPECT_EQ(SecondsToHMS(86399), "23:59:59");
    EXPECT_EQ(SecondsToHMS(360000), "100:00:00");
    EXPECT_EQ(SecondsToHMS(-5), "00:00:00");
}

TEST(SamplingInfoText, SamplingSettingsTexts) {
    EXPECT_EQ(BufferSizeText(8192, 16, 2), "Buffer size: 2K - ");
    EXPECT_EQ(BufferSizeText(65536 * 3, 24, 1), "Buffer size: 64K - ");
    EXPECT_EQ(BufferSizeText(8192, 4, 2), "Buffer size: 0K - ");  // no whole byte: no division by zero
    // Widths and channel counts of a damaged settings file: no overflow of their product.
    EXPECT_EQ(BufferSizeText(1 << 30, 2147483647, 2147483647), "Buffer size: 0K - ");
    EXPECT_EQ(SamplesPerChannel(1 << 30, 2147483647, 2147483647), 0);
    EXPECT_EQ(SamplingSettingsText(44100, 16, 1), "44100 Hz/16Bit/MONO");
    EXPECT_EQ(SamplingSettingsText(48000, 24, 2), "48000 Hz/24Bit/STEREO");
    EXPECT_EQ(SamplesPerChannel(8192, 2, 16), 2048);
    EXPECT_EQ(SamplesPerChannel(8192, 0, 16), 0);
    EXPECT_EQ(SamplesPerChannel(-4, 1, 16), 0);
}

// ---- peak/noise-floor ratio -----------------------------------------------------

// Two zeroed impulse responses (too large for the stack).
class PeakNoiseTest : public ::testing::Test {
protected:
    std::unique_ptr<ImpulseResponseData> ir1 = std::make_unique<ImpulseResponseData>();
    std::unique_ptr<ImpulseResponseData> ir2 = std::make_unique<ImpulseResponseData>();

    static void Fill(ImpulseResponseData& ir, int count, Extended value) {
        for (int i = 0; i <= count; ++i) ir[i] = value;
    }
    std::string Ratio(int peak, int n, NoiseFloorMode mode, int endPercent = 10) const {
        return PeakNoiseRatioText(*ir1, peak, n, mode, endPercent);
    }
};

TEST_F(PeakNoiseTest, SampleLevelCountsZeroAsSilence) {
    EXPECT_EQ(SampleLevel(0), SilentSampleLevel);
    EXPECT_NEAR(static_cast<double>(SampleLevel(0.1L)), -20.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(SampleLevel(-1)), 0.0, 1e-12);
    EXPECT_TRUE(std::isfinite(SampleLevel(1e-4000L)));  // no underflow to -inf
}

TEST_F(PeakNoiseTest, MonoInputShowsNAForTheRightChannel) {
    Fill(*ir1, 4096, 0.001L);
    Fill(*ir2, 4096, 0.001L);
    (*ir1)[500] = 1.0L;
    (*ir2)[600] = 0.5L;
    const PeakNoiseTexts mono = PeakNoiseRatios(*ir1, *ir2, 500, 600, 4096, false, NoiseFloorMode::ImpulseEnd, 10);
    EXPECT_EQ(mono.left, "60.00");
    EXPECT_EQ(mono.right, "N/A");
    // 53.98 dB with three significant digits.
    const PeakNoiseTexts stereo = PeakNoiseRatios(*ir1, *ir2, 500, 600, 4096, true, NoiseFloorMode::ImpulseEnd, 10);
    EXPECT_EQ(stereo.left, "60.00");
    EXPECT_EQ(stereo.right, "54.00");
}

TEST_F(PeakNoiseTest, RatioHasThreeSignificantDigitsAndTwoDecimals) {
    (*ir1)[100] = 1.0L;
    (*ir1)[4000] = std::pow(10.0L, -45.678L / 20);
    EXPECT_EQ(Ratio(100, 4096, NoiseFloorMode::ImpulseEnd), "45.70");
}

TEST_F(PeakNoiseTest, ZeroSamplesDoNotRaiseTheNoiseFloor) {
    // Every noise sample is 0: the floor stays at its -500 dB start, it is not 0 dB.
    (*ir1)[100] = 1.0L;
    EXPECT_EQ(Ratio(100, 4096, NoiseFloorMode::ImpulseEnd), "500.00");
    EXPECT_EQ(Ratio(100, 4096, NoiseFloorMode::ImpulseBeginning), "500.00");
}

TEST_F(PeakNoiseTest, SilentResponseHasNoRatio) {
    // A silent right channel, or a test signal that computes no response: no
    // impulse to compare with a floor, in either mode, whatever the noise holds.
    for (const NoiseFloorMode mode : {NoiseFloorMode::ImpulseEnd, NoiseFloorMode::ImpulseBeginning}) {
        EXPECT_EQ(Ratio(0, 4096, mode), "N/A");
        EXPECT_EQ(Ratio(300, 4096, mode), "N/A");
        (*ir1)[4000] = 0.001L;
        (*ir1)[5] = 0.001L;
        EXPECT_EQ(Ratio(300, 4096, mode), "N/A");
        Fill(*ir1, 4096, 0);
    }
    (*ir1)[300] = 0.5L;
    const PeakNoiseTexts stereo = PeakNoiseRatios(*ir1, *ir2, 300, 0, 4096, true, NoiseFloorMode::ImpulseEnd, 10);
    EXPECT_EQ(stereo.left, "494.00");
    EXPECT_EQ(stereo.right, "N/A");
}

TEST_F(PeakNoiseTest, BeginningModeNeedsAnOnsetAtSample42OrLater) {
    struct Case { int peak, onset; const char* text; };
    const Case cases[] = {
        {41, 41, "N/A"},     // window 1..21
        {42, 42, "60.00"},   // window 1..22
        {200, 30, "N/A"},    // an earlier sample above 1 % of the peak is the onset
        {200, 15, "N/A"},    // onset - 20 below 1: window 1..2
        {200, 100, "60.00"},
    };
    for (const Case& c : cases) {
        Fill(*ir1, 4096, 0.001L);
        (*ir1)[c.peak] = 1.0L;
        (*ir1)[c.onset] = c.onset == c.peak ? 1.0L : 0.5L;
        EXPECT_EQ(Ratio(c.peak, 4096, NoiseFloorMode::ImpulseBeginning), c.text) << "onset " << c.onset;
    }
}

TEST_F(PeakNoiseTest, BeginningWindowEndsTwentySamplesBeforeTheOnset) {
    (*ir1)[1000] = 1.0L;
    EXPECT_EQ(BeginningNoiseWindow(*ir1, 1000, 4096).last, 980);
    (*ir1)[980] = 0.001L;  // below 1 % of the peak: noise, not onset
    EXPECT_EQ(Ratio(1000, 4096, NoiseFloorMode::ImpulseBeginning), "60.00");
    (*ir1)[980] = 0;
    (*ir1)[981] = 0.001L;
    EXPECT_EQ(Ratio(1000, 4096, NoiseFloorMode::ImpulseBeginning), "500.00");
}

TEST_F(PeakNoiseTest, BeginningWindowStaysInsideTheFilledLevels) {
    // Levels exist for samples 0..32767 only, so a late onset cannot reach further.
    (*ir1)[40000] = 1.0L;
    EXPECT_EQ(BeginningNoiseWindow(*ir1, 40000, 65536).last, 32767);
    (*ir1)[32768] = 0.005L;
    EXPECT_EQ(Ratio(40000, 65536, NoiseFloorMode::ImpulseBeginning), "500.00");
    (*ir1)[32767] = 0.005L;
    EXPECT_EQ(Ratio(40000, 65536, NoiseFloorMode::ImpulseBeginning), "46.00");
    // A short recording ends the window at N.
    EXPECT_EQ(BeginningNoiseWindow(*ir1, 40000, 4096).last, 4096);
}

TEST_F(PeakNoiseTest, EndModeTakesTheLastPercentOfTheRecording) {
    const NoiseWindow w = EndNoiseWindow(65536, 10);
    EXPECT_EQ(w.positions(), 6554);
    EXPECT_EQ(w.first, 65536 - 6554 + 1);
    EXPECT_EQ(w.last, 65536);
    EXPECT_EQ(EndNoiseWindow(262144, 50).positions(), 32768);  // capped at the level arrays

    (*ir1)[100] = 1.0L;
    (*ir1)[65536 - 6554] = 0.01L;  // position 0: outside the window
    EXPECT_EQ(Ratio(100, 65536, NoiseFloorMode::ImpulseEnd), "500.00");
    (*ir1)[65536 - 6553] = 0.01L;  // position 1
    EXPECT_EQ(Ratio(100, 65536, NoiseFloorMode::ImpulseEnd), "40.00");
}

TEST_F(PeakNoiseTest, ShortOrMissingWindowsShowNA) {
    (*ir1)[10] = 1.0L;
    EXPECT_EQ(Ratio(10, 2100, NoiseFloorMode::ImpulseEnd, 1), "N/A");      // 21 positions
    EXPECT_EQ(Ratio(10, 2200, NoiseFloorMode::ImpulseEnd, 1), "500.00");   // 22 positions
    EXPECT_EQ(Ratio(10, 4096, NoiseFloorMode::ImpulseEnd, 0), "N/A");
    EXPECT_EQ(Ratio(10, 0, NoiseFloorMode::ImpulseEnd), "N/A");
    EXPECT_EQ(Ratio(-1, 4096, NoiseFloorMode::ImpulseEnd), "N/A");
    EXPECT_EQ(Ratio(ImpulseResponseElements, 4096, NoiseFloorMode::ImpulseBeginning), "N/A");
    // A sample count beyond the arrays reads only what they hold.
    EXPECT_EQ(EndNoiseWindow(1 << 30, 10).last, ImpulseResponseElements - 1);
}

// ---- remaining time -------------------------------------------------------------

class RemainingTimeTest : public ::testing::Test {
protected:
    void SetUp() override { AverageStartTick = AverageTimeEstimate = 0; }
};

TEST_F(RemainingTimeTest, TenBlocksOfTwoSeconds) {
    EXPECT_FALSE(UpdateRemainingTime(0, 10, 0).has_value());

    const auto first = UpdateRemainingTime(1, 10, 2000);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->gaugePercent, 0);
    EXPECT_FALSE(first->text.has_value());

    struct Step { int n; std::int64_t now; int percent; const char* time; };
    const Step steps[] = {
        {2, 4000, 20, "00:00:16"},
        {3, 6000, 30, "00:00:14"},
        {9, 30000, 90, "00:00:00"},  // later than estimated: never negative
        {10, 18000, 100, "00:00:00"},  // the last block is always 0
    };
    for (const Step& s : steps) {
        const auto r = UpdateRemainingTime(s.n, 10, s.now);
        ASSERT_TRUE(r.has_value() && r->text.has_value()) << s.n;
        EXPECT_EQ(r->gaugePercent, s.percent) << s.n;
        EXPECT_EQ(*r->text, std::string(16, ' ') + s.time) << s.n;
    }
    // The estimate is taken at the second pass only.
    EXPECT_EQ(AverageTimeEstimate, 18000);
}

// A cycle of one block ends with its first pass: nothing remains.
TEST_F(RemainingTimeTest, OneBlockEndsWithAFullGaugeAndNoTimeLeft) {
    const auto r = UpdateRemainingTime(1, 1, 5000);
    ASSERT_TRUE(r.has_value() && r->text.has_value());
    EXPECT_EQ(r->gaugePercent, 100);
    EXPECT_EQ(*r->text, std::string(16, ' ') + "00:00:00");
}

TEST_F(RemainingTimeTest, DamagedBlockCountsStayInRange) {
    UpdateRemainingTime(1, 0, 0);
    const auto r = UpdateRemainingTime(2, 0, 1000);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->gaugePercent, 0);
    UpdateRemainingTime(1, 2, 0);
    EXPECT_EQ(UpdateRemainingTime(5, 2, 1000)->gaugePercent, 100);
}

// ---- the per-pass update ----------------------------------------------------------

TEST(SamplingInfoCycle, LengthWarningComparesOrders) {
    EXPECT_FALSE(LengthWarning(4096, 2));  // type 2 is order 12
    EXPECT_TRUE(LengthWarning(2048, 2));
    EXPECT_TRUE(LengthWarning(0, 2));
    EXPECT_FALSE(LengthWarning(2048, 20));  // not an MLS
    EXPECT_FALSE(LengthWarning(262144, 19));
}

TEST_F(PeakNoiseTest, CycleInfoCombinesTheParts) {
    AverageStartTick = AverageTimeEstimate = 0;
    (*ir1)[100] = 1.0L;
    (*ir2)[100] = 0.5L;
    CycleInfoInput in;
    in.peakIndex1 = 100;
    in.peakIndex2 = 100;
    in.bytesInBuffer = 16384;  // stereo 16-bit: 4096 samples, order 12
    in.channels = 2;
    in.mlsType = 2;
    in.peakCheckText = "100 [Exp.: 100] OK";
    in.averagesDone = 1;

    struct Case { bool recording, playing; int type; bool error; PeakCheckState state; };
    const Case cases[] = {
        {true, true, 2, false, PeakCheckState::Ok},
        {true, true, 2, true, PeakCheckState::Error},
        {true, false, 2, false, PeakCheckState::Hidden},
        {false, true, 2, false, PeakCheckState::Hidden},
        {true, true, 21, false, PeakCheckState::Hidden},
    };
    for (const Case& c : cases) {
        in.recording = c.recording;
        in.playing = c.playing;
        in.mlsType = c.type;
        in.peakPositionError = c.error;
        const CycleInfoView v = ComputeCycleInfo(in, *ir1, *ir2);
        EXPECT_EQ(v.peakCheck, c.state);
        EXPECT_EQ(v.peakCheckText, c.state == PeakCheckState::Hidden ? "" : in.peakCheckText);
    }

    in.mlsType = 2;
    CycleInfoView v = ComputeCycleInfo(in, *ir1, *ir2);
    ASSERT_TRUE(v.ratios.has_value());
    EXPECT_EQ(v.ratios->left, "500.00");
    EXPECT_EQ(v.ratios->right, "494.00");
    EXPECT_FALSE(v.lengthWarning);
    ASSERT_TRUE(v.remaining.has_value());

    in.ratioEnabled = false;
    in.channels = 1;  // 8192 samples against order 12
    v = ComputeCycleInfo(in, *ir1, *ir2);
    EXPECT_FALSE(v.ratios.has_value());
    EXPECT_TRUE(v.lengthWarning);
}

TEST_F(PeakNoiseTest, NoiseFloorStaysInsideAResponseShorterThanTheRecording) {
    // A 4K test signal recorded in a 16K buffer: the response ends at 4096 and
    // zeros follow; either noise window must see its noise at -60 dB of the peak.
    Fill(*ir1, 4095, 0.001L);
    (*ir1)[0] = 0;
    (*ir1)[100] = 1.0L;
    CycleInfoInput in;
    in.peakIndex1 = 100;
    in.bytesInBuffer = 16384 * 2;  // mono 16-bit
    in.mlsType = 0;
    in.responseLength = 4096;
    for (const NoiseFloorMode mode : {NoiseFloorMode::ImpulseEnd, NoiseFloorMode::ImpulseBeginning}) {
        in.mode = mode;
        const CycleInfoView v = ComputeCycleInfo(in, *ir1, *ir2);
        ASSERT_TRUE(v.ratios.has_value());
        EXPECT_EQ(v.ratios->left, "60.00");
    }
}

}  // namespace
}  // namespace velquor
