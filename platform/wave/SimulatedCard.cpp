#include "platform/wave/SimulatedCard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/wave/SimulatedCardMixer.h"

namespace velquor {

namespace {

constexpr std::size_t ChunkFrames = 512;
constexpr auto RealTimeTick = std::chrono::milliseconds(2);
constexpr auto FastIdleWait = std::chrono::milliseconds(20);

// Approximately Gaussian noise (sum of four uniforms). One sequence per
// process, continued from open to open: a run that reopens the card (an
// asynchronous measurement) must not hear the same noise in every pass, or
// averaging the passes would not lower it.
class NoiseSource {
public:
    void reset(double levelDb) {
        // A sum of four uniforms in [-0.5, 0.5) has the standard deviation 1/sqrt 3.
        scale_ = levelDb <= NoiseOffLevel ? 0.0 : std::pow(10.0, levelDb / 20.0) * std::sqrt(3.0);
    }
    bool on() const { return scale_ != 0.0; }
    double next() {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += uniform();
        return (sum - 2.0) * scale_;
    }

private:
    double uniform() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
    }
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
    double scale_ = 0.0;
};

class SimCard final : public WaveCard {
public:
    ~SimCard() override { stopClock(); }

    MMResult open(WaveDirection dir, unsigned, const WaveFormat& format) override {
        if (MMResult fault = injectedFault(WaveCall::Open, dir)) return fault;
        if (refused_.count({static_cast<int>(format.SamplesPerSec), static_cast<int>(format.BitsPerSample)}))
            return WAVERR_BADFORMAT;
        const auto snap = stream_.snapshot();
        const bool otherOpen = dir == WaveDirection::Output ? snap.inputOpen : snap.outputOpen;
        const WaveFormat& other = dir == WaveDirection::Output ? snap.inputFormat : snap.outputFormat;
        if (otherOpen && refuseDuplex_) return MMSYSERR_ALLOCATED;
        if (otherOpen && other.SamplesPerSec != format.SamplesPerSec) return WAVERR_BADFORMAT;
        if (!snap.inputOpen && !snap.outputOpen && !startClock(static_cast<int>(format.SamplesPerSec)))
            return MMSYSERR_ERROR;
        return MMSYSERR_NOERROR;
    }

    void closed(WaveDirection) override {
        const auto snap = stream_.snapshot();
        if (!snap.inputOpen && !snap.outputOpen) stopClock();
    }

    void changed() override {}

    MMResult injectedFault(WaveCall call, WaveDirection dir) override {
        auto it = faults_.find({call, dir});
        if (it == faults_.end()) return MMSYSERR_NOERROR;
        const MMResult code = it->second;
        faults_.erase(it);
        return code;
    }

    std::size_t advance(std::size_t frames) {
        if (clock_ != SimulatedClock::Manual || !running_ || stalled_) return 0;
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n = std::min(ChunkFrames, frames - done);
            run(n);
            done += n;
        }
        return frames;
    }

    SimulatedCardConfig config;
    DeviceModelMaker modelMaker;
    SimulatedClock nextClock = SimulatedClock::RealTime;
    std::map<std::pair<WaveCall, WaveDirection>, MMResult> faults_;
    std::set<std::pair<int, int>> refused_;  // (rate, bits) that every open refuses
    std::atomic<bool> stalled_{false};
    bool refuseDuplex_ = false;

private:
    // False when a model cannot be built; the clock then stays stopped.
    bool startClock(int sampleRate) {
        stopClock();
        rate_ = sampleRate;
        const SimulatedCardConfig c = SanitisedConfig(config, sampleRate);
        for (int channel = 0; channel < 2; ++channel) {
            auto& m = models_[channel];
            m = modelMaker ? modelMaker(channel, sampleRate) : MakeDeviceModel(c, sampleRate);
            if (!m) return false;
        }
        rightGain_ = c.RightGain;
        noise_.reset(c.NoiseLevel);
        mixer_.open();
        clock_ = nextClock;
        running_ = true;
        stop_ = false;
        if (clock_ == SimulatedClock::Fast) thread_ = std::thread([this] { runFast(); });
        if (clock_ == SimulatedClock::RealTime) thread_ = std::thread([this] { runRealTime(); });
        return true;
    }

