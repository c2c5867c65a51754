// One frequency-window drawing of an order-18 spectrum (131,072 bins), log
// axis, dB, autoscaled, on a 1000 x 450 plot: each iteration marks the data
// changed (the refresh point: extremes, reduction to pixels) and repaints.
// Prints the median time and its ratio to the goal of 8 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "bench/BenchGoals.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqPlotRenderer.h"

namespace {

using namespace velquor;

constexpr double kGoalMs = 8.0;
// Milliseconds of each iteration, added by the benchmark and sorted in main. Repetitions add to
// the same list.
std::vector<double> g_times;

void BM_FreqPaint(benchmark::State& state) {
    ResetSharedState();
    ResetFreqGraphValues();
    PcmInSamplingFrequency = 48000;
    OrdineFFT = 18;
    CurrentWindowName = "Rectangular";
    AmpliCalibration.ConstantMoltSpec = 1;
    SetGraphPrintScale(1);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> uniform(-1000.0, 1000.0);
    // Filling starts at element 1 and ends at 2^18. The fixed seed gives each run the same data,
    // and the work stays outside the timed loop.
    for (int k = 1; k <= (1 << 18); ++k) DataBank[0][k] = {uniform(rng), uniform(rng)};

    Spectrum_ViewState view;
    view.MinFreq = 50;
    view.MaxFreq = 24000;
    view.XAxis = XAxisLogarithmic;
    view.YAxis = YAxisMagnitude;
    view.YScale = YScalePowerDb;
    view.YMode = YModeDb;
    view.DrawingMode = DrawingModeDraw;
    FreqPlotControls controls;
    FreqExtremes extremes;
    // The margins are added to the panel so that 1000 x 450 remains for the plot itself.
    const FreqPlotGeometry geometry =
        FreqPlotGeometryOf(1000 + GraphMarginLeft + GraphMarginRight, 450 + GraphMarginTop + GraphMarginBottom);
    FreqPlotModel model;
    QImage image(geometry.PanelWidth, geometry.PanelHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // Timed by hand because the median needs every single duration, while the library reports
        // a mean over the iterations.
        const auto start = std::chrono::steady_clock::now();
        RefreshFreqPlot(2, view, controls, extremes, geometry, model);
        Canvas canvas(image);
        RenderFreqPlot(canvas, model, FreqGraphPalette);
        g_times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
}
// A fixed count gives 30 samples per repetition; otherwise the library would call the function
// repeatedly to find a count, and those trial calls would add times too.
BENCHMARK(BM_FreqPaint)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform when constructed. The
    // final 0 keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);  // fonts for the labels
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Nothing was timed, for instance because a filter excluded the benchmark; the median below
    // needs at least one element.
    if (g_times.empty()) return velquor::bench::CouldNotRun;
    std::sort(g_times.begin(), g_times.end());
    // For an even count this takes the upper of the two middle values: with 30 times, index 15,
    // the 16th smallest.
    const double median = g_times[g_times.size() / 2];
    std::printf("\nFrequency window drawing, order 18, 1000 x 450: median %.2f ms, %.2f x the goal of %.0f ms (%s)\n",
                median, median / kGoalMs, kGoalMs, median <= kGoalMs ? "met" : "MISSED");
    return median <= kGoalMs ? velquor::bench::GoalsMet : velquor::bench::GoalMissed;
}
