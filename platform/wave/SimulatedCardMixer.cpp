/*
 * Scales interleaved float samples in place by gains read from the shared mixer state and writes
 * the resulting peaks back to it. Each scale call builds a left and a right gain and passes them
 * with a table of meters to one helper. The gains are read once per call, so a volume moved
 * meanwhile takes effect with the next block.
 */
#include "platform/wave/SimulatedCardMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/SimulatedMixerState.h"

namespace velquor {

namespace {

using V = SimMixerValue;

double Volume(const SimulatedMixerState& s, V v) { return static_cast<double>(s.get(v)) / SimMixerFullScale; }

// Scales each channel by its gain (an exact 1 leaves the samples untouched)
// and writes the channel's peak, in 16-bit units, to its two meters.
void Apply(SimulatedMixerState& s, float* samples, std::size_t frames, int channels, const double gain[2],
           const V meters[2][2]) {
    for (int c = 0; c < channels; ++c) {
        // Channels past the second take the right gain, but have no row in the meter table.
        const double g = gain[std::min(c, 1)];
        float peak = 0.0f;
        for (std::size_t i = 0; i < frames; ++i) {
            float& x = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            if (g != 1.0) x = static_cast<float>(x * g);
            peak = std::max(peak, std::fabs(x));
        }
        if (c > 1) continue;
        // The limit to 1 is for the meter only; the samples keep any overshoot. A peak of 0.5
        // gives 16384 of 32768.
        const auto level = static_cast<std::int32_t>(std::lround(std::min(1.0f, peak) * SimMixerMeterFullScale));
        for (V meter : meters[c]) s.setMeter(meter, level);
    }
}

}  // namespace

SimulatedCardMixer::SimulatedCardMixer() = default;
// Defined here because the unique_ptr needs the complete state type to delete it.
SimulatedCardMixer::~SimulatedCardMixer() = default;

// Mapped again at every open: the runtime folder may have changed since (tests change it).
void SimulatedCardMixer::open() { state_ = SimulatedMixerState::Open(); }

void SimulatedCardMixer::close() {
    if (!state_) return;
    // Relies on the enum order: everything from MasterMeterLeft up to Count is zeroed, so a
    // control added there would be cleared too. This must come before the state is let go.
    for (int v = static_cast<int>(V::MasterMeterLeft); v < static_cast<int>(V::Count); ++v)
        state_->setMeter(static_cast<V>(v), 0);
    state_.reset();
}

void SimulatedCardMixer::scaleOutput(float* samples, std::size_t frames, int channels) {
    if (!state_) return;
    SimulatedMixerState& s = *state_;
    const bool muted = s.get(V::MasterMute) != 0 || s.get(V::WaveMute) != 0;
    // A muted block still goes through the helper, so its samples become 0 and its meters fall.
    const double gain[2] = {muted ? 0.0 : Volume(s, V::MasterLeft) * Volume(s, V::WaveLeft),
                            muted ? 0.0 : Volume(s, V::MasterRight) * Volume(s, V::WaveRight)};
    static constexpr V meters[2][2] = {{V::MasterMeterLeft, V::WaveMeterLeft}, {V::MasterMeterRight, V::WaveMeterRight}};
    Apply(s, samples, frames, channels, gain, meters);
}

void SimulatedCardMixer::scaleInput(float* samples, std::size_t frames, int channels) {
    if (!state_) return;
    SimulatedMixerState& s = *state_;
    const bool recording = s.get(V::SelectLine) != 0;
    const double gain[2] = {recording ? Volume(s, V::CaptureLeft) * Volume(s, V::CaptureLineLeft) : 0.0,
                            recording ? Volume(s, V::CaptureRight) * Volume(s, V::CaptureLineRight) : 0.0};
    static constexpr V meters[2][2] = {{V::CaptureMeterLeft, V::LineMeterLeft}, {V::CaptureMeterRight, V::LineMeterRight}};
    Apply(s, samples, frames, channels, gain, meters);
}

}  // namespace velquor
