#pragma once
// The simulated sound card's mixer: its state lives in one small file of the
// runtime folder, mapped by the mixer program and by the simulated card, so
// both see every change at once.
//
// Every value is an atomic 32-bit integer of the mapping. Volumes run
// 0..65535, mutes and selections are 0 or 1, meters hold peaks 0..32768.
// A change of a control value counts up the change counter (and remembers
// which value changed), which is how a mixer program learns of another's
// change; meter writes do not count.
//
// Threads: any thread, any process of the same user.

#include <atomic>
#include <cstdint>
#include <memory>

namespace velquor {

enum class SimMixerValue : int {
    MasterLeft, MasterRight, MasterMute, Treble, Bass,
    WaveLeft, WaveRight, WaveMute,
    PlayLineVolume, PlayLineMute,
    CaptureLeft, CaptureRight,
    CaptureLineLeft, CaptureLineRight, MicrophoneVolume,
    SelectLine, SelectMicrophone,
    // Meters (peaks written by the card).
    MasterMeterLeft, MasterMeterRight, WaveMeterLeft, WaveMeterRight,
    CaptureMeterLeft, CaptureMeterRight, LineMeterLeft, LineMeterRight,
    Count
};

constexpr std::int32_t SimMixerFullScale = 65535;
constexpr std::int32_t SimMixerMeterFullScale = 32768;

class SimulatedMixerState {
public:
    // The shared state, created with the defaults (full volumes, nothing
    // muted, "Line" selected) when missing or damaged; nullptr when the
    // runtime folder or the file cannot be used.
    static std::unique_ptr<SimulatedMixerState> Open();
    ~SimulatedMixerState();
    SimulatedMixerState(const SimulatedMixerState&) = delete;
    SimulatedMixerState& operator=(const SimulatedMixerState&) = delete;

    std::int32_t get(SimMixerValue v) const;
    // Control values: counts a change when the value differs.
    void set(SimMixerValue v, std::int32_t value);
    // Meters: no change is counted (they move all the time).
    void setMeter(SimMixerValue v, std::int32_t value);
    std::uint32_t changes() const;
    SimMixerValue lastChanged() const;
    // Back to the defaults (counted as a change).
    void reset();

    struct Shared;

private:
    explicit SimulatedMixerState(Shared* shared) : shared_(shared) {}
    Shared* shared_;
};

bool IsSimMixerMeter(SimMixerValue v);

}  // namespace velquor
