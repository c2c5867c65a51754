// dorvane_gallery [folder]: renders the "Audio Mixer" window on the simulated
// mixer while the simulated card plays a falling tone, so the meters move:
// AudioMixer-1.png .. AudioMixer-4.png in folder (default: build/gallery).
// Runs in a runtime folder of its own, so a user's mixer settings stay untouched.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include <QApplication>

#include "companions/mixer/MixUnit.h"
#include "platform/FormFont.h"
#include "platform/wave/SimulatedCard.h"
#include "platform/wave/WaveApi.h"

namespace {

using namespace velquor;

constexpr int Rate = 48000;
// 4800 frames. The tone, the recording buffer and each clock advance in main all use this count,
// so one pass of the loop plays and records exactly one buffer.
constexpr int TickFrames = Rate / 10;  // one 100 ms refresh

// One frame is 2 channels of 2 bytes, hence a BlockAlign of 4 and 192000 bytes per second.
WaveFormat Stereo16() {
    WaveFormat f;
    f.FormatTag = WAVE_FORMAT_PCM;
    f.Channels = 2;
    f.SamplesPerSec = Rate;
    f.BitsPerSample = 16;
    f.BlockAlign = 4;
    f.AvgBytesPerSec = Rate * 4;
    return f;
}

// 100 ms of a 1 kHz tone, the right channel a quarter of the left.
std::vector<std::int16_t> Tone(double amplitude) {
    std::vector<std::int16_t> s(2 * TickFrames);
    for (int i = 0; i < TickFrames; ++i) {
        // A period is 48 frames, so the buffer holds 100 whole periods and the next one joins
        // without a phase jump. At amplitude 0.9 the peak, at i = 12, is 29490 on the left and
        // 7373 on the right; an amplitude above 1 would leave the 16-bit range.
        const double x = amplitude * 32767 * std::sin(2 * M_PI * 1000.0 * i / Rate);
        s[2 * i] = static_cast<std::int16_t>(std::lround(x));
        s[2 * i + 1] = static_cast<std::int16_t>(std::lround(x / 4));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : exe.parent_path().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    // A writable array, because mkdtemp replaces the X characters in place.
    char runtime[] = "/tmp/dorvane-gallery-XXXXXX";
    if (!mkdtemp(runtime)) return 1;
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    // The final 0 keeps a platform the caller has already chosen. It must be set before
    // QApplication is constructed, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    UseFormFont();

    mixer::TForm1 form;
    if (!form.FormCreate()) return 1;
    form.Timer1.stop();  // ticks follow the card's virtual time
    form.show();

    SimulatedCard::SetClock(SimulatedClock::Manual);
    const WaveFormat format = Stereo16();
    HWaveOut out = NoWaveHandle;
    HWaveIn in = NoWaveHandle;
    if (waveOutOpen(&out, 0, &format, 0, 0, 0) != MMSYSERR_NOERROR ||
        waveInOpen(&in, 0, &format, 0, 0, 0) != MMSYSERR_NOERROR) {
        std::cerr << "the simulated card did not open\n";
        return 1;
    }
    const double levels[] = {0.9, 0.5, 0.05, 0.01};
    std::vector<std::vector<std::int16_t>> played, recorded;
    // Sized up front, since the card is given pointers to these headers. The outer sample vectors
    // may grow, because moving an inner vector keeps its heap block and so the Data pointers.
    std::vector<WaveHeader> playHeaders(std::size(levels)), recordHeaders(std::size(levels));
    waveInStart(in);
    for (std::size_t k = 0; k < std::size(levels); ++k) {
        played.push_back(Tone(levels[k]));
        recorded.emplace_back(2 * TickFrames);
        WaveHeader& p = playHeaders[k];
        WaveHeader& r = recordHeaders[k];
        p.Data = reinterpret_cast<char*>(played.back().data());
        // Lengths are in bytes: 9600 samples make 19200.
        p.BufferLength = static_cast<std::uint32_t>(2 * played.back().size());
        r.Data = reinterpret_cast<char*>(recorded.back().data());
        r.BufferLength = static_cast<std::uint32_t>(2 * recorded.back().size());
        waveOutPrepareHeader(out, &p, sizeof p);
        waveOutWrite(out, &p, sizeof p);
        waveInPrepareHeader(in, &r, sizeof r);
        waveInAddBuffer(in, &r, sizeof r);
        // Both buffers are queued before time moves, and the form's tick runs after it, so the
        // picture shows the levels of this pass.
        SimulatedCard::Advance(TickFrames);
        form.Timer1Timer();
        const auto file = folder / ("AudioMixer-" + std::to_string(k + 1) + ".png");
        if (!form.grab().save(QString::fromStdString(file.string()))) {
            std::cerr << "cannot write " << file << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
    }
    // In the wave API a reset hands back buffers still queued; headers can be unprepared and the
    // devices closed only after that.
    waveOutReset(out);
    waveInReset(in);
    for (std::size_t k = 0; k < std::size(levels); ++k) {
        waveOutUnprepareHeader(out, &playHeaders[k], sizeof(WaveHeader));
        waveInUnprepareHeader(in, &recordHeaders[k], sizeof(WaveHeader));
    }
    waveOutClose(out);
    waveInClose(in);
    form.FormClose();
    std::filesystem::remove_all(runtime);
    return 0;
}
