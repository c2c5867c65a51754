// Prelith's deconvolution (ac + ad + ae) against the FFTW route to the same
// circular cross-correlation, on the same recorded block, in one run.
//
// The FFTW route: real-to-complex transform of the period (2^n - 1 points,
// FFTW_ESTIMATE, plans made once), product with the conjugate spectrum of the
// stimulus (computed once), complex-to-real back. Each side also copies the
// block into its input every iteration, as a pass does. Goal: at most a tenth
// of the FFTW time at order 18, and faster at every order.

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include "core/signal/PrelithBinding.h"

namespace {

using velquor::Prelith;

struct Order {
    int order;
    int type;  // an MLS signal type of that order
};
constexpr Order kOrders[] = {{12, 2}, {16, 13}, {18, 19}};
constexpr double kGoalAt18 = 0.1;

// One prepared sequence and a recording of a few reflections at the input bound.
struct Fixture {
    int order = 0, length = 0, period = 0;
    std::vector<std::int32_t> sequence = std::vector<std::int32_t>(velquor::MLSArrayCapacity);
    std::vector<std::int32_t> workArea = std::vector<std::int32_t>(velquor::MlsWorkAreaElements);
    std::vector<std::int32_t> block;   // the input of ac: 0, 0, one period
    std::vector<double> polarity;      // stimulus sample t: +1 / -1

    explicit Fixture(int type)
    {
        std::int32_t index = 0, orders[20], params[20], start = 0, limit = velquor::MLSArrayCapacity;
        Prelith().ag(type, &index, orders, params);
        order = orders[index - 1];
        length = 1 << order;
        period = length - 1;
        Prelith().aa(&index, orders, &start, params, sequence.data(), workArea.data(), &limit);
        Prelith().ab(sequence.data(), length);
        polarity.resize(static_cast<std::size_t>(period));
        for (int t = 0; t < period; ++t) polarity[static_cast<std::size_t>(t)] = sequence[t + 1] == -1 ? 1.0 : -1.0;

        std::mt19937 rng(static_cast<unsigned>(order));
        std::uniform_int_distribution<int> delay(0, period / 2);
        const int amplitude = velquor::DeconvolutionInputBound / length / 4;
        std::vector<double> x(static_cast<std::size_t>(period), 0.0);
        for (double gain : {1.0, -0.5, 0.25, 0.1}) {
            const int d = delay(rng);
            for (int t = 0; t < period; ++t) x[static_cast<std::size_t>(t)] += gain * amplitude * polarity[static_cast<std::size_t>((t - d + period) % period)];
        }
        block.assign(static_cast<std::size_t>(length) + 1, 0);
        for (int t = 0; t < period; ++t) block[static_cast<std::size_t>(t) + 2] = static_cast<std::int32_t>(x[static_cast<std::size_t>(t)]);
    }
};

const Fixture& FixtureOfOrder(int order)
{
    static std::map<int, Fixture> fixtures;
    auto it = fixtures.find(order);
    if (it == fixtures.end()) {
        for (const Order& o : kOrders) {
            if (o.order == order) it = fixtures.emplace(order, Fixture(o.type)).first;
        }
    }
    return it->second;
}

void Deconvolve(const Fixture& f, std::vector<std::int32_t>& samples)
{
    std::memcpy(samples.data(), f.block.data(), sizeof(std::int32_t) * f.block.size());
    Prelith().ac(samples.data(), const_cast<std::int32_t*>(f.workArea.data()), f.length);
    Prelith().ad(samples.data(), f.length, f.order);
    Prelith().ae(samples.data(), const_cast<std::int32_t*>(f.workArea.data()), f.length);
}

// The FFTW route with its plans and the stimulus spectrum made once.
class FftwCorrelation {
public:
    explicit FftwCorrelation(const Fixture& f)
        : fixture_(f), bins_(f.period / 2 + 1), in_(fftw_alloc_real(static_cast<std::size_t>(f.period))),
          spectrum_(fftw_alloc_complex(static_cast<std::size_t>(bins_))), stimulus_(static_cast<std::size_t>(bins_))
    {
        forward_ = fftw_plan_dft_r2c_1d(f.period, in_, spectrum_, FFTW_ESTIMATE);
        backward_ = fftw_plan_dft_c2r_1d(f.period, spectrum_, in_, FFTW_ESTIMATE);
        std::copy(f.polarity.begin(), f.polarity.end(), in_);
        fftw_execute(forward_);
        for (int k = 0; k < bins_; ++k) stimulus_[static_cast<std::size_t>(k)] = std::conj(std::complex<double>(spectrum_[k][0], spectrum_[k][1]));
    }
    ~FftwCorrelation()
    {
        fftw_destroy_plan(forward_);
        fftw_destroy_plan(backward_);
        fftw_free(in_);
        fftw_free(spectrum_);
    }
    FftwCorrelation(const FftwCorrelation&) = delete;
    FftwCorrelation& operator=(const FftwCorrelation&) = delete;