    void stopClock() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        running_ = false;
        mixer_.close();
    }

    // Fast: run while recording has room in its queued buffers, or while
    // output waits to be played and no input is open; never lose input. An
    // input that is open but not started holds the output back, so output
    // written just before the recording starts is recorded from its start.
    // Only whole frames are run: when the queue ends inside a frame, the card
    // waits for the next buffer rather than drop the rest of that frame.
    void runFast() {
        while (!stop_) {
            const auto snap = stream_.snapshot();
            std::size_t n = 0;
            if (!stalled_) {
                if (snap.inputStarted) {
                    const std::uint64_t align = std::max<std::uint64_t>(1, snap.inputFormat.BlockAlign);
                    n = static_cast<std::size_t>(std::min<std::uint64_t>(ChunkFrames, snap.inputQueuedBytes / align));
                } else if (snap.outputPending && !snap.inputOpen) {
                    n = ChunkFrames;
                }
            }
            if (n == 0) {
                stream_.waitForChange(snap.version, FastIdleWait);
                continue;
            }
            run(n);
        }
    }

    // RealTime: the sample clock follows the wall clock; a stall stops it.
    void runRealTime() {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double due = 0.0;
        while (!stop_) {
            std::this_thread::sleep_for(RealTimeTick);
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
            if (stalled_) continue;
            due += elapsed * rate_;
            while (due >= 1.0 && !stop_) {
                const std::size_t n = std::min<std::size_t>(ChunkFrames, static_cast<std::size_t>(due));
                run(n);
                due -= static_cast<double>(n);
            }
        }
    }

    void run(std::size_t frames) {
        const auto snap = stream_.snapshot();
        const int outChannels = snap.outputOpen ? std::max<int>(1, snap.outputFormat.Channels) : 1;
        const int inChannels = snap.inputOpen ? std::clamp<int>(snap.inputFormat.Channels, 1, 2) : 0;
        out_.resize(frames * outChannels);
        stream_.pullOutput(out_.data(), frames, outChannels);
        mixer_.scaleOutput(out_.data(), frames, outChannels);
        model_.resize(frames);
        in_.resize(frames * std::max(inChannels, 1));
        for (int c = 0; c < 2; ++c) {
            const int source = std::min(c, outChannels - 1);
            models_[c]->process(out_.data() + source, outChannels, model_.data(), frames);
            if (c >= inChannels) continue;
            const double gain = c == 0 ? 1.0 : rightGain_;
            for (std::size_t i = 0; i < frames; ++i) {
                double v = model_[i] * gain;
                if (noise_.on()) v += noise_.next();
                in_[i * inChannels + c] = static_cast<float>(std::clamp(v, -1.0, 1.0));
            }
        }
        if (inChannels > 0) {
            mixer_.scaleInput(in_.data(), frames, inChannels);
            stream_.pushInput(in_.data(), frames, inChannels);
        }
    }

    std::unique_ptr<DeviceUnderTest> models_[2];
    double rightGain_ = 1.0;
    NoiseSource noise_;
    SimulatedCardMixer mixer_;  // volumes, mutes, recording source and meters of the simulated mixer
    int rate_ = 48000;
    SimulatedClock clock_ = SimulatedClock::RealTime;
    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<float> out_, in_;
    std::vector<double> model_;
};

SimCard& Card() {
    static SimCard card;
    return card;
}

}  // namespace

WaveCard& SimulatedCardDevice() { return Card(); }

namespace SimulatedCard {

void Configure(const SimulatedCardConfig& config) { Card().config = config; }
SimulatedCardConfig Configuration() { return Card().config; }
void UseDeviceModels(DeviceModelMaker maker) { Card().modelMaker = std::move(maker); }
void SetClock(SimulatedClock clock) { Card().nextClock = clock; }
SimulatedClock Clock() { return Card().nextClock; }
std::size_t Advance(std::size_t frames) { return Card().advance(frames); }

void FailNextCall(WaveCall call, WaveDirection dir, MMResult code) { Card().faults_[{call, dir}] = code; }
void RefuseFormat(int sampleRate, int bits) { Card().refused_.insert({sampleRate, bits}); }
void RefuseDuplex(bool refuse) { Card().refuseDuplex_ = refuse; }
void Stall(bool stalled) { Card().stalled_ = stalled; }
void DropInputCompletions(int count) { Card().stream().dropInputCompletions(count); }
void ClearFaults() {
    Card().faults_.clear();
    Card().refused_.clear();
    Card().refuseDuplex_ = false;
    Card().stalled_ = false;
    Card().stream().dropInputCompletions(0);
}

}  // namespace SimulatedCard

}  // namespace velquor
