// The room-acoustics plot, table and graph drawn on a canvas: the curve's
// rows and its clamping to the edges, the read-out texts, the red r flag,
// the autoscale, the table's labels and the graph's drawn bars and scale.

#include <cmath>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "plugins/roomacoustics/RoomCurves.h"
#include "plugins/roomacoustics/window/RoomParamView.h"
#include "plugins/roomacoustics/window/RoomPlot.h"
#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

constexpr std::uint32_t Lime = 0x00FF00, Red = 0x0000FF, Blue = 0xFF0000, Navy = 0x800000;

struct Drawing {
    Drawing() : image(PlotBoxWidth, PlotBoxHeight, QImage::Format_RGB32), canvas(image) {}
    QImage image;
    Canvas canvas;
};

// 48 kHz, 4096 samples, the window 0..10 ms (480 samples over 511 columns).
RoomPlotPicture Picture(int kind, const std::vector<Extended>& values) {
    RoomPlotPicture p;
    p.Kind = kind;
    p.Values = values.data();
    p.DataLength = int(values.size()) - 1;
    p.SampleRate = 48000;
    return p;
}

TEST(RoomPlotDrawing, CurveRowsAndLevelsBeyondTheScaleOnTheEdges) {
    test::TestApp();
    struct Case {
        int kind;
        Extended value;
        int row;  // plot 20..253, h = 232, middle 136
    };
    const Case cases[] = {
        {CurveTimeData, 0.5L, 136 - 58},        // half the full scale: a quarter of h above the middle
        {CurveTimeData, 3, 136 - 116},          // beyond the full scale: the top edge
        {CurveStepResponse, -0.25L, 136 + 29},  // the step response is linear too
        {CurveSchroeder, -50, 20 + 116},        // Top 0, Range 100: the middle
        {CurveLogSquared, 10, 20},              // above Top: the top edge
        {CurveCumulative, -150, 20 + 232},      // below Top - Range: the bottom edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<Extended> values(4097, c.value);
        Drawing d;
        DrawRoomPlot(d.canvas, Picture(c.kind, values));
        EXPECT_EQ(d.canvas.Pixel(300, c.row), Lime);
        EXPECT_NE(d.canvas.Pixel(300, c.row + 3), Lime);
    }
}

TEST(RoomPlotDrawing, NothingToMapDrawsNoCurve) {
    test::TestApp();
    std::vector<Extended> values(4097, 0.5L);
    RoomPlotPicture p = Picture(CurveTimeData, values);
    p.LinearFullScale = 0;  // a zoom before any peak
    Drawing d;
    DrawRoomPlot(d.canvas, p);
    p.LinearFullScale = 1;
    p.MinTimeMs = p.MaxTimeMs = 200;  // the whole window beyond the data
    Drawing beyond;
    DrawRoomPlot(beyond.canvas, p);
    for (int x = 41; x < 550; ++x) {
        for (int y = 21; y < 253; ++y) {
            ASSERT_NE(d.canvas.Pixel(x, y), Lime);
            ASSERT_NE(beyond.canvas.Pixel(x, y), Lime);
        }
    }
}

TEST(RoomPlotDrawing, ReadOutsAndThePoorFitFlag) {
    EXPECT_EQ(CursorText(1, NoEnergyDB), "t=1.00   Y=-inf");
    EXPECT_EQ(CursorText(2.5L, -12.345678L), "t=2.50   Y=-12.34568");
    EXPECT_EQ(T60Text(-1), "[-!!-]");
    EXPECT_EQ(T60Text(1234.4L), "1234.40");
    EXPECT_TRUE(PoorCorrelation(-0.9L));
    EXPECT_FALSE(PoorCorrelation(-0.95L));
    EXPECT_FALSE(PoorCorrelation(0));  // a range too short to fit

    test::TestApp();
    std::vector<Extended> values(4097, -30);
    for (Extended r : {-0.5L, -0.99L}) {
        RoomPlotPicture p = Picture(CurveSchroeder, values);
        p.Fit.R = r;
        Drawing d;
        DrawRoomPlot(d.canvas, p);
        const PlotRect rect = PlotRectOf(PlotBoxWidth, PlotBoxHeight, 0);
        bool red = false;
        for (int x = rect.Left + 437; x < rect.Left + 480; ++x) red = red || d.canvas.Pixel(x, rect.Bottom + 32) == Red;
        EXPECT_EQ(red, r == -0.5L);
    }
}