    // period * correlation at lag j in Result()[j].
    void Run()
    {
        const std::int32_t* recorded = fixture_.block.data() + 2;
        for (int t = 0; t < fixture_.period; ++t) in_[t] = recorded[t];
        fftw_execute(forward_);
        for (int k = 0; k < bins_; ++k) {
            const std::complex<double> z = std::complex<double>(spectrum_[k][0], spectrum_[k][1]) * stimulus_[static_cast<std::size_t>(k)];
            spectrum_[k][0] = z.real();
            spectrum_[k][1] = z.imag();
        }
        fftw_execute(backward_);
    }
    const double* Result() const { return in_; }

private:
    const Fixture& fixture_;
    int bins_;
    double* in_;
    fftw_complex* spectrum_;
    std::vector<std::complex<double>> stimulus_;
    fftw_plan forward_ = nullptr, backward_ = nullptr;
};

// Both routes give the same response up to the constant the sequence's offset adds.
bool RoutesAgree(const Fixture& f)
{
    std::vector<std::int32_t> samples(f.block.size());
    Deconvolve(f, samples);
    FftwCorrelation fftw(f);
    fftw.Run();
    const double* c = fftw.Result();
    double worst = 0, largest = 0;
    for (int j = 0; j < f.period; ++j) {
        const double ours = static_cast<double>(samples[static_cast<std::size_t>(j) + 1]) - samples[1];
        const double theirs = (c[j] - c[0]) / f.period;
        worst = std::max(worst, std::abs(ours - theirs));
        largest = std::max(largest, std::abs(static_cast<double>(samples[static_cast<std::size_t>(j) + 1])));
    }
    return worst <= 1e-6 * largest;
}

void BM_PrelithDeconvolution(benchmark::State& state)
{
    const Fixture& f = FixtureOfOrder(static_cast<int>(state.range(0)));
    if (!RoutesAgree(f)) state.SkipWithError("Prelith and FFTW disagree");
    std::vector<std::int32_t> samples(f.block.size());
    for (auto _ : state) {
        Deconvolve(f, samples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
}

void BM_FftwCorrelation(benchmark::State& state)
{
    FftwCorrelation fftw(FixtureOfOrder(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        fftw.Run();
        benchmark::DoNotOptimize(fftw.Result());
        benchmark::ClobberMemory();
    }
}

void Orders(benchmark::internal::Benchmark* b)
{
    for (const Order& o : kOrders) b->Arg(o.order);
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_PrelithDeconvolution)->Apply(Orders);
BENCHMARK(BM_FftwCorrelation)->Apply(Orders);

// Keeps the time per iteration of every run for the comparison at the end.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                perIteration_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    bool PrintComparison() const
    {
        bool met = true;
        std::printf("\nPrelith ac+ad+ae against the FFTW correlation route, time ratio:\n");
        for (const Order& o : kOrders) {
            const std::string arg = "/" + std::to_string(o.order);
            const auto ours = perIteration_.find("BM_PrelithDeconvolution" + arg);
            const auto fftw = perIteration_.find("BM_FftwCorrelation" + arg);
            if (ours == perIteration_.end() || fftw == perIteration_.end()) continue;
            const double ratio = ours->second / fftw->second;
            const double goal = o.order == 18 ? kGoalAt18 : 1.0;
            met = met && ratio <= goal;
            std::printf("  order %2d: %8.1f us / %8.1f us = %.3f  (goal <= %.1f: %s)\n", o.order, ours->second * 1e6,
                        fftw->second * 1e6, ratio, goal, ratio <= goal ? "met" : "MISSED");
        }
        return met;
    }

private:
    std::map<std::string, double> perIteration_;
};

// The library lies in bin/bin1 of the build; the benchmark runs from bench/.
bool LoadLibrary()
{
    if (!std::getenv("VQ_BIN_DIR")) {
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        setenv("VQ_BIN_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 1);
    }
    return velquor::LoadPrelith();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!LoadLibrary()) {
        std::fprintf(stderr, "cannot load %s\n", velquor::PrelithPath().c_str());
        return 1;
    }
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.PrintComparison();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
