/*
 * Gives wave tests an application object, a window that keeps each message it receives, and
 * helpers that build a PCM format and decode sample bytes. Messages go into one list in arrival
 * order, and `headers()` reads the buffer pointers back out of it.
 */
#include "tests/platform/wave/WaveTestSupport.h"

#include <QCoreApplication>

#include "platform/wave/WaveApi.h"

namespace velquor::test {

void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    // Static because Qt keeps a reference to `argc` and uses `argv` for as long as the application
    // lives.
    static int argc = 1;
    static char name[] = "wave_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

std::vector<WaveHeader*> RecordingWindow::headers() const {
    std::vector<WaveHeader*> result;
    for (const Message& m : messages) result.push_back(reinterpret_cast<WaveHeader*>(m.lParam));
    return result;
}

void RecordingWindow::onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    // Asked on arrival and stored, since a later query could answer differently.
    const bool live = message == MM_WOM_DONE ? waveOutCompletionIsLive(wParam, lParam)
                                             : waveInCompletionIsLive(wParam, lParam);
    messages.push_back({message, wParam, lParam, live});
}

WaveFormat PcmFormat(int channels, int rate, int bits) {
    WaveFormat f;
    f.FormatTag = WAVE_FORMAT_PCM;
    f.Channels = static_cast<std::uint16_t>(channels);
    f.SamplesPerSec = static_cast<std::uint32_t>(rate);
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per frame.
    f.BlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    f.AvgBytesPerSec = f.SamplesPerSec * f.BlockAlign;
    f.BitsPerSample = static_cast<std::uint16_t>(bits);
    return f;
}

std::vector<std::int16_t> Samples16(const std::vector<char>& bytes) {
    std::vector<std::int16_t> s(bytes.size() / 2);
    // Going through uint8_t stops a negative char from sign-extending over the high byte: FF 00
    // gives 255, not -1. An odd last byte is dropped.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return s;
}

}  // namespace velquor::test
