#include "platform/wave/PortAudioCard.h"

#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/wave/SpscRing.h"
#include "platform/wave/WaveCard.h"

namespace velquor {

namespace {

constexpr auto PumpTick = std::chrono::milliseconds(2);
constexpr std::size_t PumpChunkFrames = 1024;

struct DeviceEntry {
    PaDeviceIndex index = paNoDevice;
    std::string name;
    int channels = 0;
    double latency = 0.0;
};

struct DeviceLists {
    bool ok = false;
    std::vector<DeviceEntry> outputs, inputs;
};

const DeviceLists& Devices() {
    static const DeviceLists lists = [] {
        DeviceLists l;
        if (Pa_Initialize() != paNoError) return l;
        l.ok = true;
        const PaDeviceIndex count = Pa_GetDeviceCount();
        for (PaDeviceIndex i = 0; i < count; ++i) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            if (!info) continue;
            const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
            std::string name = std::string(info->name ? info->name : "?") + " (" + (api ? api->name : "?") + ")";
            if (info->maxOutputChannels > 0)
                l.outputs.push_back({i, name, info->maxOutputChannels, info->defaultHighOutputLatency});
            if (info->maxInputChannels > 0)
                l.inputs.push_back({i, name, info->maxInputChannels, info->defaultHighInputLatency});
        }
        return l;
    }();
    return lists;
}

// What the callback touches: two rings and counters. Allocated before the
// stream starts, freed after it is closed.
struct CallbackData {
    CallbackData(std::size_t outSamples, std::size_t inSamples) : out(outSamples), in(inSamples) {}
    SpscRing<float> out, in;
    int outChannels = 0, inChannels = 0;
    std::atomic<bool> capture{false};
    std::atomic<std::uint64_t>* played = nullptr;  // output frames taken from the ring
};

int Callback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
             PaStreamCallbackFlags, void* user) {
    auto* d = static_cast<CallbackData*>(user);
    if (output && d->outChannels > 0) {
        auto* out = static_cast<float*>(output);
        const std::size_t want = frames * d->outChannels;
        const std::size_t got = d->out.read(out, want);
        std::fill(out + got, out + want, 0.0f);
        d->played->fetch_add(got / d->outChannels, std::memory_order_relaxed);
    }
    // Whole blocks only, so the ring always holds whole frames; a full ring loses the block.
    const std::size_t samples = frames * d->inChannels;
    if (input && d->inChannels > 0 && d->capture.load(std::memory_order_acquire) && d->in.writable() >= samples)
        d->in.write(static_cast<const float*>(input), samples);
    return paContinue;
}

class PaCard final : public WaveCard {
public:
    ~PaCard() override { closeStream(); }

    MMResult open(WaveDirection dir, unsigned device, const WaveFormat& format) override {
        const DeviceLists& lists = Devices();
        const auto& list = dir == WaveDirection::Output ? lists.outputs : lists.inputs;
        if (!lists.ok) return MMSYSERR_NODRIVER;
        if (device >= list.size()) return MMSYSERR_BADDEVICEID;
        if (format.Channels > list[device].channels) return WAVERR_BADFORMAT;
        Side& other = dir == WaveDirection::Output ? in_ : out_;
        if (other.open && other.rate != format.SamplesPerSec) return WAVERR_BADFORMAT;

        Side& s = dir == WaveDirection::Output ? out_ : in_;
        const Side before = s;
        s = {true, list[device].index, list[device].latency, format.Channels, format.SamplesPerSec, format.BlockAlign};
        if (dir == WaveDirection::Output) played_ = 0;
        const bool wasRunning = started_;
        if (MMResult r = reopenStream(wasRunning)) {
            s = before;
            reopenStream(wasRunning);
            return r;
        }
        return MMSYSERR_NOERROR;
    }

    void closed(WaveDirection dir) override {
        (dir == WaveDirection::Output ? out_ : in_).open = false;
        reopenStream(started_);
    }

    void changed() override {
        if (!stream_pa_) return;
        const auto snap = stream_.snapshot();
        data_->capture = snap.inputStarted;
        if (!started_ && (snap.outputPending || snap.inputStarted)) startStream();
    }

    std::uint64_t positionBytes(WaveDirection dir) override {
        if (dir == WaveDirection::Input) return stream_.positionBytes(dir);
        return played_.load() * out_.blockAlign;
    }

private:
    struct Side {
        bool open = false;
        PaDeviceIndex device = paNoDevice;
        double latency = 0.0;
        int channels = 0;
        std::uint32_t rate = 0;
        std::uint32_t blockAlign = 0;
    };

