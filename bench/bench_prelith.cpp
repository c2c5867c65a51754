// Prelith's deconvolution (ac + ad + ae) against the FFTW route to the same
// circular cross-correlation, on the same recorded block, in one run.
//
// The reference is the fastest FFTW route (see FftwCorrelation). Each side
// also copies the block into its input every iteration, as a pass does.
// Goal: at most a tenth of the FFTW time at order 18, and faster at every order.

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include "bench/BenchGoals.h"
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

// The fastest FFTW route a user would take: the circular correlation of the
// period L as a linear convolution, zero-padded to the power of two M = 2N
// (FFTW handles the odd length L itself several times slower). The recording
// x[0..L) convolved with q[m] = p[(L - 1 - m) mod L], m = 0..2L-2, gives the
// correlation at lag j in element L - 1 + j; what wraps around the M points
// lands below L - 1. Plans FFTW_MEASURE, out of place, so the padding of the
// input stays zero; the stimulus spectrum is computed once.
class FftwCorrelation {
public:
    explicit FftwCorrelation(const Fixture& f)
        : fixture_(f), points_(2 * f.length), bins_(points_ / 2 + 1),
          in_(fftw_alloc_real(static_cast<std::size_t>(points_))), out_(fftw_alloc_real(static_cast<std::size_t>(points_))),
          spectrum_(fftw_alloc_complex(static_cast<std::size_t>(bins_))), stimulus_(fftw_alloc_complex(static_cast<std::size_t>(bins_)))
    {
        forward_ = fftw_plan_dft_r2c_1d(points_, in_, spectrum_, FFTW_MEASURE);
        backward_ = fftw_plan_dft_c2r_1d(points_, spectrum_, out_, FFTW_MEASURE);
        const int period = f.period;
        std::fill(in_, in_ + points_, 0.0);
        for (int m = 0; m <= 2 * period - 2; ++m) in_[m] = f.polarity[static_cast<std::size_t>((period - 1 - m % period + period) % period)];
        fftw_execute_dft_r2c(forward_, in_, stimulus_);
        std::fill(in_, in_ + points_, 0.0);
    }
    ~FftwCorrelation()
    {
        fftw_destroy_plan(forward_);
        fftw_destroy_plan(backward_);
        fftw_free(in_);
        fftw_free(out_);
        fftw_free(spectrum_);
        fftw_free(stimulus_);
    }
    FftwCorrelation(const FftwCorrelation&) = delete;
    FftwCorrelation& operator=(const FftwCorrelation&) = delete;

    void Run()
    {
        const std::int32_t* recorded = fixture_.block.data() + 2;
        for (int t = 0; t < fixture_.period; ++t) in_[t] = recorded[t];
        fftw_execute(forward_);
        for (int k = 0; k < bins_; ++k) {
            const double re = spectrum_[k][0] * stimulus_[k][0] - spectrum_[k][1] * stimulus_[k][1];
            const double im = spectrum_[k][0] * stimulus_[k][1] + spectrum_[k][1] * stimulus_[k][0];
            spectrum_[k][0] = re;
            spectrum_[k][1] = im;
        }
        fftw_execute(backward_);
    }
    // points * correlation at lag j = 0..L-1.
    const double* Result() const { return out_ + fixture_.period - 1; }
    int Points() const { return points_; }

private:
    const Fixture& fixture_;
    int points_, bins_;
    double *in_, *out_;
    fftw_complex *spectrum_, *stimulus_;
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
        const double theirs = (c[j] - c[0]) / fftw.Points();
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

// Registered order by order, ours then FFTW's, and run interleaved.
void RegisterOrders()
{
    for (const Order& o : kOrders) {
        benchmark::RegisterBenchmark("BM_PrelithDeconvolution", BM_PrelithDeconvolution)->Arg(o.order)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_FftwCorrelation", BM_FftwCorrelation)->Arg(o.order)->Unit(benchmark::kMicrosecond);
    }
}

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
    using namespace velquor::bench;
    if (!LoadLibrary()) {
        std::fprintf(stderr, "cannot load %s\n", velquor::PrelithPath().c_str());
        return CouldNotRun;
    }
    RegisterOrders();
    TimingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return CouldNotRun;
    GoalBook goals("Prelith ac+ad+ae against FFTW's correlation zero-padded to 2N points (FFTW_MEASURE), time ratio:");
    for (const Order& o : kOrders) {
        const std::string arg = "/" + std::to_string(o.order);
        const auto ours = reporter.Seconds("BM_PrelithDeconvolution" + arg);
        const auto fftw = reporter.Seconds("BM_FftwCorrelation" + arg);
        std::optional<double> ratio;
        char detail[64] = "";
        if (ours && fftw) {
            ratio = *ours / *fftw;
            std::snprintf(detail, sizeof detail, "%8.1f us / %8.1f us = ", *ours * 1e6, *fftw * 1e6);
        }
        goals.AtMost("order " + std::to_string(o.order), ratio, o.order == 18 ? kGoalAt18 : 1.0, detail);
    }
    benchmark::Shutdown();
    return goals.Exit(reporter);
}
