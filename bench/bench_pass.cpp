// Processing of one measurement pass: scope trace and levels, deconvolution
// and averaging of both channels, and the spectra of two selections, for a
// 64K MLS recorded in stereo at 48 kHz. Printed as a share of the time the
// pass itself takes to record; goal: at most 5 %.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "bench/BenchGoals.h"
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
constexpr double GoalPercent = 5;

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

}  // namespace

int main(int argc, char** argv) {
    using namespace velquor::bench;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    if (!std::getenv("VQ_BIN_DIR")) setenv("VQ_BIN_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 1);
    // Settings of a fresh installation, kept away from the user's own.
    char folder[] = "/tmp/velquor-bench-XXXXXX";
    if (!mkdtemp(folder)) return CouldNotRun;
    setenv("XDG_CONFIG_HOME", folder, 1);
    if (!LoadPrelith()) {
        std::fprintf(stderr, "cannot load %s\n", PrelithPath().c_str());
        return CouldNotRun;
    }
    setUpMeasurement();

    benchmark::RegisterBenchmark("BM_PassProcessing", BM_PassProcessing)->Unit(benchmark::kMillisecond);
    TimingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return CouldNotRun;
    const double passSeconds = (StepBlocks + 2) * (MLSLength - 1) / static_cast<double>(SampleRate);
    const auto seconds = reporter.Seconds("BM_PassProcessing");
    std::optional<double> percent;
    char detail[64] = "";
    if (seconds) {
        percent = *seconds / passSeconds * 100;
        std::snprintf(detail, sizeof detail, "%.2f ms of a %.0f ms pass = ", *seconds * 1e3, passSeconds * 1e3);
    }
    GoalBook goals("Processing of one 64K stereo pass, as a share of the pass's recording time (%):");
    goals.AtMost("pass processing", percent, GoalPercent, detail);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return goals.Exit(reporter);
}