    // Closes the stream and opens one for the sides that are open now.
    MMResult reopenStream(bool start) {
        closeStream();
        if (!out_.open && !in_.open) return MMSYSERR_NOERROR;
        const std::uint32_t rate = out_.open ? out_.rate : in_.rate;
        PaStreamParameters op{out_.device, out_.channels, paFloat32, out_.latency, nullptr};
        PaStreamParameters ip{in_.device, in_.channels, paFloat32, in_.latency, nullptr};
        data_ = std::make_unique<CallbackData>(std::max<std::size_t>(1, rate / 5) * std::max(1, out_.channels),
                                               std::max<std::size_t>(1, rate) * std::max(1, in_.channels));
        data_->outChannels = out_.open ? out_.channels : 0;
        data_->inChannels = in_.open ? in_.channels : 0;
        data_->played = &played_;
        const PaError err = Pa_OpenStream(&stream_pa_, in_.open ? &ip : nullptr, out_.open ? &op : nullptr, rate,
                                          paFramesPerBufferUnspecified, paClipOff | paDitherOff, Callback,
                                          data_.get());
        if (err != paNoError) {
            stream_pa_ = nullptr;
            data_.reset();
            return err == paInvalidSampleRate || err == paInvalidChannelCount ? WAVERR_BADFORMAT
                                                                                : MMSYSERR_ALLOCATED;
        }
        if (start) startStream();
        return MMSYSERR_NOERROR;
    }

    void startStream() {
        data_->capture = stream_.snapshot().inputStarted;
        if (Pa_StartStream(stream_pa_) != paNoError) return;
        started_ = true;
        pumpStop_ = false;
        // The GUI thread rewrites out_ and in_ while the pump runs: the pump gets the rate here.
        const std::uint32_t rate = out_.open ? out_.rate : in_.rate;
        pump_ = std::thread([this, rate] { pump(rate); });
    }

    void closeStream() {
        pumpStop_ = true;
        if (pump_.joinable()) pump_.join();
        if (stream_pa_) {
            if (started_) Pa_StopStream(stream_pa_);
            Pa_CloseStream(stream_pa_);
        }
        stream_pa_ = nullptr;
        started_ = false;
        data_.reset();
    }

    // Moves recorded samples into the queued input headers and keeps the
    // output ring filled from the queued output headers.
    void pump(std::uint32_t rate) {
        const int inCh = data_->inChannels, outCh = data_->outChannels;
        std::vector<float> buffer(PumpChunkFrames * 2);
        const std::size_t outTarget = std::max<std::size_t>(2048, rate / 25) * std::max(1, outCh);
        while (!pumpStop_) {
            if (inCh > 0) {
                std::size_t n;
                while ((n = data_->in.read(buffer.data(), PumpChunkFrames * inCh)) > 0)
                    stream_.pushInput(buffer.data(), n / inCh, inCh);
            }
            if (outCh > 0) {
                while (data_->out.readable() < outTarget && data_->out.writable() >= PumpChunkFrames * outCh) {
                    const std::size_t got = stream_.pullOutput(buffer.data(), PumpChunkFrames, outCh);
                    if (got == 0) break;
                    data_->out.write(buffer.data(), got * outCh);
                }
            }
            std::this_thread::sleep_for(PumpTick);
        }
    }

    Side out_, in_;
    PaStream* stream_pa_ = nullptr;
    bool started_ = false;
    std::unique_ptr<CallbackData> data_;
    std::atomic<std::uint64_t> played_{0};
    std::atomic<bool> pumpStop_{false};
    std::thread pump_;
};

PaCard& Card() {
    static PaCard card;
    return card;
}

const DeviceEntry* Entry(const std::vector<DeviceEntry>& list, unsigned index) {
    return index < list.size() ? &list[index] : nullptr;
}

}  // namespace

WaveCard& PortAudioCardDevice() { return Card(); }

unsigned PortAudioOutputCount() { return static_cast<unsigned>(Devices().outputs.size()); }
unsigned PortAudioInputCount() { return static_cast<unsigned>(Devices().inputs.size()); }
std::string PortAudioOutputName(unsigned i) {
    const DeviceEntry* e = Entry(Devices().outputs, i);
    return e ? e->name : std::string();
}
std::string PortAudioInputName(unsigned i) {
    const DeviceEntry* e = Entry(Devices().inputs, i);
    return e ? e->name : std::string();
}
int PortAudioOutputChannels(unsigned i) {
    const DeviceEntry* e = Entry(Devices().outputs, i);
    return e ? e->channels : 0;
}
int PortAudioInputChannels(unsigned i) {
    const DeviceEntry* e = Entry(Devices().inputs, i);
    return e ? e->channels : 0;
}
std::uint32_t PortAudioDriverVersion() {
    const PaVersionInfo* info = Pa_GetVersionInfo();
    if (!info) return 0;
    return static_cast<std::uint32_t>((info->versionMajor & 0xFF) << 8 | (info->versionMinor & 0xFF));
}

}  // namespace velquor
