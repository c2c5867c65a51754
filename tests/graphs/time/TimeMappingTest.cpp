/*
 * Checks the arithmetic under the time plot without opening a window: sample and pixel mapping,
 * tick spacing, the one value drawn for a column, generator bytes and total power. A view is made
 * from a zoom and a scroll position, or from an interval in milliseconds, and the column functions
 * use it to decide which samples share a column. Zoom and view positions count fiftieths of a
 * sample, so zoom 50 is one sample a column and zoom 500 is ten. Tests that touch the shared input
 * settings or power values run on TimeTest; the others pass everything in.
 */
#include <cmath>

#include "graphs/TimeColumns.h"
#include "graphs/TimeMapping.h"
#include "graphs/TimeTotalPower.h"
#include "platform/NumberFormat.h"
#include "tests/graphs/time/TimeFixture.h"

namespace velquor::test {
namespace {

// The first field is a byte count, hence two for each 16-bit sample; channels, bits and rate
// follow.
TimeFormat Mono16(int samples) { return {samples * 2, 1, 16, 48000}; }

TEST(TimeMapping, OneSamplePerColumnMapsPixelToSampleAndBack) {
    const TimeView v = SliderView(50, 0, Mono16(8192), 40, 400);
    for (int k : {0, 1, 7, 399}) {
        EXPECT_EQ(v.PixelToSample(40 + k), k);
        EXPECT_EQ(v.SampleToPixel(k), 40 + k);
    }
}

TEST(TimeMapping, SliderStartIsMadeEven) {
    // 16-bit mono, 4098 bytes: position 2 gives 8 x 2 / 320 x 4098 = 204.9 -> 205, raised to 206.
    const TimeFormat f{4098, 1, 16, 48000};
    EXPECT_EQ(SliderStart(2, f), 206);
    for (int p = 0; p <= 1000; ++p) ASSERT_EQ(SliderStart(p, f) % 2, 0) << p;
    // The slider's end is the data end for each input width.
    for (int bits : {16, 24, 32}) {
        // The byte count grows with the width so that each format holds the same 8192 samples.
        // Dividing the start by 50 gives samples, and the tolerance of about 16 allows for the
        // slider's whole steps.
        const TimeFormat w{8192 * (bits / 8), 1, bits, 48000};
        EXPECT_NEAR(SliderStart(ScrollSliderMax(bits), w) / 50.0, 8192, 8192 * 0.002) << bits;
    }
}

TEST(TimeMapping, IntervalOfTwentyMillisecondsAt48kHz) {
    // 20 ms at 48 kHz are 960 samples, or 960 x 50 = 48000 view units. Spread over 376 columns
    // that is 127.66, rounded to zoom 128, or 2.56 samples a column.
    const TimeView v = IntervalView(0, 20, 48000, 40, 376);
    EXPECT_EQ(v.S, 0);
    EXPECT_EQ(v.E, 48000);
    EXPECT_EQ(v.Z, Round(48000.0L / 376));
}

TEST(TimeMapping, RoundTripWithinZoomOver100PlusOne) {
    for (int zoom : {1, 25, 50, 77, 500, 4000}) {
        // A column covers zoom / 50 samples, so the way back may miss by half a column plus one
        // for rounding. At zoom 500, ten samples a column, the limit is 5 + 1 = 6.
        const TimeView v = SliderView(zoom, 333, Mono16(65536), 40, 600);
        for (int s = v.ViewFirst(); s < v.ViewLast(); s += 13)
            ASSERT_LE(std::abs(v.PixelToSample(v.SampleToPixel(s)) - s), zoom / 100 + 1) << zoom << " " << s;
    }
}

TEST(TimeMapping, IntervalGuards) {
    // An empty or reversed interval still gives a zoom of at least 1.
    EXPECT_EQ(IntervalView(5, 5, 48000, 40, 400).Z, 1);
    // From past the data is limited like To; To stays above From by a sample period.
    const TimeFormat f = Mono16(4800);  // last sample at 99.979 ms
    // From is cut to the last sample, 4799. To would be cut to the same place and leave an empty
    // view, so it ends one sample later.
    Extended from = 500, to = 800;
    LimitViewInterval(from, to, f);
    EXPECT_NEAR(from, 4799 / 48.0L, 1e-9);
    EXPECT_NEAR(to, from + 1 / 48.0L, 1e-9);
    // An interval that already lies inside the data comes back unchanged, hence the exact
    // comparison.
    from = 10, to = 50;
    LimitViewInterval(from, to, f);
    EXPECT_EQ(from, 10);
    EXPECT_EQ(to, 50);
    // A plot of fewer than 26 pixels never divides by zero or goes negative.
    EXPECT_GT(XZoomMaxOf(f, 10), 0);
    EXPECT_EQ(XZoomMaxOf(f, 10), XZoomMaxOf(f, 26));
}

TEST(TimeMapping, TicksAt16Bit48kHz376PixelsEvery94Samples) {
    const TimeView v = SliderView(50, 0, Mono16(8192), 40, 376);
    // Four steps of 94 samples fill the 376 columns.
    EXPECT_EQ(TimeTickStep(v, 1), 94);
    // Zoomed out, the multiplier of the first bound above the tick distance in pixels.
    const TimeView wide = SliderView(5000, 0, Mono16(262144), 40, 400);  // U = Round(140 / 100) = 1
    // Zoom 5000 is 100 samples a column, so 100 x 256 samples put the ticks 256 pixels apart.
    EXPECT_EQ(TimeTickStep(wide, 1), 100 * 256);
    EXPECT_EQ(TimeTickStep(wide, 3), 100 * 1280);
}

TEST(TimeColumns, AtOneSamplePerColumnTheTracePassesThroughEverySample) {
    std::vector<Extended> data(100);
    for (int i = 0; i < 100; ++i) data[static_cast<std::size_t>(i)] = std::sin(i * 0.3L) * 1000;
    const TimeView v = SliderView(50, 0, Mono16(100), 40, 60);
    // After the data come the stride, the channel's offset and the sample count. The last two
    // arguments are columns, both included, so 0 to 60 gives 61 values.
    const std::vector<Extended> peaks = ColumnPeaks(data.data(), 1, 0, 100, v, 0, 60);
    ASSERT_EQ(peaks.size(), 61u);
    for (int i = 0; i <= 60; ++i) EXPECT_EQ(peaks[static_cast<std::size_t>(i)], data[static_cast<std::size_t>(i)]);
}

TEST(TimeColumns, LargestMagnitudeOfTenSamplesKeepsALoneSpike) {
    std::vector<Extended> data(1000, 1);
    data[437] = -30000;
    const TimeView v = SliderView(500, 0, Mono16(1000), 40, 100);
    // At ten samples a column, sample 437 falls in column 43. Drawing every tenth sample would
    // miss the spike, and an average would flatten it.
    const std::vector<Extended> peaks = ColumnPeaks(data.data(), 1, 0, 1000, v, 0, 99);
    EXPECT_EQ(peaks[43], -30000);
    EXPECT_EQ(peaks[42], 1);
    // First of equal magnitudes wins, whatever its sign.
    const Extended ties[] = {0, -5, 5, 3};
    // Both ends of the range are included. The -5 at index 1 comes first, and the equal magnitude
    // after it does not replace it.
    EXPECT_EQ(LargestMagnitude(ties, 1, 0, 3), -5);
    const Extended ties2[] = {5, -5};
    EXPECT_EQ(LargestMagnitude(ties2, 1, 0, 1), 5);
    // The trace ends at the data end.
    EXPECT_EQ(ColumnPeaks(data.data(), 1, 0, 1000, v, 0, 400).size(), 100u);
}

TEST(TimeColumns, StereoPassAgreesWithTwoMonoPasses) {
    std::vector<Extended> data(2 * 5000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::sin(static_cast<Extended>(i) * 0.017L) * (i % 7);
    // Zoom 1234 is 24.68 samples a column, so column edges fall between samples and any difference
    // in rounding would show. The results are samples picked from the data, so they can be
    // compared exactly.
    const TimeView v = SliderView(1234, 10, Mono16(5000), 40, 300);
    std::vector<Extended> l, r;
    StereoColumnPeaks(data.data(), 5000, v, 0, 300, l, r);
    EXPECT_EQ(l, ColumnPeaks(data.data(), 2, 0, 5000, v, 0, 300));
    EXPECT_EQ(r, ColumnPeaks(data.data(), 2, 1, 5000, v, 0, 300));
}

TEST(TimeColumns, GeneratorSamplesByOutputFormat) {
    const std::uint8_t bytes8[] = {128, 255, 0, 7};
    // 8-bit samples are unsigned around 128 and are scaled by 256 to the 16-bit range, so 255
    // gives 127 x 256 = 32512.
    EXPECT_EQ(GeneratorSample(bytes8, 4, 1, 8, 0), 0);
    EXPECT_EQ(GeneratorSample(bytes8, 4, 1, 8, 1), 127 * 256);
    EXPECT_EQ(GeneratorSample(bytes8, 4, 1, 8, 2), -128 * 256);
    EXPECT_EQ(GeneratorSample(bytes8, 4, 2, 8, 1), -128 * 256);  // byte 2i in stereo
    // The low byte comes first: 0x00, 0x80 is -32768. A frame past the buffer and the 24-bit width
    // both give 0.
    const std::uint8_t bytes16[] = {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00};
    EXPECT_EQ(GeneratorSample(bytes16, 6, 1, 16, 0), -32768);
    EXPECT_EQ(GeneratorSample(bytes16, 6, 1, 16, 1), 32767);
    EXPECT_EQ(GeneratorSample(bytes16, 6, 2, 16, 1), 1);  // channel 1 of frame 1: bytes 4 and 5
    EXPECT_EQ(GeneratorSample(bytes16, 6, 2, 16, 2), 0);  // past the buffer
    EXPECT_EQ(GeneratorSample(bytes16, 6, 1, 24, 0), 0);
}

TEST(TimeTotalPower, SineLevelsInClosedForm) {
    const int n = 48000;
    std::vector<Extended> data(n);
    for (Extended a : {0.5L, 1000.0L, 32767.0L}) {
        for (int i = 0; i < n; ++i) data[static_cast<std::size_t>(i)] = a * std::sin(2 * M_PIl * 1000 * i / 48000);
        const TotalPower t = ComputeTotalPower(data.data(), n, 1);
        // With 48 samples a period, sample 12 hits the crest exactly, and 48000 samples hold 1000
        // whole periods. The RMS is therefore a / sqrt(2), which is 3.0103 dB below the peak.
        EXPECT_NEAR(t.PeakLeft, 20 * std::log10(a), 0.01) << a;
        EXPECT_NEAR(t.PeakLeft - t.RmsLeft, 3.0103, 0.01) << a;
    }
}

TEST(TimeTotalPower, MonoSumsTheNSamplesOnly) {
    std::vector<Extended> data{2, 2, 2, 2, 1000};  // element N must not count
    // Four samples of 2 have an RMS of 2, or 6.02 dB; counting the fifth would lift it above 50
    // dB.
    const TotalPower t = ComputeTotalPower(data.data(), 4, 1);
    EXPECT_NEAR(t.RmsLeft, 20 * std::log10(2.0), 1e-6);
}

class TimeTotalPowerLabel : public TimeTest {};
using TimeFormatTest = TimeTest;

TEST_F(TimeFormatTest, AbsurdInputSettingsAreClampedToTheArrays) {
    // Zero bits would mean zero bytes a sample to divide by. The byte count is far beyond the
    // arrays, so the length has to stop at 1 << 18 samples.
    for (int bits : {0, -16, 4000}) {
        PcmInBits = bits;
        PcmInBytesInBuffer = 1 << 30;
        const TimeFormat f = CurrentTimeFormat();
        EXPECT_GE(f.Bits, 8) << bits;
        EXPECT_LE(f.DataLength(), 1 << 18) << bits;
        EXPECT_GT(f.DataLength(), 0) << bits;
    }
}

TEST_F(TimeTotalPowerLabel, SilentStereoInSplPeakMode) {
    SetInput(4096, 2);
    RefreshScopeTotalPower();
    // Silence has no logarithm, so its level reads 0.00 instead of minus infinity. The first
    // argument, 4, is the SPL mode; the second picks peak (1) or rms (2).
    const TotalPowerLabel l = TotalPowerLabelOf(4, 1, 2, TotPowerPeakLeft, TotPowerPeakRight, 0, 0);
    EXPECT_EQ(l.Caption, "Tot Power: 0.00(L),  0.00(R)  dB peak");
    EXPECT_TRUE(l.Enabled);
    const TotalPowerLabel volts = TotalPowerLabelOf(1, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(volts.Caption, "Tot Power: not available");
    EXPECT_FALSE(volts.Enabled);
    EXPECT_EQ(volts.Hint, "For viewing Total Power, set SPL mode from Settings/Calibration menu");
    EXPECT_EQ(TotalPowerLabelOf(4, 2, 1, 0, 0, -3.5L, 0).Caption, "Tot Power: -3.50 dB rms");
}

TEST_F(TimeTotalPowerLabel, ComputedOnlyWhileThePeakIsExactlyZero) {
    SetInput(4096, 2);
    for (int i = 0; i < 4096; ++i) {
        ScopeData[static_cast<std::size_t>(2 * i)] = 100;
        ScopeData[static_cast<std::size_t>(2 * i + 1)] = 10;
    }
    RefreshScopeTotalPower();
    EXPECT_NEAR(TotPowerRmsLeft, 40, 1e-6);
    EXPECT_NEAR(TotPowerRmsRight, 20, 1e-6);
    // A marker: the peak is now 40 dB and no longer zero, so the second refresh must leave the 7
    // in place. Fresh figures need the peak set back to zero first.
    TotPowerRmsRight = 7;
    RefreshScopeTotalPower();
    EXPECT_EQ(TotPowerRmsRight, 7);
}

}  // namespace
}  // namespace velquor::test
