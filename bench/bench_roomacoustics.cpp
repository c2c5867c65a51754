// The room-acoustic parameters of every band, third octaves included, for the
// longest response the host hands over (262,144 samples at 48 kHz): 37 band
// evaluations in a row on the GUI thread. Printed as a ratio to the goal of 1 s.

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "plugins/roomacoustics/RoomAllBands.h"

namespace {

using namespace velquor;

constexpr int Rate = 48000;
constexpr int N = 262144;
constexpr double GoalSeconds = 1.0;

// Direct sound, then noise decaying with 1.2 s, over a floor 80 dB down.
std::vector<Extended> RoomResponse() {
    std::vector<Extended> x(TimeBankSize, 0);
    std::uint32_t seed = 1;
    const auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return Extended(seed) / 2147483648.0L - 1;
    };
    const Extended a = 13.815510557964274L / 2 / (1.2L * Rate);
    x[480] = 1;
    for (int i = 1; i <= N; ++i) x[i] += 1e-4L * noise() + (i > 960 ? 0.3L * std::exp(-a * (i - 960)) * noise() : 0);
    return x;
}

double secondsPerRun = 0;

void BM_ComputeAllBandsThirdOctaves(benchmark::State& state) {
    const std::vector<Extended> x = RoomResponse();
    auto work = std::make_unique<RoomWorkspace>();
    BandResults results{};
    AllBandsSettings settings;
    settings.CompExp13oct = true;
    for (auto _ : state) {
        ComputeAllBands(*work, {x.data(), N, Rate}, {}, settings, results);
        benchmark::DoNotOptimize(results.data());
    }
    if (results[4].RT30 < 1000 || results[4].RT30 > 1400) state.SkipWithError("the 1 kHz octave's RT30 is off");
}
BENCHMARK(BM_ComputeAllBandsThirdOctaves)->Unit(benchmark::kMillisecond);

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) secondsPerRun = run.GetAdjustedRealTime() / 1e3;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = secondsPerRun / GoalSeconds;
    std::printf("ComputeAllBands, third octaves, N = %d: %.3f s, ratio to the %.0f s goal %.2f (%s)\n", N,
                secondsPerRun, GoalSeconds, ratio, ratio <= 1 ? "met" : "MISSED");
    return 0;
}
