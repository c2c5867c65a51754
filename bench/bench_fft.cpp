// ComplexFFT + InverseComplexFFT against FFTW 3 on the same data, in one run.
//
// Both sides do the same work per iteration: a forward and an inverse
// transform of N points in place, the inverse scaled by 1/N (FFTW leaves the
// scaling to the caller, so its loop scales the data itself). At the end the
// ratio of the two times is printed per size; the goal is at most 2.

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include "platform/math/ComplexFFT.h"

namespace {

constexpr int kOrders[] = {12, 16, 18};
constexpr double kGoal = 2.0;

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
    const fftw_plan forward = fftw_plan_dft_1d(n, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
    const fftw_plan backward = fftw_plan_dft_1d(n, data, data, FFTW_BACKWARD, FFTW_ESTIMATE);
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

void Sizes(benchmark::internal::Benchmark* b) {
    for (int order : kOrders) b->Arg(order);
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Velquor)->Apply(Sizes);
BENCHMARK(BM_Fftw)->Apply(Sizes);

// Prints as the console reporter does and keeps the mean time of every run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    // True when every size is within the goal.
    bool PrintRatios() const {
        bool allWithinGoal = true;
        std::printf("\nComplexFFT + InverseComplexFFT against FFTW 3 (FFTW_ESTIMATE), time ratio:\n");
        for (int order : kOrders) {
            const auto ours = seconds_.find("BM_Velquor/" + std::to_string(order));
            const auto fftw = seconds_.find("BM_Fftw/" + std::to_string(order));
            if (ours == seconds_.end() || fftw == seconds_.end() || fftw->second <= 0.0) continue;
            const double ratio = ours->second / fftw->second;
            const bool within = ratio <= kGoal;
            allWithinGoal = allWithinGoal && within;
            std::printf("  2^%-2d points: %7.1f us / %7.1f us = %.2f  (goal <= %.1f: %s)\n", order,
                        ours->second * 1e6, fftw->second * 1e6, ratio, kGoal, within ? "met" : "MISSED");
        }
        return allWithinGoal;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.PrintRatios();
    benchmark::Shutdown();
    return met ? 0 : 2;
}
