// One impulse-response window drawing: stereo, 2^18 points per channel at
// full zoom-out, selection A of 4096 points with its Full-Hanning curve, on
// a 1000 x 450 plot. Each iteration is a refresh point (the picture computed
// from the data: per-column peaks, curve, texts) and its rendering.
// Prints the median time and its ratio to the goal of 8 ms; exit 1 when missed.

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
#include "graphs/GraphPalettes.h"
#include "graphs/TimePlotModel.h"
#include "graphs/TimePlotRenderer.h"

namespace {

using namespace velquor;

constexpr double kGoalMs = 8.0;
constexpr int kPoints = 1 << 18;
std::vector<double> g_times;

void BM_TimePaint(benchmark::State& state) {
    ResetSharedState();
    ResetTimeGraphPalette();
    PcmInSamplingFrequency = 48000;
    PcmInChannels = 2;
    PcmInBits = 16;
    PcmInBytesInBuffer = kPoints * 2 * 2;
    CurrentWindowName = "Full-Hanning";
    ShowWeighWind = true;
    SetGraphPrintScale(1);
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> uniform(-0.01, 0.01);
    for (int i = 0; i < kPoints; ++i) {
        ImpulseResponse1[static_cast<std::size_t>(i)] = uniform(rng);
        ImpulseResponse2[static_cast<std::size_t>(i)] = uniform(rng);
    }
    ImpulseResponse1[1000] = IrPeak1 = 0.5L;
    IrPeakIndex1 = 1000;
    IrSelectionA = {900, 900 + 4095, true};

    const int width = 1000 + GraphMarginLeft + GraphMarginRight;
    const int height = 450 + GraphMarginTop + GraphMarginBottom;
    TimeWindowControls controls;
    controls.Kind = 1;
    controls.XZoom = XZoomMaxOf(CurrentTimeFormat(), 1000);  // all data in the plot
    TimeWindowScale scale;
    QImage image(width, height, QImage::Format_RGB32);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TimePlotModel model = BuildTimePlot(controls, scale, width, height);
        Canvas canvas(image);
        RenderTimePlot(canvas, model);
        g_times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(model.Items.size());
    }
}
BENCHMARK(BM_TimePaint)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);  // fonts for the labels
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return bench::CouldNotRun;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_times.empty()) return bench::CouldNotRun;
    std::sort(g_times.begin(), g_times.end());
    const double median = g_times[g_times.size() / 2];
    std::printf("\nTime window drawing, stereo 2^18 points, selection A of 4096, 1000 x 450: median %.2f ms, "
                "%.2f x the goal of %.0f ms (%s)\n",
                median, median / kGoalMs, kGoalMs, median <= kGoalMs ? "met" : "MISSED");
    return median <= kGoalMs ? bench::GoalsMet : bench::GoalMissed;
}
