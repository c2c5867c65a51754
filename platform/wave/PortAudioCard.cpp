#include "platform/wave/PortAudioCard.h"

#include <dlfcn.h>
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/wave/SpscRing.h"
#include "platform/wave/WaveCard.h"

// PortAudio's JACK host asserts that releasing its client and ports succeeds
// (it goes on the same way whatever the result). Once the JACK server has
// gone away these calls fail, and the assertion would abort the program when
// the stream closes or the devices are scanned again. The wrappers pass each
// call on to libjack and report it as done: there is nothing left to release.
namespace {
template <typename Call>
Call NextJackCall(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {
struct _jack_client;
struct _jack_port;
int jack_deactivate(_jack_client* client) {
    static const auto real = NextJackCall<int (*)(_jack_client*)>("jack_deactivate");
    if (real) real(client);
    return 0;
}
int jack_client_close(_jack_client* client) {
    static const auto real = NextJackCall<int (*)(_jack_client*)>("jack_client_close");
    if (real) real(client);
    return 0;
}
int jack_port_unregister(_jack_client* client, _jack_port* port) {
    static const auto real = NextJackCall<int (*)(_jack_client*, _jack_port*)>("jack_port_unregister");
    if (real) real(client, port);
    return 0;
}
}

namespace velquor {

namespace {

constexpr auto PumpTick = std::chrono::milliseconds(2);
constexpr std::size_t PumpChunkFrames = 1024;
constexpr int MaxStreamChannels = 2;  // the wave formats have one or two channels

std::atomic<bool> pumpHeld{false};

struct DeviceEntry {
    PaDeviceIndex index = paNoDevice;
    std::string name;
    int channels = 0;
    double latency = 0.0;
};

struct DeviceLists {
    bool scanned = false;
    bool ok = false;  // PortAudio is initialised
    std::vector<DeviceEntry> outputs, inputs;
};

DeviceLists& Lists() {
    static DeviceLists lists;
    return lists;
}

unsigned scanCount = 0;

// Initialises PortAudio afresh (its device list is fixed between an
// initialisation and the next) and reads the devices.
void ScanDevices() {
    DeviceLists& l = Lists();
    if (l.ok) Pa_Terminate();
    l = DeviceLists{};
    l.scanned = true;
    ++scanCount;
    if (Pa_Initialize() != paNoError) return;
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
}

const DeviceLists& Devices() {
    if (!Lists().scanned) ScanDevices();
    return Lists();
}

std::string PaErrorText(PaError err) {
    std::string text = Pa_GetErrorText(err);
    const PaHostErrorInfo* host = err == paUnanticipatedHostError ? Pa_GetLastHostErrorInfo() : nullptr;
    if (host && host->errorText && *host->errorText) text += ": " + std::string(host->errorText);
    return text;
}

// Samples lost in the callback: counted there, handed to the stream by the pump.
struct LossCounter {
    std::atomic<std::uint64_t> events{0}, frames{0};
    void add(std::uint64_t lost) {
        events.fetch_add(1, std::memory_order_relaxed);
        frames.fetch_add(lost, std::memory_order_relaxed);
    }
    void moveTo(DuplexStream& stream, WaveDirection dir) {
        const std::uint64_t e = events.exchange(0, std::memory_order_relaxed);
        const std::uint64_t f = frames.exchange(0, std::memory_order_relaxed);
        if (e > 0) stream.countLoss(dir, e, f);
    }
};

// What the callback touches: two rings and counters. Allocated before the
// stream starts, freed after it is closed.
struct CallbackData {
    CallbackData(std::size_t outSamples, std::size_t inSamples) : out(outSamples), in(inSamples) {}
    SpscRing<float> out, in;
    int outChannels = 0, inChannels = 0;
    std::atomic<bool> capture{false};
    // The queue held no more output when the pump last looked: a short ring is then the end of the signal, not an underrun.
    std::atomic<bool> outputDrained{true};
    std::atomic<std::uint64_t>* played = nullptr;  // output frames taken from the ring
    LossCounter underruns, overruns;
    std::atomic<bool> started{false};  // Pa_StartStream succeeded
};

int Callback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
             PaStreamCallbackFlags, void* user) {
    auto* d = static_cast<CallbackData*>(user);
    if (output && d->outChannels > 0) {
        auto* out = static_cast<float*>(output);
        const std::size_t want = frames * d->outChannels;
        const std::size_t got = d->out.read(out, want);
        if (got < want) {
            std::fill(out + got, out + want, 0.0f);
            if (!d->outputDrained.load(std::memory_order_acquire)) d->underruns.add((want - got) / d->outChannels);
        }
        d->played->fetch_add(got / d->outChannels, std::memory_order_relaxed);
    }
    // Whole blocks only, so the ring always holds whole frames; a full ring loses the block.
    const std::size_t samples = frames * d->inChannels;
    if (input && d->inChannels > 0 && d->capture.load(std::memory_order_acquire)) {
        if (d->in.writable() >= samples) d->in.write(static_cast<const float*>(input), samples);
        else d->overruns.add(frames);
    }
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
        startError_ = reopenStream(started_);
    }

    void changed() override {
        if (!stream_pa_) return;
        const auto snap = stream_.snapshot();
        data_->capture = snap.inputStarted;
        if (!started_ && (snap.outputPending || snap.inputStarted)) startError_ = startStream();
    }

    MMResult takeDeviceError() override { return std::exchange(startError_, MMSYSERR_NOERROR); }

    std::uint64_t positionBytes(WaveDirection dir) override {
        if (dir == WaveDirection::Input) return stream_.positionBytes(dir);
        return played_.load() * out_.blockAlign;
    }

    // A stream is open, or one had to be left open: PortAudio cannot be started afresh.
    bool streamOpen() const { return stream_pa_ != nullptr || abandoned_; }
    const std::string& startErrorText() const { return startErrorText_; }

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
        const std::size_t outChannels = std::max(1, out_.channels);
        data_ = std::make_unique<CallbackData>(std::max<std::size_t>(1, rate / 2) * outChannels,
                                               std::max<std::size_t>(1, rate) * std::max(1, in_.channels));
        // A tenth of a second ahead of the device: a pump held up that long by the system costs nothing.
        outTarget_ = std::max<std::size_t>(4 * PumpChunkFrames, rate / 10) * outChannels;
        data_->outChannels = out_.open ? out_.channels : 0;
        data_->inChannels = in_.open ? in_.channels : 0;
        data_->played = &played_;
        const PaDeviceInfo* info = Pa_GetDeviceInfo(out_.open ? out_.device : in_.device);
        const PaHostApiInfo* api = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
        onJack_ = api && api->type == paJACK;
        const PaError err = Pa_OpenStream(&stream_pa_, in_.open ? &ip : nullptr, out_.open ? &op : nullptr, rate,
                                          paFramesPerBufferUnspecified, paClipOff | paDitherOff, Callback,
                                          data_.get());
        if (err != paNoError) {
            stream_pa_ = nullptr;
            data_.reset();
            return err == paInvalidSampleRate || err == paInvalidChannelCount ? WAVERR_BADFORMAT
                                                                                : MMSYSERR_ALLOCATED;
        }
        return start ? startStream() : MMSYSERR_NOERROR;
    }

    // The output ring is filled and the pump runs before the device asks for
    // its first block, so the signal starts with the stream, not after silence.
    MMResult startStream() {
        const auto snap = stream_.snapshot();
        data_->capture = snap.inputStarted;
        data_->outputDrained = !snap.outputPending;
        std::vector<float> buffer(PumpChunkFrames * MaxStreamChannels);
        fillOutput(buffer);
        pumpStop_ = false;
        // The GUI thread rewrites out_ and in_ while the pump runs: the pump takes nothing from them.
        pump_ = std::thread([this] { pump(); });
        const PaError err = Pa_StartStream(stream_pa_);
        if (err != paNoError) {
            stopPump();
            startErrorText_ = PaErrorText(err);
            return WAVERR_STARTFAILED;
        }
        startErrorText_.clear();
        started_ = true;
        data_->started = true;
        return MMSYSERR_NOERROR;
    }

    void stopPump() {
        pumpStop_ = true;
        if (pump_.joinable()) pump_.join();
    }

    void closeStream() {
        stopPump();
        if (stream_pa_) {
            if (started_ && stopped_ && onJack_) {
                // The JACK server went away under a running stream: stopping or
                // closing it would wait for a process call that never comes
                // (ten minutes). It is left as it is, with the data it points
                // to, and PortAudio is not started afresh while it exists.
                moveLosses();
                abandoned_ = true;
                abandonedData_.push_back(std::move(data_));
            } else {
                if (started_) Pa_StopStream(stream_pa_);
                moveLosses();
                Pa_CloseStream(stream_pa_);
            }
        }
        stream_pa_ = nullptr;
        started_ = false;
        stopped_ = false;
        data_.reset();
    }

    void moveLosses() {
        data_->underruns.moveTo(stream_, WaveDirection::Output);
        data_->overruns.moveTo(stream_, WaveDirection::Input);
    }

    // Tops the output ring up from the queued output headers. One producer at
    // a time: the GUI thread before the pump starts, then the pump.
    void fillOutput(std::vector<float>& buffer) {
        const int ch = data_->outChannels;
        if (ch <= 0) return;
        std::size_t got = 0;
        bool wrote = false;
        while (data_->out.readable() < outTarget_ && data_->out.writable() >= PumpChunkFrames * ch) {
            got = stream_.pullOutput(buffer.data(), PumpChunkFrames, ch);
            if (got < PumpChunkFrames) data_->outputDrained.store(true, std::memory_order_release);
            data_->out.write(buffer.data(), got * ch);
            if (got < PumpChunkFrames) break;
            wrote = true;
        }
        if (wrote && got == PumpChunkFrames) data_->outputDrained.store(false, std::memory_order_release);
    }

    // Moves recorded samples into the queued input headers, keeps the output
    // ring filled and hands the callback's loss counts to the stream.
    void pump() {
        const int inCh = data_->inChannels;
        std::vector<float> buffer(PumpChunkFrames * MaxStreamChannels);
        while (!pumpStop_) {
            if (!pumpHeld.load()) {
                // The callback counts a loss before it writes the input that
                // follows it: counts moved after a read and before the push
                // reach the stream before any buffer holding that input is posted.
                if (inCh > 0) {
                    std::size_t n;
                    while ((n = data_->in.read(buffer.data(), PumpChunkFrames * inCh)) > 0) {
                        moveLosses();
                        stream_.pushInput(buffer.data(), n / inCh, inCh);
                    }
                }
                moveLosses();
                fillOutput(buffer);
                if (!stopped_ && data_->started && Pa_IsStreamActive(stream_pa_) == 0) deviceStopped();
            }
            std::this_thread::sleep_for(PumpTick);
        }
    }

    // The running stream stopped by itself (the callback never ends it): the
    // device or its server has gone. Whatever input is still queued will never
    // be recorded: it is counted as lost and the queued buffers come back
    // filled with silence, so that the recording learns of it and ends.
    void deviceStopped() {
        stopped_ = true;
        const auto snap = stream_.snapshot();
        if (!snap.inputStarted || data_->inChannels <= 0) return;
        const std::uint64_t align = std::max<std::uint64_t>(1, snap.inputFormat.BlockAlign);
        const std::size_t frames = static_cast<std::size_t>(snap.inputQueuedBytes / align);
        stream_.countLoss(WaveDirection::Input, 1, frames);
        std::vector<float> silence(PumpChunkFrames * static_cast<std::size_t>(data_->inChannels), 0.0f);
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n = std::min(PumpChunkFrames, frames - done);
            stream_.pushInput(silence.data(), n, data_->inChannels);
            done += n;
        }
    }

    Side out_, in_;
    PaStream* stream_pa_ = nullptr;
    bool started_ = false;
    MMResult startError_ = MMSYSERR_NOERROR;
    std::string startErrorText_;
    std::unique_ptr<CallbackData> data_;
    std::size_t outTarget_ = 0;  // output samples the pump keeps in the ring
    std::atomic<std::uint64_t> played_{0};
    std::atomic<bool> pumpStop_{false};
    std::atomic<bool> stopped_{false};  // the running stream stopped by itself
    bool onJack_ = false;               // the stream's devices belong to JACK
    bool abandoned_ = false;            // a stream was left open for good (closeStream)
    std::vector<std::unique_ptr<CallbackData>> abandonedData_;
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

void RescanPortAudioDevices() {
    if (!Card().streamOpen()) ScanDevices();
}

const std::string& PortAudioStartErrorText() { return Card().startErrorText(); }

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

namespace testing_hooks {
void HoldPortAudioPump(bool hold) { pumpHeld = hold; }
unsigned PortAudioScanCount() { return scanCount; }
}  // namespace testing_hooks

}  // namespace velquor
