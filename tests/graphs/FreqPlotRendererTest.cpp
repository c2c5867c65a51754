#include "graphs/FreqPlotRenderer.h"

#include <cmath>

#include <QImage>
#include <gtest/gtest.h>

#include "GraphsFixture.h"
#include "core/files/DataFileWriters.h"
#include "core/scales/AxisMapping.h"
#include "core/shared/SettingsStore.h"
#include "graphs/SpectrumOverlay.h"
#include "platform/math/ComplexFFT.h"
#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

constexpr int Kind = 2;  // the Scope selection's spectrum, bank 0
constexpr int N = 4096;

class FreqPlotTest : public test::GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        test::TestApp();
        view = test::LogDbView();
        controls.UserScale = true;  // a fixed dB range: rows are known in advance
        UserLogTop = 20;
        UserLogBottom = -100;
        geometry = FreqPlotGeometryOf(500, 300);
    }

    // A sine of amplitude a centred on bin `bin`, transformed with the Rectangular window.
    static void SineSpectrum(double a, int bin) {
        auto& bank = DataBank[0];
        bank.fill({});
        for (int n = 0; n < N; ++n) bank[n + 1] = {a * std::sin(2 * M_PI * bin * n / N), 0};
        ASSERT_TRUE(ComplexFFT(bank, 12));
    }

    QImage Render() {
        RefreshFreqPlot(Kind, view, controls, extremes, geometry, model);
        QImage image(geometry.PanelWidth, geometry.PanelHeight, QImage::Format_RGB32);
        Canvas canvas(image);
        RenderFreqPlot(canvas, model, FreqGraphPalette);
        return image;
    }

    static std::uint32_t At(const QImage& image, int x, int y) { return test::PixelAt(image, x, y); }

    // Topmost row of the plot that holds a pixel of the colour left of column
    // `right` (the overlay labels stand at the right), -1 for none.
    int TopRowOf(const QImage& image, std::uint32_t colour, int right = 1 << 20) const {
        for (int y = geometry.T; y <= geometry.B(); ++y)
            for (int x = geometry.L + 1; x < std::min(right, geometry.R()); ++x)
                if (At(image, x, y) == colour) return y;
        return -1;
    }

    int ExpectedRow(double db) const {
        return geometry.B() - static_cast<int>(std::lround(geometry.H * (db - UserLogBottom) / (UserLogTop - UserLogBottom)));
    }

    Spectrum_ViewState view;
    FreqPlotControls controls;
    FreqExtremes extremes;
    FreqPlotGeometry geometry;
    FreqPlotModel model;
};

TEST_F(FreqPlotTest, BinCentredSineLiesOnItsDbRow) {
    for (const double a : {4.0, 0.5, 0.01}) {
        SineSpectrum(a, 171);  // 2003.9 Hz
        const QImage image = Render();
        ASSERT_FALSE(model.NoData);
        EXPECT_NEAR(TopRowOf(image, FreqGraphPalette.Data), ExpectedRow(20 * std::log10(a)), 1) << a;
    }
}

// A bin that falls on the left edge column of the logarithmic axis is drawn
// at its own level, not at the row of 0 dB.
TEST_F(FreqPlotTest, FlatSpectrumStaysOnItsRowWhenTheFirstBinFallsOnTheLeftEdge) {
    struct Case { int order; int minFreq; };
    for (const Case c : {Case{14, 50}, {12, 47}, {13, 35}}) {
        OrdineFFT = c.order;
        const int n = 1 << c.order;
        view.MinFreq = c.minFreq;
        view.MaxFreq = 20000;
        const Extended df = 48000.0L / n;
        const int k0 = FreqToBin(c.minFreq);
        ASSERT_EQ(LogAxisPos(geometry.W, c.minFreq, 20000, (k0 - 1) * df), geometry.L) << c.order;
        auto& bank = DataBank[0];
        for (int k = 0; k <= n; ++k) bank[k] = {0.005 * n, 0};  // 2|X|/N = 0.01: -40 dB
        const QImage image = Render();
        EXPECT_NEAR(TopRowOf(image, FreqGraphPalette.Data), ExpectedRow(-40), 1) << c.order << " " << c.minFreq;
    }
}

