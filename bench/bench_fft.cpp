// ComplexFFT + InverseComplexFFT against FFTW 3 on the same data, in one run.
//
// Both sides do the same work per iteration: a forward and an inverse
// transform of N points in place, the inverse scaled by 1/N (FFTW leaves the
// scaling to the caller, so its loop scales the data itself). FFTW is planned
// with FFTW_MEASURE, as a user after speed would plan it. Every size from 2^10
// to 2^18 is measured, both sides run interleaved; at the end the ratio of the
// two times is printed per size; the goal is at most 1.5 at every size.

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include "bench/BenchGoals.h"

#include "platform/math/ComplexFFT.h"

namespace {

constexpr int kFirstOrder = 10, kLastOrder = 18;
constexpr double kGoal = 1.5;

std::vector<velquor::ComplexValue> RandomSignal(int n) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<velquor::ComplexValue> signal(static_cast<std::size_t>(n));
    for (auto& v : signal) v = {uniform(rng), uniform(rng)};
    return signal;
}

void BM_Velquor(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int n = 1 << order;
    const auto signal = RandomSignal(n);
    std::vector<velquor::ComplexValue> data(static_cast<std::size_t>(n) + 1);  // element 0 is the spare
    std::copy(signal.begin(), signal.end(), data.begin() + 1);
    velquor::ComplexFFT(data.data(), order);  // twiddles are built on first use, not in the timing
    velquor::InverseComplexFFT(data.data(), order);
    for (auto _ : state) {
        velquor::ComplexFFT(data.data(), order);
        velquor::InverseComplexFFT(data.data(), order);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
}

void BM_Fftw(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int n = 1 << order;
    const auto signal = RandomSignal(n);
    fftw_complex* data = fftw_alloc_complex(static_cast<std::size_t>(n));
    // Planning with FFTW_MEASURE overwrites the data; the signal is copied in afterwards.
    const fftw_plan forward = fftw_plan_dft_1d(n, data, data, FFTW_FORWARD, FFTW_MEASURE);
    const fftw_plan backward = fftw_plan_dft_1d(n, data, data, FFTW_BACKWARD, FFTW_MEASURE);
    for (int i = 0; i < n; ++i) {
        data[i][0] = signal[static_cast<std::size_t>(i)].Re;
        data[i][1] = signal[static_cast<std::size_t>(i)].Im;
    }
    const double scale = 1.0 / n;
    for (auto _ : state) {
        fftw_execute(forward);
        fftw_execute(backward);
        for (int i = 0; i < n; ++i) {
            data[i][0] *= scale;
            data[i][1] *= scale;
        }
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(forward);
    fftw_destroy_plan(backward);
    fftw_free(data);
}

// Registered size by size, ours then FFTW's, and run interleaved.
void RegisterSizes() {
    for (int order = kFirstOrder; order <= kLastOrder; ++order) {
        benchmark::RegisterBenchmark("BM_Velquor", BM_Velquor)->Arg(order)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Fftw", BM_Fftw)->Arg(order)->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velquor::bench;
    RegisterSizes();
    TimingReporter reporter;
    // The small sizes take microseconds: more repetitions find an undisturbed one.
    if (!RunInterleaved(argc, argv, reporter, 5)) return CouldNotRun;
    GoalBook goals("ComplexFFT + InverseComplexFFT against FFTW 3 (FFTW_MEASURE), time ratio:");
    for (int order = kFirstOrder; order <= kLastOrder; ++order) {
        const auto ours = reporter.Seconds("BM_Velquor/" + std::to_string(order));
        const auto fftw = reporter.Seconds("BM_Fftw/" + std::to_string(order));
        std::optional<double> ratio;
        char detail[64] = "";
        if (ours && fftw) {
            ratio = *ours / *fftw;
            std::snprintf(detail, sizeof detail, "%8.1f us / %8.1f us = ", *ours * 1e6, *fftw * 1e6);
        }
        goals.AtMost("2^" + std::to_string(order) + " points", ratio, kGoal, detail);
    }
    benchmark::Shutdown();
    return goals.Exit(reporter);
}
