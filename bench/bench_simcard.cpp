// Throughput of the simulated sound card on its fast clock: stereo 16-bit at
// 48 kHz through the "Loudspeaker" model and through the "Room" model (its
// default room, a 2 s response per channel), a looped output played and one
// long recording taken per iteration. realtime_factor is the seconds of audio
// per second of wall time (the goals: 200 or more, 50 or more for the room).

#include <chrono>
#include <thread>
#include <vector>

#include "bench/BenchGoals.h"
#include "core/engine/RoomDevice.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"

namespace {

using namespace velquor;

// Two benchmarks set up the card through its static configuration calls, one model each, and then
// share RunCard, which keeps one looped header playing and times how long a ten-second recording
// header takes to fill. RunCard stores the speed in the realtime_factor counter, and main reads it
// back by benchmark name to judge it against the two goals. The same name constants therefore have
// to serve both for registering and for looking up.
constexpr double Goal = 200;
constexpr double RoomGoal = 50;
const char* const Name = "BM_SimulatedCardFastLoudspeaker";
const char* const RoomName = "BM_SimulatedCardFastRoom";
constexpr int Rate = 48000;

WaveFormat Stereo16() {
    WaveFormat f;
    f.FormatTag = WAVE_FORMAT_PCM;
    f.Channels = 2;
    f.SamplesPerSec = 48000;
    // Two channels of 2 bytes make a 4-byte frame, so a second takes 48000 * 4 = 192,000 bytes.
    // The buffer sizes in RunCard rely on the same 4 bytes.
    f.BlockAlign = 4;
    f.AvgBytesPerSec = 48000 * 4;
    f.BitsPerSample = 16;
    return f;
}

// Runs the card as configured: ten seconds of audio per iteration.
void RunCard(benchmark::State& state) {
    constexpr std::size_t Frames = 10 * Rate;
    SimulatedCard::SetClock(SimulatedClock::Fast);

    const WaveFormat format = Stereo16();
    HWaveOut out = NoWaveHandle;
    HWaveIn in = NoWaveHandle;
    if (waveOutOpen(&out, 0, &format, NoWindow, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR ||
        waveInOpen(&in, 0, &format, NoWindow, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        state.SkipWithError("the simulated card did not open");
        return;
    }
    // A whole number of frames (16,380 bytes / 4 = 4095), so the loop wraps on a frame boundary
    // and the channels keep their places.
    std::vector<char> period(4 * 4095);
    for (std::size_t i = 0; i < period.size(); ++i) period[i] = static_cast<char>((i * 7919) >> 3);
    std::vector<char> recording(Frames * 4);
    WaveHeader play, record;
    play.Data = period.data();
    play.BufferLength = static_cast<std::uint32_t>(period.size());
    // One header carries both loop flags and so repeats by itself. 2^30 passes of 4095 frames are
    // years of audio, so the output does not run dry during the measurement.
    play.Flags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    play.Loops = 1u << 30;
    record.Data = recording.data();
    record.BufferLength = static_cast<std::uint32_t>(recording.size());
    // Headers have to be filled in before they are prepared, and prepared before they are queued.
    waveInPrepareHeader(in, &record, sizeof(WaveHeader));
    waveOutPrepareHeader(out, &play, sizeof(WaveHeader));
    waveOutWrite(out, &play, sizeof(WaveHeader));

    for (auto _ : state) {
        // The same header is queued again in each iteration, which is possible because the
        // previous one waited for WHDR_DONE. At the goal of 200, ten seconds of audio take 50 ms,
        // so a sleep of 100 microseconds is about 0.2 percent of it.
        waveInAddBuffer(in, &record, sizeof(WaveHeader));
        waveInStart(in);
        while (!(WaveHeaderFlags(record) & WHDR_DONE)) std::this_thread::sleep_for(std::chrono::microseconds(100));
        waveInReset(in);
    }
    // kIsRate divides by the elapsed time: 5 iterations are 2,400,000 frames or 50 s of audio, and
    // done in 0.25 s they give a factor of 200.
    const double frames = static_cast<double>(Frames) * state.iterations();
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["realtime_factor"] = benchmark::Counter(frames / Rate, benchmark::Counter::kIsRate);

    // The loop is still playing here. The reset takes its header out of the queue, without which
    // it could be neither unprepared nor its device closed, and the buffers are locals that end
    // with this function.
    waveOutReset(out);
    waveInUnprepareHeader(in, &record, sizeof(WaveHeader));
    waveOutUnprepareHeader(out, &play, sizeof(WaveHeader));
    waveInClose(in);
    waveOutClose(out);
}

void BM_SimulatedCardFastLoudspeaker(benchmark::State& state) {
    SimulatedCardConfig config;
    config.Model = "Loudspeaker";
    SimulatedCard::Configure(config);
    SimulatedCard::UseDeviceModels({});
    RunCard(state);
}

void BM_SimulatedCardFastRoom(benchmark::State& state) {
    SimulatedCardConfig config;
    config.Model = RoomModelName;
    config.Gain = 0.25;
    SimulatedCard::Configure(config);
    const RoomConfig room;
    // The goal is stated for a 2 s response, 96,000 samples at this rate. The check comes before
    // the models are installed, so the early return leaves none behind.
    if (RoomImpulseResponse(room, Rate).size() < std::size_t{2} * Rate) {
        state.SkipWithError("the room's response is shorter than 2 s");
        return;
    }
    SimulatedCard::UseDeviceModels(MakeRoomModels(config, room, Rate));
    RunCard(state);
    // The models outlive this function unless they are taken out, and would then act on the next
    // run of the other benchmark.
    SimulatedCard::UseDeviceModels({});
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velquor::bench;
    // RunCard sleeps while it waits, and CPU time would leave that out, so the rates have to be
    // based on wall time.
    benchmark::RegisterBenchmark(Name, BM_SimulatedCardFastLoudspeaker)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(RoomName, BM_SimulatedCardFastRoom)->Unit(benchmark::kMillisecond)->UseRealTime();
    TimingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return CouldNotRun;
    GoalBook goals("The simulated card's fast clock, stereo 16-bit through the \"Loudspeaker\" model:");
    goals.AtLeast("seconds of audio per second", reporter.Counter(Name, "realtime_factor"), Goal);
    goals.AtLeast("seconds of audio per second through the \"Room\" model (2 s response)",
                  reporter.Counter(RoomName, "realtime_factor"), RoomGoal);
    benchmark::Shutdown();
    return goals.Exit(reporter);
}
