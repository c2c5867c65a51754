/*
 * Checks the time plot in its two stages: Build turns the window's controls and the shared data
 * into a model, a list of items such as paths and texts in pixel coordinates, and Render paints
 * that model into an image. The tests either search the model, by pen colour, text or position, or
 * read single pixels of the image. Samples, peaks, selections and signal settings are globals, so
 * a test has to set them before it calls Build. The export test at the end goes through a whole
 * window instead and also checks that the shared margins survive.
 */
#include <QSlider>

#include "core/signal/SignalBuffer.h"
#include "graphs/PrintBitmapLayout.h"
#include "graphs/TimePlotModel.h"
#include "graphs/TimePlotRenderer.h"
#include "tests/graphs/time/TimeWindowFixture.h"

namespace velquor::test {
namespace {

class TimePlotTest : public TimeTest {
protected:
    // A 40 + 376 + 20 by 20 + 236 + 24 picture: W 376, H 236, zero line at 138.
    TimePlotModel Build(const TimeWindowControls& c, int width = 436) {
        return BuildTimePlot(c, scale, width, 280);
    }
    // The image takes its size from the model, so model coordinates can be used directly to read
    // pixels.
    static QImage Render(const TimePlotModel& m) {
        QImage image(m.Width, m.Height, QImage::Format_RGB32);
        Canvas canvas(image);
        RenderTimePlot(canvas, m);
        return image;
    }
    // Finds the first path drawn with a pen of this colour. Paths of one or two steps are passed
    // over, so that a plain line in the same colour is not taken for a trace. The result points
    // into m.Items and is valid only while that model lives; the one call on a temporary model
    // merely compares it with nullptr.
    static const PlotPath* PathOf(const TimePlotModel& m, std::uint32_t colour) {
        for (const PlotItem& item : m.Items)
            if (const auto* p = std::get_if<PlotPath>(&item); p && p->Pen.Color == colour && p->Steps.size() > 2)
                return p;
        return nullptr;
    }
    // Handed to each Build of a test. A test that changes the kind empties it first, so that the
    // scope's scale cannot carry over, and the test with YAutoScale off puts its held peak here.
    TimeWindowScale scale;
};

TEST_F(TimePlotTest, AllZeroDataScalesBy32768InAScopeAnd1InAnImpulseResponse) {
    TimeWindowControls c;
    const TimePlotModel scope = Build(c);
    // All-zero data has no peak to scale by, so a fixed scale stands in: 16-bit full scale for the
    // scope, 1 for the impulse response.
    EXPECT_EQ(scope.YScale, 32768);
    bool halfHeight = false;
    for (const PlotItem& item : scope.Items)
        if (const auto* t = std::get_if<PlotText>(&item)) halfHeight |= t->Text == "+118.000";
    EXPECT_TRUE(halfHeight) << "the top label reads half the plot height";
    c.Kind = 1;
    scale = {};
    EXPECT_EQ(Build(c).YScale, 1);
}

TEST_F(TimePlotTest, EightBitGeneratorBytesOnTheZeroLineNearTheTopAndBottom) {
    PcmOutBits = 8;
    PcmOutChannels = 1;
    SignalBuffer[0] = 128;
    SignalBuffer[1] = 255;
    SignalBuffer[2] = 0;
    TimeWindowControls c;
    c.GeneratorOverlay = true;
    const TimePlotModel m = Build(c);
    const PlotPath* g = PathOf(m, TimeGraphPalette.SignalGenerator);
    ASSERT_NE(g, nullptr);
    // The zero line is at 138 and half the plot height is 118. Byte 128 is silence; byte 255 is
    // 32512, and 32512 / 32768 x 118 = 117.1 pixels up gives 21, one below the top; byte 0 is
    // -32768 and lands on the bottom, 256.
    EXPECT_EQ(g->Steps[0].P.y(), m.ZeroY);
    EXPECT_EQ(g->Steps[1].P.y(), m.Top + 1);  // 32512 of 32768 at half the plot height (MLSLevel 50)
    EXPECT_EQ(g->Steps[2].P.y(), m.Top + m.H);
}

TEST_F(TimePlotTest, ALoneSpikeReachesFullHeightAtTenSamplesAColumn) {
    ImpulseResponse1[437] = 0.5L;
    // The stored peak sets the scale, so it has to equal the spike for the spike to reach the top.
    IrPeak1 = 0.5L;
    TimeWindowControls c;
    c.Kind = 1;
    c.XZoom = 500;
    const TimePlotModel m = Build(c);
    const QImage image = Render(m);
    // Sample 437 at ten samples a column is column 43. Two columns to the left the trace must not
    // be near the top, which shows that the spike stays narrow.
    EXPECT_EQ(Bgr(image, 40 + 43, m.Top), TimeGraphPalette.DataL);
    EXPECT_NE(Bgr(image, 40 + 41, m.Top + 2), TimeGraphPalette.DataL);
}

// The first samples of a response fall into the plot's first column: a latency-calibrated loop-back
// peaks at sample 1, and zoomed out to the whole data it must still reach the top, both channels.
TEST_F(TimePlotTest, APeakAmongTheFirstSamplesIsDrawnAtEveryZoom) {
    SetInput(8192, 2);
    struct Case {
        int xZoom, sample;
    };
    // XZoom / 50 samples share a column, here 1, 2, 10 or 22, and each row's sample lies in column
    // 0, up to the last one there: 9 of ten, 21 of 22. At 1100 the 8192 samples take 373 of the
    // 376 columns, so the whole data is in view.
    const Case cases[] = {{50, 0}, {100, 1}, {500, 1}, {500, 9}, {1100, 1}, {1100, 21}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "XZoom " << k.xZoom << ", sample " << k.sample);
        ImpulseResponse1.fill(0);
        ImpulseResponse2.fill(0);
        ImpulseResponse1[static_cast<std::size_t>(k.sample)] = 0.5L;
        // The opposite sign sends the right channel to the bottom while the left goes to the top,
        // so mixed-up channels would fail.
        ImpulseResponse2[static_cast<std::size_t>(k.sample)] = -0.5L;
        IrPeak1 = IrPeak2 = 0.5L;
        TimeWindowControls c;
        c.Kind = 1;
        c.XZoom = k.xZoom;
        const TimePlotModel m = Build(c);
        for (const std::uint32_t colour : {TimeGraphPalette.DataL, TimeGraphPalette.DataR}) {
            const PlotPath* trace = PathOf(m, colour);
            ASSERT_NE(trace, nullptr);
            // y grows downwards, so the highest point has the smallest y. Both start on the zero
            // line, and a trace that never leaves it fails.
            int highest = m.ZeroY, lowest = m.ZeroY;
            for (const PathStep& s : trace->Steps) {
                highest = std::min(highest, s.P.y());
                lowest = std::max(lowest, s.P.y());
            }
            EXPECT_EQ(colour == TimeGraphPalette.DataL ? highest : lowest,
                      colour == TimeGraphPalette.DataL ? m.Top : m.Top + m.H);
        }
    }
}

// With the Y scale held from a quiet response, a far larger sample clips at the frame on its own
// side: its pixel offset is beyond the int range, and a wrapped offset drew it anywhere.
TEST_F(TimePlotTest, ASampleFarBeyondAHeldScaleClipsAtTheFrameOnItsSide) {
    // The offset is value / 0.001 x 118 pixels: 30000 already gives 3.54e9, more than a 32-bit int
    // holds, and 1e30 is beyond 64 bits too. The limit must therefore be applied before the
    // conversion to an integer.
    const Extended cases[] = {30000, -30000, 1e12L, -1e12L, 1e30L, -1e30L};
    for (const Extended value : cases) {
        SCOPED_TRACE(static_cast<double>(value));
        ImpulseResponse1.fill(0);
        ImpulseResponse1[100] = value;
        IrPeak1 = value;
        scale = {0.001L, 0.001L};  // the peak of a response measured before
        TimeWindowControls c;
        c.Kind = 1;
        // With automatic scaling the scale would follow the new peak and the sample would fit, so
        // nothing would be clipped.
        c.YAutoScale = false;
        const TimePlotModel m = Build(c);
        const PlotPath* trace = PathOf(m, TimeGraphPalette.DataL);
        ASSERT_NE(trace, nullptr);
        int highest = m.ZeroY, lowest = m.ZeroY;
        for (const PathStep& s : trace->Steps) {
            highest = std::min(highest, s.P.y());
            lowest = std::max(lowest, s.P.y());
        }
        EXPECT_EQ(value > 0 ? highest : lowest, value > 0 ? m.Top : m.Top + m.H);
        // The other extreme has to stay on the zero line, because a wrapped offset could throw the
        // trace to the opposite side.
        EXPECT_EQ(value > 0 ? lowest : highest, m.ZeroY);
    }
}

TEST_F(TimePlotTest, GridLinesEvery94SamplesAt376Pixels) {
    TimeWindowControls c;
    const QImage image = Render(Build(c));
    // Five pixels below the plot's top. The silent trace runs along the zero line, so this row
    // shows just grid and background.
    const int y = 20 + 5;
    // A fourth line would fall on 40 + 376, the right border. The pixel to the left of each line
    // must be background, so a line that is shifted or too wide fails.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Bgr(image, 40 + 94 * k, y), TimeGraphPalette.Grid) << k;
        EXPECT_EQ(Bgr(image, 40 + 94 * k - 1, y), TimeGraphPalette.Background) << k;
    }
}

