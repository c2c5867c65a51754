// A plug-in action against a plain copy of the same bytes, in one run.
//
// RunPluginAction of the test plug-in ("Time", both channels to the plug-in
// and back, N = 262,144) beside memcpy of the bytes it moves: each channel's
// (N + 1) x 10 bytes out and back. The ratio of the two times is printed;
// the goal is at most 8.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginManager.h"
#include "mainwin/host/SharedMemory.h"

namespace {

constexpr int kN = 262144;
constexpr int kSlot = 200;  // the test plug-in's tag
constexpr double kGoal = 8.0;
const std::string kFile = "TestPlugin.so";

void BM_RunPluginAction(benchmark::State& state) {
    velquor::MLSLength = kN;
    for (int k = 0; k <= kN; ++k) {
        velquor::ImpulseResponse1[static_cast<std::size_t>(k)] = (k % 97) * 0.01L;
        velquor::ImpulseResponse2[static_cast<std::size_t>(k)] = (k % 89) * -0.01L;
    }
    velquor::RunPluginAction(kFile, kSlot);  // maps the block in the plug-in once, outside the timing
    for (auto _ : state) {
        velquor::RunPluginAction(kFile, kSlot);
        benchmark::DoNotOptimize(velquor::ImpulseResponse1.data());
        benchmark::ClobberMemory();
    }
}

void BM_Memcpy(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(kN + 1) * 10;
    std::vector<unsigned char> host1(bytes, 1), host2(bytes, 2), block(bytes), plugin1(bytes), plugin2(bytes);
    for (auto _ : state) {
        std::memcpy(block.data(), host1.data(), bytes);  // channel 1 out
        std::memcpy(plugin1.data(), block.data(), bytes);
        std::memcpy(block.data(), host2.data(), bytes);  // channel 2 out
        std::memcpy(plugin2.data(), block.data(), bytes);
        std::memcpy(block.data(), plugin1.data(), bytes);  // and back
        std::memcpy(host1.data(), block.data(), bytes);
        std::memcpy(block.data(), plugin2.data(), bytes);
        std::memcpy(host2.data(), block.data(), bytes);
        benchmark::DoNotOptimize(host1.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RunPluginAction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// The console output, and the mean time per iteration of each benchmark.
class ExchangeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    double Seconds(const std::string& name) const {
        const auto it = seconds_.find(name);
        return it == seconds_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

// A plug-in folder holding the test plug-in alone, and an open window of it.
bool OpenTestPlugin(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(VQ_BENCH_PLUGIN, folder / kFile, std::filesystem::copy_options::overwrite_existing);
    velquor::PluginHostSettings().PluginFolder = folder;
    velquor::PluginHostSettings().Probe = {VQ_BENCH_PROBE, 5000};
    if (!velquor::MapSharedMemory()) return false;
    velquor::ScanPlugins();
    return velquor::PluginTable[kSlot].FileName == kFile && velquor::OpenPlugin(kFile);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VQ_SHARED_BLOCK_SUFFIX", ("-bench-" + std::to_string(getpid())).c_str(), 1);
    QApplication app(argc, argv);  // the plug-in's window needs one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const auto folder = std::filesystem::temp_directory_path() / ("velquor-bench-plugins-" + std::to_string(getpid()));
    if (!OpenTestPlugin(folder)) {
        std::fprintf(stderr, "the test plug-in could not be opened\n");
        return 1;
    }
    ExchangeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    velquor::ResetPluginTable();
    velquor::UnmapSharedMemory();
    std::filesystem::remove_all(folder);

    const double action = reporter.Seconds("BM_RunPluginAction"), copy = reporter.Seconds("BM_Memcpy");
    if (action <= 0 || copy <= 0) return 0;  // filtered out
    const double ratio = action / copy;
    std::printf(
        "\nRunPluginAction (Time, N = %d, both channels out and back) against memcpy of the same bytes:\n"
        "  %.2f ms / %.2f ms = %.2f  (goal <= %.0f: %s)\n",
        kN, action * 1e3, copy * 1e3, ratio, kGoal, ratio <= kGoal ? "met" : "MISSED");
    benchmark::Shutdown();
    return ratio <= kGoal ? 0 : 2;
}
