// The slice spectra and levels of the largest waterfall: 200 slices of 16,384
// points over a 16,384-point selection, each weighted with its "Water-" window
// over the rest of the selection, transformed, and the level of every drawn
// bin (200 Hz to 20 kHz at 48 kHz) taken; no drawing. Compared with FFTW's 200
// transforms of 16,384 points (FFTW_MEASURE) in the same run; goal: at most 3.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include "bench/BenchGoals.h"

#include "plugins/waterfall/SliceGeometry.h"
#include "plugins/waterfall/SliceSpectrum.h"

namespace {

using namespace velquor;
using namespace velquor::tessaly;

// Times the slice computation and a bare FFTW loop over the same signal and the same 200 start
// positions, so that the result is a ratio and depends less on the machine. The first benchmark
// works from Extended samples and includes weighting and levels; the second copies each slice to
// double and only transforms it. main fetches both times by name and holds their quotient against
// the goal.
constexpr int Rate = 48000, Slices = 200, Order = 14, Points = 1 << Order;
constexpr int SelStart = 10, SelEnd = SelStart + 16384, Dpoints = 80;
constexpr double Goal = 3.0;

std::vector<Extended> Response() {
    // Long enough for a full transform from any slice start: the last slice begins at 10 + 200 *
    // 80 = 16010 and the FFTW loop reads up to 32393, while the vector has 32779 samples.
    std::vector<Extended> x(SelEnd + Points + 1, 0);
    for (std::size_t i = 20; i < x.size(); ++i) {
        const Extended t = Extended(i - 20) / Rate;
        x[i] = std::exp(-t / 0.03L) * std::sin(2 * 3.14159265358979L * 1200 * t);
    }
    return x;
}

void BM_WaterfallSlices(benchmark::State& state) {
    const std::vector<Extended> x = Response();
    SliceSpectrum spectrum;
    WaterfallWeighting weighting;
    weighting.SampleRate = Rate;
    weighting.AttackTime = 0.1L;
    // A bin is 48000 / 16384 = 2.93 Hz wide, so the drawn range spans roughly 6,760 bins for each
    // slice.
    const BinSpan bins = DrawnBins(200, 20000, Extended(Rate) / Points, true);
    const Extended gain = CoherentGain("Full-B-H");
    std::vector<double> levels;
    for (auto _ : state) {
        // Counting from 1 puts the first slice 80 samples after SelStart. The last one still has
        // 384 samples left before SelEnd.
        for (int i = 1; i <= Slices; ++i) {
            spectrum.Compute(x, {true, SelStart, SelStart + i * Dpoints, SelEnd}, Order, weighting, "Water-Half-B-H");
            spectrum.LevelsDB(bins.first, bins.end, gain, levels);
            benchmark::DoNotOptimize(levels.data());
        }
    }
}

void BM_Fftw200(benchmark::State& state) {
    fftw_complex* data = fftw_alloc_complex(Points);
    // Planning with FFTW_MEASURE overwrites the array, so the data may only be filled in
    // afterwards.
    const fftw_plan plan = fftw_plan_dft_1d(Points, data, data, FFTW_FORWARD, FFTW_MEASURE);
    const std::vector<Extended> x = Response();
    for (auto _ : state) {
        for (int i = 1; i <= Slices; ++i) {
            // The transform is in place and destroys its input, so each slice is copied in anew;
            // this copy counts towards FFTW's time.
            for (int t = 0; t < Points; ++t) {
                data[t][0] = static_cast<double>(x[static_cast<std::size_t>(SelStart + i * Dpoints + t)]);
                data[t][1] = 0;
            }
            fftw_execute(plan);
        }
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(data);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velquor::bench;
    benchmark::RegisterBenchmark("BM_WaterfallSlices", BM_WaterfallSlices)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Fftw200", BM_Fftw200)->Unit(benchmark::kMillisecond);
    TimingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return CouldNotRun;
    GoalBook goals("Waterfall of 200 slices x 16384 points against FFTW's 200 transforms, time ratio:");
    const auto ours = reporter.Seconds("BM_WaterfallSlices");
    const auto fftw = reporter.Seconds("BM_Fftw200");
    // Stays empty when either benchmark yielded no time, so no quotient is made up. For example,
    // 60 ms against 25 ms gives 2.4, which is within the goal.
    std::optional<double> ratio;
    char detail[64] = "";
    if (ours && fftw) {
        ratio = *ours / *fftw;
        std::snprintf(detail, sizeof detail, "%7.1f ms / %6.1f ms = ", *ours * 1e3, *fftw * 1e3);
    }
    goals.AtMost("slice spectra and levels", ratio, Goal, detail);
    benchmark::Shutdown();
    return goals.Exit(reporter);
}