TEST_F(TimePlotTest, SelectionCaptionAndWindowCurve) {
    for (int i = 0; i < 8192; ++i) ImpulseResponse1[static_cast<std::size_t>(i)] = 0.25L;
    IrPeak1 = 1;
    CurrentWindowName = "Full-Hanning";
    IrSelectionA = {100, 300, true};
    TimeWindowControls c;
    c.Kind = 1;
    const TimePlotModel m = Build(c);
    const PlotPath* curve = PathOf(m, TimeGraphPalette.SelectionAWindow);
    ASSERT_NE(curve, nullptr);
    // A Hanning window peaks in the middle of the selection at the plot's half height (YZoom 32768).
    int top = m.Height;
    for (const PathStep& s : curve->Steps) top = std::min(top, s.P.y());
    // 138 - 118 = 20, the top of the plot. Data at a quarter of the peak reaches only about 29
    // pixels, so the curve must have a scale of its own.
    EXPECT_EQ(top, m.ZeroY - m.H / 2);
    bool caption = false;
    for (const PlotItem& item : m.Items)
        if (const auto* t = std::get_if<PlotText>(&item)) caption |= t->Text == "I.R. Selection A (Ch.1)";
    EXPECT_TRUE(caption);
}

// A click on the last sample leaves a selection of it and the element after it (8191..8192); the end
// readout "X=8192" must show element 8192, not repeat sample 8191's value.
TEST_F(TimePlotTest, SelectionReadoutsAtTheDataEndShowTheirOwnElements) {
    struct Case {
        int kind, channels;
        Extended *last, *past;
    };
    // Each row points at sample 8191 and the element after it in the channel being read. The
    // second impulse response has its own array, while the stereo scope interleaves, so its right
    // channel sits at 2 x i + 1.
    const Case cases[] = {{1, 1, &ImpulseResponse1[8191], &ImpulseResponse1[8192]},
                          {1, 2, &ImpulseResponse2[8191], &ImpulseResponse2[8192]},
                          {0, 2, &ScopeData[2 * 8191 + 1], &ScopeData[2 * 8192 + 1]}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << ", channels " << k.channels);
        SetInput(8192, k.channels);
        *k.last = 0.25L;
        *k.past = -0.75L;
        // The last field is the channel counted from 0, so two channels select the right one.
        const TimeSelection selection{8191, 8192, true, k.channels - 1};
        (k.kind == 0 ? ScopeSelection : IrSelectionA) = selection;
        TimeWindowControls c;
        c.Kind = k.kind;
        c.XZoom = 1100;  // the whole data in view
        std::vector<std::string> ys;
        // rfind at position 0 tests for a prefix. Items is a data member, so the loop's reference
        // keeps the temporary model alive; if it were returned by a function, the model would be
        // gone before the first pass.
        for (const PlotItem& item : Build(c).Items)
            if (const auto* t = std::get_if<PlotText>(&item); t && t->Text.rfind("Y=", 0) == 0) ys.push_back(t->Text);
        // Start comes first, then End. The two values differ in sign and size, so a repeated or
        // swapped readout cannot pass.
        EXPECT_EQ(ys, (std::vector<std::string>{"Y=0.250000", "Y=-0.750000"}));
    }
}

