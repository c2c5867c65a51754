/*
 * Loads measured impulse responses and runs the simulated card's input channels through them.
 * MakeImpulseFileModels reads and checks the files once, up front, and returns a maker that builds
 * one ImpulseFileModel per channel whenever the card asks. Each model then works block by block:
 * it picks its channel's samples, convolves or copies them, and applies latency and gain.
 */
#include "core/engine/ImpulseFileDevice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/files/DataFileReaders.h"
#include "platform/AsciiCase.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

// Longest response read from a file: about 22 s at 48 kHz.
constexpr std::size_t MaxResponseSamples = std::size_t{1} << 20;
// Scales 16-bit samples to the range -1 to just under 1: 16384 becomes 0.5.
constexpr double WavFullScale = 32768.0;

std::string LowerExtension(const std::string& fileName) {
    return AsciiLower(std::filesystem::path(fileName).extension().string());
}

// The flag, not an empty vector, also decides whether the rate has to match when a model is made.
struct ChannelResponse {
    std::vector<double> values;
    bool loaded = false;  // false: a loopback
};

}  // namespace

// The emptiness test must run before the response is moved into the convolver, so loopback_ has to
// stay declared ahead of convolver_ in the class.
ImpulseFileModel::ImpulseFileModel(std::vector<double> response, double gain, int latency)
    : loopback_(response.empty()), convolver_(std::move(response)), gain_(gain), latency_(latency), delay_(latency) {}

// n counts frames and stride is the distance between them: stride 2 reads in[0], in[2] and so on.
// The convolver and the delay line keep their state between calls, so blocks must arrive in order.
void ImpulseFileModel::process(const float* in, std::size_t stride, double* out, std::size_t n) {
    input_.resize(n);
    for (std::size_t i = 0; i < n; ++i) input_[i] = in[i * stride];
    if (loopback_)
        std::copy(input_.begin(), input_.end(), out);
    else
        convolver_.process(input_.data(), out, n);
    for (std::size_t i = 0; i < n; ++i) {
        delay_.push(out[i]);
        out[i] = gain_ * delay_.tap(latency_);
    }
}

// The caller's response is replaced only once the whole file has passed; sampleRate goes straight
// to the reader, so use it only after success.
bool LoadDeviceResponse(const std::string& fileName, std::vector<double>& response, int& sampleRate,
                        std::string& error) {
    const std::string ext = LowerExtension(fileName);
    std::vector<Extended> left(MaxResponseSamples + 1);
    std::uint8_t blockAlign = 0, bits = 0;
    std::string channels;
    std::size_t count = 0;
    double scale = 1.0;
    if (ext == ".ire") {
        int values = 0;
        if (!LoadImpulseFile(left, {}, fileName, values, sampleRate, blockAlign, bits, channels)) {
            error = "the file cannot be read";
            return false;
        }
        // A stereo file counts half its first block; the first channel is that whole block.
        count = static_cast<std::size_t>(values) * (channels == "STEREO" ? 2 : 1);
    } else if (ext == ".wav") {
        int bytes = 0;
        if (!LoadWavAsImpulse(left, {}, fileName, bytes, sampleRate, blockAlign, bits, channels, false)) {
            error = "the file cannot be read";
            return false;
        }
        // Bytes over bytes per frame: 4000 bytes at 4 per frame are 1000 samples. A block size of
        // 0 gives 0 and is refused below.
        count = blockAlign > 0 ? static_cast<std::size_t>(bytes) / blockAlign : 0;
        scale = 1.0 / WavFullScale;
    } else {
        error = "only .wav and .ire files hold an impulse response";
        return false;
    }
    // A longer response is cut at the limit, not refused.
    count = std::min(count, MaxResponseSamples);
    if (count == 0) {
        error = "the file holds no samples";
        return false;
    }
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = static_cast<double>(left[i]) * scale;
        // One such sample would turn everything the card records into no number.
        if (!std::isfinite(values[i])) {
            error = "sample " + std::to_string(i + 1) + " is not a number a card can play";
            return false;
        }
    }
    response = std::move(values);
    return true;
}

DeviceModelMaker MakeImpulseFileModels(const SimulatedCardConfig& config, const std::array<std::string, 2>& files,
                                       int sampleRate, int inputChannels) {
    // Shared ownership keeps the responses alive as long as the maker that captures them.
    auto responses = std::make_shared<std::array<ChannelResponse, 2>>();
    // Channels beyond the recorded ones are skipped, so their files are not opened and they stay
    // loopbacks.
    for (int channel = 0; channel < std::min(inputChannels, 2); ++channel) {
        if (files[channel].empty()) continue;
        std::string error;
        int fileRate = 0;
        ChannelResponse& r = (*responses)[channel];
        // The rate is compared only after a successful load, so a read error keeps its own text.
        if (LoadDeviceResponse(files[channel], r.values, fileRate, error) && fileRate != sampleRate)
            error = "it was recorded at " + std::to_string(fileRate) + " Hz, the card runs at " +
                    std::to_string(sampleRate) + " Hz";
        if (!error.empty()) {
            MessageDlg("Simulated Sound Card: the impulse response of input channel " + std::to_string(channel + 1) +
                           " cannot be used:\r" + files[channel] + "\r(" + error +
                           ").\rThe card stays closed until the file or the settings are mended.",
                       MsgType::Error);
            // The first unusable file ends the loop, and this maker gives no model for either
            // channel.
            return [](int, int) { return std::unique_ptr<DeviceUnderTest>(); };
        }
        r.loaded = true;
    }
    return [responses, config, sampleRate](int channel, int rate) -> std::unique_ptr<DeviceUnderTest> {
        if (channel < 0 || channel > 1) return nullptr;
        const ChannelResponse& r = (*responses)[channel];
        if (r.loaded && rate != sampleRate) return nullptr;  // a response holds for its own rate only
        const SimulatedCardConfig c = SanitisedConfig(config, rate);
        // Each model receives its own copy of the response, so the maker can be called again for a
        // later open; a channel without a file gets an empty one.
        return std::make_unique<ImpulseFileModel>(r.loaded ? r.values : std::vector<double>{}, c.Gain, c.Latency);
    };
}

}  // namespace velquor
