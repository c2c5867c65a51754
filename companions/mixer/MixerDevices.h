#pragma once
// The mixer devices of this machine, mixer 0 first: the mixer of the card
// Velquor records from ("General"/"SelectedAudioDeviceIN"): the simulated
// mixer for the simulated card, the card's own ALSA mixer for a hardware
// device of one ALSA card, ALSA's "default" mixer for any other device;
// then the others: the simulated mixer, then the ALSA cards in order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "companions/mixer/MixerDevice.h"

namespace velquor::mixer {

struct MixerDeviceEntry {
    enum class Kind { Simulated, Alsa, Fake } kind;
    std::string alsaName;  // "default", "hw:0", ...
};

std::vector<MixerDeviceEntry> ListMixerDevices();
// The ALSA mixer of a sound-card device named so by the wave layer: "hw:C"
// for a hardware device of card C, "default" for anything else.
std::string AlsaMixerOfDeviceName(const std::string& name);
// nullptr when the device cannot be opened.
std::unique_ptr<MixerDevice> OpenMixerDevice(const MixerDeviceEntry& entry);

namespace testing_hooks {
// Leaves the simulated mixer or the ALSA mixers out of the list (both in by default).
void SetMixerBackends(bool simulated, bool alsa);
// With a function set, the list holds one device, opened by it (a test's fixture).
void SetFakeMixer(std::function<std::unique_ptr<MixerDevice>()> open);
}  // namespace testing_hooks

}  // namespace velquor::mixer