TEST_F(TimePlotTest, HidingChannelOneHidesTheFreeFieldAndTheInfoBox) {
    FreeFieldIr = {true, "ref.ire", 8192, 48000, 0, 100, 10, 1};
    for (int i = 0; i < 8192; ++i) FreeFieldIrData[static_cast<std::size_t>(i)] = 0.5L;
    TimeWindowControls c;
    c.Kind = 1;
    c.FreeFieldOverlay = true;
    c.InfoMode = 2;
    const TimePlotModel shown = Build(c);
    const PlotPath* ff = PathOf(shown, TimeGraphPalette.FreeFieldNoDataSelected);
    ASSERT_NE(ff, nullptr);
    // The 0 and 100 in FreeFieldIr bound its selected part. At one sample a column step 50 lies
    // inside and takes the selected colour, while step 200 lies outside; the colour is kept for
    // each step, not for the path.
    EXPECT_EQ(ff->Steps[50].Colour, TimeGraphPalette.FreeFieldDataSelected);
    EXPECT_EQ(ff->Steps[200].Colour, TimeGraphPalette.FreeFieldNoDataSelected);
    c.ShowLeft = false;
    const TimePlotModel hidden = Build(c);
    EXPECT_EQ(PathOf(hidden, TimeGraphPalette.FreeFieldNoDataSelected), nullptr);
    // At least seven items have to go: the six lines of the information box and the free-field
    // path.
    EXPECT_LT(hidden.Items.size(), shown.Items.size() - 6);
    // Another sample rate: never drawn.
    c.ShowLeft = true;
    FreeFieldIr.SampleRate = 44100;
    EXPECT_EQ(PathOf(Build(c), TimeGraphPalette.FreeFieldNoDataSelected), nullptr);
}