TEST_F(FreqPlotTest, GridLinesFollowTheAxisMapping) {
    SineSpectrum(1, 171);
    const QImage log = Render();
    const int x1k = LogAxisPos(geometry.W, 50, 20000, 1000);
    EXPECT_EQ(At(log, x1k, geometry.T + 3), FreqGraphPalette.Grid);
    EXPECT_NE(At(log, x1k + 2, geometry.T + 3), FreqGraphPalette.Grid);
    EXPECT_EQ(At(log, LogAxisPos(geometry.W, 50, 20000, 10000), geometry.T + 3), FreqGraphPalette.Grid);

    view.XAxis = XAxisLinear;  // 100..4000 Hz holds no multiple of 5 kHz: no vertical line at all
    view.MinFreq = 100;
    view.MaxFreq = 4000;
    const QImage linear = Render();
    for (int x = geometry.L + 1; x < geometry.R(); ++x)
        ASSERT_NE(At(linear, x, geometry.T + 3), FreqGraphPalette.Grid) << x;
}

// The logo stands in the top right corner, 4 pixels in and 2 down, only while it is switched on.
TEST_F(FreqPlotTest, TheLogoFollowsItsSwitchInTheTopRightCorner) {
    SineSpectrum(1, 171);
    const bool before = LLog;
    LLog = false;
    const QImage without = Render();
    LLog = true;
    const QImage with = Render();
    LLog = before;
    const QRect corner(geometry.PanelWidth - 14 - 4, 2, 15, 16);
    int inside = 0;
    for (int y = 0; y < geometry.PanelHeight; ++y)
        for (int x = 0; x < geometry.PanelWidth; ++x)
            if (At(with, x, y) != At(without, x, y)) {
                ASSERT_TRUE(corner.contains(x, y)) << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 10);
}

TEST_F(FreqPlotTest, AllZeroBankShowsTheNoticeOnly) {
    DataBank[0].fill({});
    const QImage image = Render();
    EXPECT_TRUE(model.NoData);
    bool notice = false;
    for (int y = 1; y < 12; ++y)
        for (int x = 2; x < 200; ++x) notice = notice || At(image, x, y) == NoticeColour;
    EXPECT_TRUE(notice);
    EXPECT_EQ(TopRowOf(image, FreqGraphPalette.Data), -1);

    SineSpectrum(1, 171);
    const QImage drawn = Render();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_NE(At(drawn, x, y), NoticeColour);
}

