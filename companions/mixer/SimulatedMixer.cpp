/*
 * Presents the shared simulated state as a mixer with a playback and a capture destination.
 * lines() describes a fixed layout whose control ids are state indices; reads and writes turn an
 * id back into its state values through ValuesOf. Changes are found by polling the state's change
 * counter from a Qt timer, so callbacks need a running event loop. The id scheme relies on the
 * order of the state's value enumeration, which must keep a right channel directly after its left.
 */
#include "companions/mixer/SimulatedMixer.h"

#include <QTimer>

#include "platform/SimulatedMixerState.h"

namespace velquor::mixer {

namespace {

using V = SimMixerValue;

// A control id is the state index of its first value; the MUX has its own.
constexpr std::uint32_t MuxId = 1000;

std::uint32_t Id(V v) { return static_cast<std::uint32_t>(v); }

MixerControl Control(V first, std::uint32_t type, const char* name, std::uint32_t flags = 0) {
    return MixerControl{Id(first), type, flags, 0, name};
}

MixerLine Line(const char* name, int channels, std::vector<MixerControl> controls) {
    return MixerLine{name, channels, std::move(controls)};
}

// The values behind each control id, in detail order.
std::vector<V> ValuesOf(std::uint32_t id, int channels) {
    // This must come before the range check, because the MUX id is no state index. The two values
    // follow the order of the capture sources: Line, then Microphone.
    if (id == MuxId) return {V::SelectLine, V::SelectMicrophone};
    if (id >= Id(V::Count)) return {};
    const V v = static_cast<V>(id);
    switch (v) {
    case V::MasterLeft: case V::WaveLeft: case V::CaptureLeft: case V::CaptureLineLeft:
    case V::MasterMeterLeft: case V::WaveMeterLeft: case V::CaptureMeterLeft: case V::LineMeterLeft:
        // The right channel is simply the next index. A caller asking for one channel gets the
        // left value alone.
        if (channels >= 2) return {v, static_cast<V>(id + 1)};
        return {v};
    case V::MasterMute: case V::Treble: case V::Bass: case V::WaveMute:
    case V::PlayLineVolume: case V::PlayLineMute: case V::MicrophoneVolume:
        return {v};
    default:
        return {};  // right channels and the MUX items are no controls of their own
    }
}

class SimulatedMixer final : public MixerDevice {
public:
    explicit SimulatedMixer(std::unique_ptr<SimulatedMixerState> state) : state_(std::move(state)) {}

    std::vector<MixerDestinationLines> lines() const override {
        MixerDestinationLines master{
            Line("Master", 2,
                 {Control(V::MasterLeft, CtlVolume, "Master Volume"),
                  Control(V::MasterMute, CtlMute, "Master Mute", FlagUniform),
                  Control(V::Treble, CtlTreble, "Treble", FlagUniform),
                  Control(V::Bass, CtlBass, "Bass", FlagUniform),
                  Control(V::MasterMeterLeft, CtlPeakMeter, "Master Peak")}),
            {Line("Wave", 2,
                  {Control(V::WaveLeft, CtlVolume, "Wave"), Control(V::WaveMute, CtlMute, "Wave Mute", FlagUniform),
                   Control(V::WaveMeterLeft, CtlPeakMeter, "Wave Peak")}),
             Line("Line", 1,
                  {Control(V::PlayLineVolume, CtlVolume, "Line"),
                   Control(V::PlayLineMute, CtlMute, "Line Mute", FlagUniform)})}};
        // Built by hand because Control() sets the item count to 0, while a MULTIPLE control has
        // to announce its two selectable items.
        MixerControl mux{MuxId, CtlMux, FlagUniform | FlagMultiple, 2, "Capture Source"};
        MixerDestinationLines capture{
            Line("Capture", 2,
                 {Control(V::CaptureLeft, CtlVolume, "Capture Volume"), mux,
                  Control(V::CaptureMeterLeft, CtlPeakMeter, "Capture Peak")}),
            {Line("Line", 2,
                  {Control(V::CaptureLineLeft, CtlVolume, "Line"),
                   Control(V::LineMeterLeft, CtlPeakMeter, "Line Peak")}),
             Line("Microphone", 1, {Control(V::MicrophoneVolume, CtlVolume, "Microphone")})}};
        return {master, capture};
    }