TEST_F(TimePlotTest, InformationBoxLinesByRateChannelsAndSignal) {
    struct Case {
        int rate, channels, signalType, peakIndex;
        Extended peak;
        const char *peakLine, *signalLine, *rateLine;
    };
    // Peak time = index / rate x 1000 to 3 decimals; the signal line is the settings list's item text.
    const Case cases[] = {
        {48000, 1, 4, 38, 0.290192L, "I.R. Peak: t=0.792 ms,  Y=0.3 Volts Peak", "8K     MLS  (Taps 13,4,3,1)",
         "Fs: 48000 Hz - Dt: 0.021 ms"},
        {44100, 2, 22, 441, -0.26L, "I.R. Peaks t=10.000 ms,  Y=-0.3 (L)Volts Peak", "Custom Signal",
         "Fs: 44100 Hz - Dt: 0.023 ms"},
        {8000, 1, 20, 3, 0.5L, "I.R. Peak: t=0.375 ms,  Y=0.5 Volts Peak",
         "Latency Time Calibration Signal (Modified Sweep)", "Fs: 8000 Hz - Dt: 0.125 ms"},
    };
    AmpliCalibration.LabelLin = "Volts Peak";
    // In the first row 38 / 48000 s is 0.792 ms and 1 / 48000 s is a Dt of 0.021 ms. Peak values
    // are rounded to one decimal and keep their sign, so -0.26 reads -0.3.
    for (const Case& k : cases) {
        PcmInSamplingFrequency = k.rate;
        SetInput(8192, k.channels);
        MLSType = k.signalType;
        IrPeakIndex1 = k.peakIndex;
        IrPeak1 = k.peak;
        TimeWindowControls c;
        c.Kind = 1;
        c.InfoMode = 2;
        c.Caption = "Impulse Response 1";
        const TimePlotModel m = Build(c);
        std::vector<std::string> lines;
        // The box's lines are recognised by their shared left edge, 40 + 376 - 175 = 241.
        for (const PlotItem& item : m.Items)
            if (const auto* t = std::get_if<PlotText>(&item); t && t->X == 40 + m.W - 175) lines.push_back(t->Text);
        // Stops the test when a line is missing, because the checks below index up to 5.
        ASSERT_EQ(lines.size(), 6u) << k.rate;
        EXPECT_EQ(lines[1], k.peakLine);
        EXPECT_EQ(lines[3], k.signalLine);
        EXPECT_EQ(lines[4], k.rateLine);
        EXPECT_EQ(lines[5], "Filename: Impulse Response 1");
    }
}