TEST_F(FreqPlotTest, PaintingTwiceGivesTheSamePictureAndLeavesTheModel) {
    SineSpectrum(2, 300);
    RefreshFreqPlot(Kind, view, controls, extremes, geometry, model);
    const FreqPlotModel before = model;
    QImage first(geometry.PanelWidth, geometry.PanelHeight, QImage::Format_RGB32);
    QImage second = first;
    {
        Canvas c(first);
        RenderFreqPlot(c, model, FreqGraphPalette);
    }
    DataBank[0].fill({});  // data changed but no refresh point yet: the picture stays
    {
        Canvas c(second);
        RenderFreqPlot(c, model, FreqGraphPalette);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(model.PixelValues, before.PixelValues);
}

TEST_F(FreqPlotTest, OverlayAtSixDbIsTheDataRaisedAndLabelled) {
    SineSpectrum(1, 171);
    DataBank[0][1] = {0.25, 0};  // a DC value: the first bin keeps it
    const std::string file = (temp_ / "Overlay1.spe").string();
    ASSERT_TRUE(SaveSpectrumFile(DataBank[0], std::string(20, ' '), Kind, file, (N + 1) * 16, 48000, 16, 128, "MONO",
                                 "Overlay 1"));
    std::vector<ComplexValue> raised;
    ASSERT_TRUE(LoadOverlaySpectrum(file, 6, N, raised));
    EXPECT_EQ(raised[1].Re, DataBank[0][1].Re);
    const double g = std::pow(10.0, 6 / 20.0);
    EXPECT_NEAR(g, 1.99526, 1e-5);
    for (int k : {2, 172, N / 2 + 1, N + 2 - 172})
        EXPECT_NEAR(std::hypot(raised[k].Re, raised[k].Im), g * std::hypot(DataBank[0][k].Re, DataBank[0][k].Im),
                    1e-9 * N)
            << k;

    FreqOverlays[0] = {true, file, 6, 0x00FFFF};
    FreqOverlays[1] = {true, (temp_ / "missing.spe").string(), 0, 0xFF00FF};
    controls.OverlayWindowShowing = true;
    const QImage image = Render();
    ASSERT_EQ(model.Overlays.size(), 1u);
    EXPECT_FALSE(FreqOverlays[1].Enabled);  // a failing slot is disabled, reported once
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(OverlayLabel(1, 6), "OVL 1 Offs.6dB");
    EXPECT_EQ(OverlayLabel(2, 0), "");

    // The overlay curve peaks 6.02 dB above the data.
    EXPECT_NEAR(TopRowOf(image, 0x00FFFF, geometry.L + geometry.W - 68), ExpectedRow(6.0206), 1);

    // The label: the same text written alone on black gives the same pixels.
    QImage alone(image.size(), QImage::Format_RGB32);
    alone.fill(Qt::black);
    Canvas c(alone);
    c.Font = {"Small Fonts", GraphSmallFontSize, 0x00FFFF};
    c.Brush = {0, BrushStyle::Solid};
    const int x = geometry.L + geometry.W - 68;
    c.TextOut(x, 22, "OVL 1 Offs.6dB");
    for (int y = 22; y < 22 + c.TextHeight("O"); ++y)
        for (int i = x; i < x + c.TextWidth("OVL 1 Offs.6dB"); ++i)
            ASSERT_EQ(At(image, i, y), At(alone, i, y)) << i << "," << y;

    controls.OverlayWindowShowing = false;  // closed overlay window: nothing over the curve
    Render();
    EXPECT_TRUE(model.Overlays.empty());
}

// A slot still enabled with a file of another rate or FFT size (chosen with
// "File", or left from before a settings change) would put a 2 kHz peak at
// 2177 Hz (44.1 kHz file at 48 kHz) or 4 kHz (4096 points read as 8192).
TEST_F(FreqPlotTest, OverlayOfAnotherRateOrSizeIsNotDrawn) {
    SineSpectrum(1, 171);
    const std::string file = (temp_ / "Overlay1.spe").string();
    struct Case {
        const char* name;
        int rate, order;
        bool drawn;
    };
    const Case cases[] = {
        {"matching", 48000, 12, true},
        {"another rate", 44100, 12, false},
        {"another FFT size", 48000, 13, false},
    };
    controls.OverlayWindowShowing = true;
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveSpectrumFile(DataBank[0], std::string(20, ' '), Kind, file, (N + 1) * 16, c.rate, 16, 128,
                                     "MONO", "Overlay 1"));
        OrdineFFT = c.order;
        FreqOverlays[0] = {true, file, 0, 0x00FFFF};
        Render();
        EXPECT_EQ(model.Overlays.size(), c.drawn ? 1u : 0u) << c.name;
        EXPECT_TRUE(Messages().empty()) << c.name;  // the overlay window's mark reports it, no message box
        OrdineFFT = 12;
    }
}

TEST_F(FreqPlotTest, QualityControlVerdictAndSwitchOff) {
    SineSpectrum(1, 171);
    auto maskFile = [&](const char* name, double a) {
        SineSpectrum(a, 171);
        const std::string file = (temp_ / name).string();
        EXPECT_TRUE(SaveSpectrumFile(DataBank[0], std::string(20, ' '), Kind, file, (N + 1) * 16, 48000, 16, 128,
                                     "MONO", name));
        return file;
    };
    const std::string upper = maskFile("up.spe", 2);
    const std::string lower = maskFile("lo.spe", 0.5);
    SineSpectrum(3, 171);
    QualityControl = {upper, lower, 1900, 2100};
    controls.QualityControlOn = true;
    Render();
    ASSERT_TRUE(model.Qc);
    EXPECT_TRUE(model.Qc->Verdict.Upper);
    EXPECT_FALSE(model.Qc->Verdict.Lower);

    QualityControl.ToHz = 1000;  // reversed range: off, with its message
    Render();
    EXPECT_FALSE(model.Qc);
    EXPECT_FALSE(controls.QualityControlOn);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please check frequency range. Quality Control disabled"});
}

}  // namespace
}  // namespace velquor