TEST(RoomPlotDrawing, AutoscaleFloorsTheMinimumAndTheLastEqualMaximumWins) {
    std::vector<Extended> curve(2001);
    for (int i = 0; i <= 2000; ++i) curve[i] = -120.0L * i / 2000;
    curve[0] = 50;  // sample 0 is never scanned
    curve[700] = 0;
    AutoScale a = AutoScaleOf(CurveSchroeder, curve.data(), {0, 2000});
    EXPECT_EQ(a.TopGraph, 2);
    EXPECT_EQ(a.RangeGraph, 104);
    EXPECT_EQ(a.ScalePeakIndex, 700);
    EXPECT_EQ(a.ScalePeak, 0);

    std::vector<Extended> data(101, 0);
    data[10] = -0.75L;
    data[90] = 0.75L;
    a = AutoScaleOf(CurveTimeData, data.data(), {0, 100});
    EXPECT_TRUE(a.Linear);
    EXPECT_EQ(a.ScalePeak, 0.75L);
    EXPECT_EQ(a.ScalePeakIndex, 10);  // only a strictly larger magnitude replaces it
}

TEST(RoomParamView, LabelsFollowTheCustomSettings) {
    ParamViewSettings s;
    const std::vector<std::string> labels = TableRowLabels(s);
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels[4], "RT15 (ms)");
    EXPECT_EQ(labels[5], "r -10..-25");
    EXPECT_EQ(labels[9], "C80 (dB)");
    s.ViewAcGraph = 2;
    EXPECT_EQ(GraphParameterName(s), "RT15");
    s.ViewAcGraph = 6;
    s.Ccustom = 50;
    EXPECT_EQ(GraphParameterName(s), "C50");
}

TEST(RoomParamView, GraphDrawsTheChosenBandsAndScalesToThem) {
    test::TestApp();
    BandResults results{};
    for (int k = 0; k < OctaveRows; ++k) results[k].RT20 = 100 * (k + 1);
    results[OctaveUnfilteredRow].RT20 = 250;
    ParamViewSettings s;
    EXPECT_EQ(GraphScale(results, s), 900);
    s.GrRange1 = 3;
    s.GrRange2 = 5;
    EXPECT_EQ(GraphScale(results, s), 500);

    Drawing d;
    const PlotRect r = PlotRectOf(PlotBoxWidth, PlotBoxHeight, 2);
    DrawParamGraph(d.canvas, r, results, s);
    const int C = (r.Right - r.Left) / 10, base = r.Bottom + 196;
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const bool drawn = (k >= 2 && k <= 4) || k == 9;
        EXPECT_EQ(d.canvas.Pixel(r.Left + k * C + 20, base - 1), drawn ? (k == 9 ? Navy : Blue) : 0);
    }
    // Band 5 holds the scale: 110 pixels; band 3 (300 of 500) 66.
    EXPECT_EQ(d.canvas.Pixel(r.Left + 4 * C + 20, base - 105), Blue);
    EXPECT_EQ(d.canvas.Pixel(r.Left + 2 * C + 20, base - 60), Blue);
    EXPECT_NE(d.canvas.Pixel(r.Left + 2 * C + 20, base - 75), Blue);

    // All values 0: one-pixel bars, no division by zero.
    BandResults zero{};
    for (auto& row : zero) row.RT20 = 0;
    Drawing flat;
    DrawParamGraph(flat.canvas, r, zero, s);
    EXPECT_NE(flat.canvas.Pixel(r.Left + 4 * C + 20, base - 3), Blue);
}

}  // namespace
}  // namespace velquor