TEST_F(TimePlotTest, WarningsOfTheSignalAndInputLength) {
    // Collects warnings by their place in the corner, not by wording, so an unexpected one is
    // caught as well.
    const auto texts = [&](int kind) {
        TimeWindowControls c;
        c.Kind = kind;
        std::vector<std::string> t;
        for (const PlotItem& item : Build(c).Items)
            if (const auto* p = std::get_if<PlotText>(&item); p && p->X == 2 && p->Y == 1) t.push_back(p->Text);
        return t;
    };
    using Texts = std::vector<std::string>;
    MLSType = 2;  // order 12 against 8192 input samples
    EXPECT_EQ(texts(0), Texts{"Different MLS length and INPUT length!"});
    // 4096 samples match order 12, since 2^12 = 4096, and the warning goes away.
    SetInput(4096);
    EXPECT_EQ(texts(1), Texts{});
    // The input length is still 4096 here. A sine is a normal signal for the scope, but an impulse
    // response needs an MLS, so only kind 1 warns.
    MLSType = 21;  // the 1 kHz sine
    EXPECT_EQ(texts(0), Texts{});
    EXPECT_EQ(texts(1), Texts{"Inpulse Response can be measured only using MLS signal!"});
}

class TimeExportTest : public TimeWindowTest {};

TEST_F(TimeExportTest, ExportOf3000By2000IsRenderedAt3000By1000AtScale3) {
    TTimeChild& w = Open(0);
    // The limit cuts the height to 1000. At scale 3 the margins grow too: the left border moves
    // from 40 to 120 and the top one from 20 to 60, which puts y = 70 ten pixels inside the plot.
    const QImage image = w.RenderImage(LimitedImageSize({3000, 2000}));
    ASSERT_EQ(image.size(), QSize(3000, 1000));
    const int y = 3 * 20 + 10;  // inside the plot, above the zero line
    EXPECT_EQ(Bgr(image, 3 * 40, y), TimeGraphPalette.Grid) << "left border at 3 x 40";
    EXPECT_NE(Bgr(image, 40, y), TimeGraphPalette.Grid);
    // The margins are shared globals. If the export left 120 behind, the next layout for the
    // screen would start from the wrong border.
    EXPECT_EQ(GraphMarginLeft, 40) << "the screen layout is restored";
    // A picture of 799 by 300 stays at scale 1, with the border back at 40.
    const QImage narrow = w.RenderImage({799, 300});
    EXPECT_EQ(Bgr(narrow, 40, 30), TimeGraphPalette.Grid);
}

}  // namespace
}  // namespace velquor::test
