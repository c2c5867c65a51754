// Processing of one measurement pass: scope trace and levels, deconvolution
// and averaging of both channels, and the spectra of two selections, for a
// 64K MLS recorded in stereo at 48 kHz. Printed as a share of the time the
// pass itself takes to record; goal: below 5 %.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/PassProcessing.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "core/signal/SignalBuffer.h"
#include "core/spectra/SelectionSpectra.h"

namespace {

using namespace velquor;

constexpr int SampleRate = 48000;
constexpr double Goal = 0.05;

void setUpMeasurement() {
    LoadSettings();
    MLSType = 13;  // 64K MLS
    PcmInChannels = PcmOutChannels = 2;
    PcmInSamplingFrequency = PcmOutSamplingFrequency = SampleRate;
    PcmInBits = PcmOutBits = 16;
    PcmInBytesInBuffer = 65536 * 2 * 2;
    WritePcmOutFormat(2, SampleRate, 16, PcmOutBytesInBuffer);
    AverageRepeat = true;
    ApplyMeasurementSettings();
    // A loopback recording of the played period.
    const int period = MLSLength - 1;
    for (int i = 0; i < PcmInBytesInBuffer / 2; ++i) {
        const int at = 2 * (i % (2 * period));
        RecBuffer[2 * i] = SignalBuffer[at];
        RecBuffer[2 * i + 1] = SignalBuffer[at + 1];
    }
    IrWindowCount = SpecWindowCount = 1;
    IrSelectionA = {1, 4096, true, 0, 0};
    IrSelectionB = {2001, 6096, true, 1, 0};
}

void BM_PassProcessing(benchmark::State& state) {
    for (auto _ : state) {
        MeasureScope();
        ComputeImpulseResponses();
        ComputeSelectionSpectraAfterPass(nullptr, AveragesDone);
        ++AveragesDone;
        benchmark::DoNotOptimize(ImpulseResponse1.data());
    }
}
BENCHMARK(BM_PassProcessing)->Unit(benchmark::kMillisecond);

class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) seconds_ = run.GetAdjustedRealTime() / 1e3;
    }
    double seconds() const { return seconds_; }

private:
    double seconds_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    if (!std::getenv("VQ_BIN_DIR")) setenv("VQ_BIN_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 1);
    // Settings of a fresh installation, kept away from the user's own.
    char folder[] = "/tmp/velquor-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_CONFIG_HOME", folder, 1);
    if (!LoadPrelith()) return 1;
    setUpMeasurement();

    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double passSeconds = (StepBlocks + 2) * (MLSLength - 1) / static_cast<double>(SampleRate);
    const double share = reporter.seconds() / passSeconds;
    std::printf("pass processing %.2f ms of a %.0f ms pass = %.2f %% (goal below %.0f %%: %s)\n",
                reporter.seconds() * 1e3, passSeconds * 1e3, share * 100, Goal * 100, share < Goal ? "met" : "MISSED");
    std::filesystem::remove_all(folder);
    return 0;
}