namespace velquor {
namespace {

class FreqPlotMoreTest : public FreqPlotTest {};

TEST_F(FreqPlotMoreTest, AutoscaleTakesTheWholeSpectrumNotThePlottedRange) {
    SineSpectrum(1, 171);  // 2 kHz
    DataBank[0][1500] = {N / 2.0 * 8, 0};  // 17.6 kHz, outside the plot
    view.MaxFreq = 5000;
    controls.UserScale = false;
    controls.RoundDb = false;
    Render();
    EXPECT_NEAR(static_cast<double>(model.Extremes.Max), 20 * std::log10(8.0), 1e-6);
    EXPECT_EQ(model.Extremes.MaxIndex, 1500);
    EXPECT_NEAR(static_cast<double>(model.Limits.Top), 20 * std::log10(8.0), 1e-6);

    controls.Autoscale = false;  // the stored extremes stay while the data change
    DataBank[0][1500] = {};
    Render();
    EXPECT_EQ(model.Extremes.MaxIndex, 1500);
}

TEST_F(FreqPlotMoreTest, NarrowRangeIsWidenedAtTheRefreshPoint) {
    SineSpectrum(1, 171);
    view.MinFreq = 1000;
    view.MaxFreq = 1001;
    Render();
    EXPECT_EQ(view.MaxFreq, 1094);
    EXPECT_EQ(model.View.MaxFreq, 1094);
}

// Widened to eight bins, a range at the top must not pass half the rate: bins
// above it mirror the spectrum below it.
TEST_F(FreqPlotMoreTest, WidenedRangeStaysBelowHalfTheRate) {
    struct Case {
        int order, min, max;
    };
    PcmInSamplingFrequency = 44100;
    for (const Case c : {Case{10, 21984, 22006},   // panned to the top (track bar 997, zoom one step above)
                         Case{12, 30000, 40000}}) {  // a range kept from a window at 96 kHz
        OrdineFFT = c.order;
        const double eightBins = 8 * 44100.0 / (1 << c.order);  // 344.5 and 86.1 Hz
        DataBank[0].fill({});
        DataBank[0][1] = {1, 0};
        view.MinFreq = c.min;
        view.MaxFreq = c.max;
        Render();
        EXPECT_EQ(view.MaxFreq, 22050) << c.order;
        EXPECT_EQ(view.MinFreq, static_cast<int>(std::floor(22050 - eightBins))) << c.order;
    }
}

TEST_F(FreqPlotMoreTest, KindWithoutBankIsReportedOnceAndNotDrawn) {
    SineSpectrum(1, 171);
    PluginTable[12].ToMainScheme[0] = 255;
    for (int i = 0; i < 3; ++i) RefreshFreqPlot(12, view, controls, extremes, geometry, model);
    EXPECT_FALSE(model.BankValid);
    EXPECT_EQ(Messages().size(), 1u);
}

// A flat spectrum of level a: an octave band holds a^2 per bin over its width
// in bins; the widest band drawn, 16 kHz (11314..22627 Hz at 48 kHz), is the largest.
TEST_F(FreqPlotMoreTest, OctaveViewScalesToTheBandsOfTheDataItDraws) {
    view.XAxis = XAxisOctaveBands;
    view.Octave = OctaveWhole;
    controls.UserScale = false;
    controls.RoundDb = false;
    const Extended widest = 1000.0L * 16 * (std::sqrt(2.0L) - 1 / std::sqrt(2.0L));
    for (const double a : {0.001, 0.1, 1.0, 0.01}) {  // each drawing follows a measurement of another level
        for (int k = 0; k <= N; ++k) DataBank[0][k] = {a * N / 2, 0};
        Render();
        ASSERT_FALSE(model.NoData);
        const double expected = 20 * std::log10(a) + 10 * std::log10(static_cast<double>(widest / (48000.0L / N)));
        EXPECT_NEAR(static_cast<double>(model.Extremes.Max), expected, 1e-6) << a;
        EXPECT_NEAR(static_cast<double>(model.Limits.Top), expected, 1e-6) << a;
    }
    DataBank[0].fill({});  // the selection is gone: its old bands are not drawn
    Render();
    EXPECT_TRUE(model.NoData);
}

// From 50 Hz to 20 kHz the 63 Hz octave (44.5..89 Hz) and the 16 kHz octave
// (11.3..22.6 kHz) reach past the plot: their bars and labels end at the frame.
TEST_F(FreqPlotMoreTest, OctaveBarsStayInsideThePlot) {
    for (int k = 0; k <= N; ++k) DataBank[0][k] = {0.01 * N / 2, 0};
    view.XAxis = XAxisOctaveBands;
    view.Octave = OctaveWhole;
    controls.UserScale = false;
    for (const int width : {500, 1200}) {
        geometry = FreqPlotGeometryOf(width, 300);
        const QImage image = Render();
        ASSERT_FALSE(model.NoData);
        ASSERT_LT(LogAxisPos(geometry.W, 50, 20000, 63 / std::sqrt(2.0)), geometry.L);
        ASSERT_GT(LogAxisPos(geometry.W, 50, 20000, 32000 / std::sqrt(2.0)), geometry.R());
        std::vector<int> barRows(static_cast<std::size_t>(width), 0);
        for (int x = 0; x < width; ++x)
            for (int y = geometry.T; y <= geometry.B(); ++y) {
                const std::uint32_t c = At(image, x, y);
                barRows[static_cast<std::size_t>(x)] +=
                    c == FreqGraphPalette.OctaveBarsColor1 || c == FreqGraphPalette.OctaveBarsColor2;
            }
        for (int x = 0; x <= geometry.L; ++x) EXPECT_EQ(barRows[static_cast<std::size_t>(x)], 0) << width << " " << x;
        for (int x = geometry.R(); x < width; ++x) EXPECT_EQ(barRows[static_cast<std::size_t>(x)], 0) << width << " " << x;
        EXPECT_GT(barRows[static_cast<std::size_t>(geometry.L + 1)], 0) << width;  // the 63 Hz band, cut at the frame
        EXPECT_GT(barRows[static_cast<std::size_t>(geometry.R() - 3)], 0) << width;  // the 16 kHz band
    }
}

TEST_F(FreqPlotMoreTest, ThirdOctaveBarsStandOnTheirBandValues) {
    SineSpectrum(1, 171);
    view.XAxis = XAxisOctaveBands;
    view.Octave = OctaveThird;
    const QImage image = Render();
    int band = 0;
    while (ThirdOctaveBandCentres[band] != 2000) ++band;
    const Extended value = ThirdOctaveBandValues[0][band];
    ASSERT_GT(value, -100);
    const int xl = LogAxisPos(geometry.W, 50, 20000, ThirdOctaveBandCentres[band] / ThirdOctaveHalfBandFactor);
    const int xr = LogAxisPos(geometry.W, 50, 20000, ThirdOctaveBandCentres[band + 1] / ThirdOctaveHalfBandFactor);
    const int y = FreqValueRow(model, value);
    EXPECT_EQ(At(image, xl + 2, y + 3), FreqGraphPalette.OctaveBarsColor1);
    EXPECT_EQ(At(image, xr - 2, y + 3), FreqGraphPalette.OctaveBarsColor2);  // the shadow on the right
    EXPECT_NE(At(image, xl + 2, y - 2), FreqGraphPalette.OctaveBarsColor1);
    EXPECT_EQ(TopRowOf(image, FreqGraphPalette.Data), -1);  // no curve on the octave axis
}

}  // namespace
}  // namespace velquor
