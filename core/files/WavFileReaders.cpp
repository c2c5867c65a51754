// Readers of 16-bit PCM wave files, as scope data and as impulse response.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ReaderChecks.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

constexpr std::int64_t MaxMonoBytes = 524288;     // 262,144 samples
constexpr std::int64_t MaxStereoBytes = 1048576;  // 262,144 frames

struct WavSamples {
    WavHeaderFields header;
    std::vector<std::int16_t> samples;  // frames x channels, interleaved
    std::int64_t frames = 0;
};

// Reads the samples of a 16-bit mono or stereo wave file, at most the cap of
// its channel count and maxFrames frames. False after the message.
bool ReadWav16(const std::string& fileName, std::int64_t maxFrames, WavSamples& wav) {
    WavHeaderFields& h = wav.header;
    if (!OpenDataFile(fileName, h)) return false;
    if (h.Bits != PcmBits) {
        CloseReadFile();
        MessageDlg("Only 16 bit files!", MsgType::Error);
        return false;
    }
    if ((h.Channels != 1 && h.Channels != 2) || h.BlockAlign != PcmValueBytes * h.Channels || !PayloadFits(h, 1)) {
        ReportInvalidDataFile(fileName);
        return false;
    }
    const std::int64_t bytes = std::min<std::int64_t>(h.DataBytes, h.Channels == 1 ? MaxMonoBytes : MaxStereoBytes);
    wav.frames = std::min(bytes / h.BlockAlign, std::max<std::int64_t>(maxFrames, 0));
    std::vector<std::uint8_t> raw;
    if (!ReadPayload(h.DataOffset, wav.frames * h.BlockAlign, raw)) {
        ReportInvalidDataFile(fileName);
        return false;
    }
    CloseReadFile();
    wav.samples.resize(raw.size() / PcmValueBytes);
    for (std::size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<std::int16_t>(GetLe16(raw.data() + PcmValueBytes * i));
    return true;
}

void CopyOut(const WavSamples& wav, int& dataBytes, int& sampleRate, std::uint8_t& blockAlign, std::uint8_t& bits,
             std::string& channelText) {
    dataBytes = static_cast<int>(wav.frames * wav.header.BlockAlign);
    CopyHeaderOut(wav.header, sampleRate, blockAlign, bits, channelText);
}

}  // namespace

bool LoadWavAsImpulse(std::span<Extended> Left, std::span<Extended> Right, const std::string& FileName, int& DataBytes,
                      int& SampleRate, std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText,
                      bool Normalise) {
    std::int64_t maxFrames = TargetCapacity(Left);
    if (!Right.empty()) maxFrames = std::min(maxFrames, TargetCapacity(Right));
    WavSamples wav;
    if (!ReadWav16(FileName, maxFrames, wav)) return false;
    const bool stereo = wav.header.Channels == 2;

    // One divisor for both channels keeps their ratio.
    int largest = 0;
    for (std::int16_t s : wav.samples) largest = std::max(largest, std::abs(static_cast<int>(s)));
    const Extended divisor = Normalise && largest > 0 ? static_cast<Extended>(largest) : 1.0L;
    for (std::int64_t i = 0; i < wav.frames; ++i) {
        if (stereo) {
            Left[i] = wav.samples[2 * i] / divisor;
            if (!Right.empty()) Right[i] = wav.samples[2 * i + 1] / divisor;
        } else {
            Left[i] = wav.samples[i] / divisor;
        }
    }
    CopyOut(wav, DataBytes, SampleRate, BlockAlign, Bits, ChannelText);
    return true;
}

bool LoadWavAsScope(std::span<Extended> Scope, const std::string& FileName, int& DataBytes, int& SampleRate,
                    std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText) {
    // The target holds values, not frames: a stereo frame takes two.
    WavSamples wav;
    if (!ReadWav16(FileName, TargetCapacity(Scope), wav)) return false;
    const std::int64_t fit = TargetCapacity(Scope) / wav.header.Channels;
    if (wav.frames > fit) {
        wav.frames = fit;
        wav.samples.resize(static_cast<std::size_t>(fit * wav.header.Channels));
    }
    for (std::size_t i = 0; i < wav.samples.size(); ++i) Scope[i] = wav.samples[i];
    CopyOut(wav, DataBytes, SampleRate, BlockAlign, Bits, ChannelText);
    return true;
}

}  // namespace velquor
