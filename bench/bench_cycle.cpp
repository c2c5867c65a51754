// A whole measurement cycle on the simulated card's fast clock: 64K MLS
// (order 16), stereo 16-bit at 48 kHz, four averaged passes through the
// "Loudspeaker" model, with the impulse responses computed after every pass
// as when their window is open. Each iteration is what the measure command
// does, from starting the devices to the end of the cycle. realtime_factor is the seconds of stimulus
// the cycle plays per second of wall time; goal: 200 or more.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <QCoreApplication>

#include "bench/BenchGoals.h"
#include "core/engine/CallbackWindows.h"
#include "core/engine/EngineValues.h"
#include "core/engine/InputBlockProcessing.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"
#include "platform/WindowMessages.h"
#include "platform/wave/SimulatedCard.h"

namespace {

using namespace velquor;

constexpr int SampleRate = 48000;
constexpr int MlsType64K = 13;
constexpr double Goal = 200;
const char* const Name = "BM_SimulatedCardFastCycle";

void setUpCycle() {
    LoadSettings();
    Settings().WriteString("SimulatedCard", "Model", "Loudspeaker");
    SimulatedCard::SetClock(SimulatedClock::Fast);
    MLSType = MlsType64K;
    Settings().WriteInteger("MLS", "Type", MlsType64K);
    PcmInChannels = PcmOutChannels = 2;
    PcmInSamplingFrequency = PcmOutSamplingFrequency = SampleRate;
    PcmInBits = PcmOutBits = 16;
    PrepareMLS();
    PcmInBytesInBuffer = MLSLength * 2 * 2;  // one period per recording buffer
    WritePcmInFormat(2, SampleRate, 16, PcmInBytesInBuffer);
    WritePcmOutFormat(2, SampleRate, 16, PcmOutBytesInBuffer);
    AverageRepeat = true;
    BlocksToBeAveraged = 4;
    IrWindowCount = 1;
    InstallInputBlockProcessing();
    ApplyMeasurementSettings();  // the stimulus is built once, as when the user chose the settings
}

void BM_SimulatedCardFastCycle(benchmark::State& state) {
    double audioSeconds = 0;
    for (auto _ : state) {
        if (SampAndMLSCycle() != CycleCommandResult::Started || !WaveOutHeader) {
            state.SkipWithError(("the cycle did not start: " + WaveIOStatus).c_str());
            return;
        }
        audioSeconds += static_cast<double>(WaveOutHeader->Loops) * WaveOutHeader->BufferLength /
                        (static_cast<double>(OutputFrameBytes) * SampleRate);
        while (Recording || Playing) {
            ProcessPostedMessages();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (AveragesDone != BlocksToBeAveraged) {
            state.SkipWithError("the cycle ended early");
            return;
        }
    }
    state.counters["realtime_factor"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velquor::bench;
    static char name[] = "bench_cycle";
    int qtArgc = 1;
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    if (!std::getenv("VQ_BIN_DIR")) setenv("VQ_BIN_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 1);
    // Settings of a fresh installation, kept away from the user's own.
    char folder[] = "/tmp/velquor-bench-XXXXXX";
    if (!mkdtemp(folder)) return CouldNotRun;
    setenv("XDG_CONFIG_HOME", folder, 1);
    OpenSettingsRegistry();
    if (!LoadPrelith()) {
        std::fprintf(stderr, "cannot load %s\n", PrelithPath().c_str());
        return CouldNotRun;
    }
    TCallBackWinOut outWindow;
    TCallBackWinIn inWindow;
    WaveOutCallbackWnd = outWindow.handle();
    WaveInCallbackWnd = inWindow.handle();
    setUpCycle();

    benchmark::RegisterBenchmark(Name, BM_SimulatedCardFastCycle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
    TimingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return CouldNotRun;
    GoalBook goals("A whole order-16 stereo cycle on the simulated card's fast clock:");
    goals.AtLeast("seconds of stimulus per second", reporter.Counter(Name, "realtime_factor"), Goal);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return goals.Exit(reporter);
}