    bool readDetails(std::uint32_t id, int channels, int items, std::vector<std::int32_t>& values) override {
        const auto vs = ValuesOf(id, channels);
        if (vs.empty()) return false;
        // Zero channels or items count as one: a stereo volume with 2 channels and 0 items wants 2
        // values, the MUX with 1 channel and 2 items also 2. Places beyond the control's own
        // values stay 0. An unknown id has returned above with the caller's vector untouched.
        const std::size_t wanted = static_cast<std::size_t>(std::max(1, channels) * std::max(1, items));
        values.assign(wanted, 0);
        for (std::size_t i = 0; i < wanted && i < vs.size(); ++i) values[i] = state_->get(vs[i]);
        return true;
    }

    bool writeDetails(std::uint32_t id, int channels, int, const std::vector<std::int32_t>& values) override {
        const auto vs = ValuesOf(id, channels);
        // Meters are read-only here, so a write to one fails just as an unknown id does.
        if (vs.empty() || IsSimMixerMeter(vs.front())) return false;
        const bool isSwitch = id == MuxId || vs.front() == V::MasterMute || vs.front() == V::WaveMute ||
                              vs.front() == V::PlayLineMute;
        // A vector shorter than the control changes just the leading values. Selecting the
        // microphone therefore takes both items, {0, 1}; a lone {0} would clear Line and leave
        // Microphone as it was.
        for (std::size_t i = 0; i < vs.size() && i < values.size(); ++i) {
            // Switches are stored as 0 or 1 whatever nonzero value comes in, and levels are forced
            // into 0..SimMixerFullScale, so a write of -5 stores 0.
            const std::int32_t v = isSwitch ? (values[i] != 0) : std::clamp(values[i], 0, SimMixerFullScale);
            state_->set(vs[i], v);
        }
        return true;
    }

    void watch(std::function<void(std::uint32_t)> onControlChange) override {
        onChange_ = std::move(onControlChange);
        // Taking the current count before the timer starts keeps earlier changes from being
        // reported as new.
        seen_ = state_->changes();
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const std::uint32_t now = state_->changes();
            // The test is for inequality, not for a larger count, so it still holds when the
            // unsigned counter wraps.
            if (now == seen_ || !onChange_) return;
            seen_ = now;
            // Changes that fall within one 20 ms tick lead to a single call, for the value changed
            // last.
            const V v = state_->lastChanged();
            onChange_(v == V::SelectLine || v == V::SelectMicrophone ? MuxId : ControlIdOf(v));
        });
        timer_.start();
    }

private:
    // A right channel belongs to the control of its left.
    static std::uint32_t ControlIdOf(V v) {
        switch (v) {
        case V::MasterRight: case V::WaveRight: case V::CaptureRight: case V::CaptureLineRight:
            // Undoes the id + 1 of ValuesOf, so a change of WaveRight is reported under the id of
            // WaveLeft, which is the one listed in lines().
            return Id(v) - 1;
        default:
            return Id(v);
        }
    }

    std::unique_ptr<SimulatedMixerState> state_;
    std::function<void(std::uint32_t)> onChange_;
    std::uint32_t seen_ = 0;
    // Declared last and so destroyed first: no tick can reach the callback or the state once they
    // are gone.
    QTimer timer_;
};

}  // namespace

std::unique_ptr<MixerDevice> OpenSimulatedMixer() {
    auto state = SimulatedMixerState::Open();
    // The class uses its state without checking it, so an object must not be built when opening
    // fails.
    if (!state) return nullptr;
    return std::make_unique<SimulatedMixer>(std::move(state));
}

}  // namespace velquor::mixer
