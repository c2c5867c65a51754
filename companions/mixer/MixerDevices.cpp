#include "companions/mixer/MixerDevices.h"

#include "companions/mixer/AlsaMixer.h"
#include "companions/mixer/SimulatedMixer.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace velquor::mixer {

namespace {

bool UseSimulated = true;
bool UseAlsa = true;
std::function<std::unique_ptr<MixerDevice>()> FakeMixer;

// The wave input device Velquor records from; 0 is the simulated card.
int SelectedInputDevice() {
    IniFile settings(ConfigFolder() / "Velquor.ini");
    return settings.ReadInteger("General", "SelectedAudioDeviceIN", 0);
}

}  // namespace

std::vector<MixerDeviceEntry> ListMixerDevices() {
    std::vector<MixerDeviceEntry> list;
    if (FakeMixer) return {{MixerDeviceEntry::Kind::Fake, {}}};
    const MixerDeviceEntry simulated{MixerDeviceEntry::Kind::Simulated, {}};
    const bool simulatedFirst = SelectedInputDevice() == 0;
    if (UseSimulated && simulatedFirst) list.push_back(simulated);
    if (UseAlsa && !simulatedFirst && AlsaMixerUsable("default"))
        list.push_back({MixerDeviceEntry::Kind::Alsa, "default"});
    if (UseSimulated && !simulatedFirst) list.push_back(simulated);
    if (UseAlsa)
        for (const std::string& card : AlsaCardNames()) list.push_back({MixerDeviceEntry::Kind::Alsa, card});
    return list;
}

std::unique_ptr<MixerDevice> OpenMixerDevice(const MixerDeviceEntry& entry) {
    if (entry.kind == MixerDeviceEntry::Kind::Simulated) return OpenSimulatedMixer();
    if (entry.kind == MixerDeviceEntry::Kind::Fake) return FakeMixer ? FakeMixer() : nullptr;
    return OpenAlsaMixer(entry.alsaName);
}

namespace testing_hooks {
void SetMixerBackends(bool simulated, bool alsa) {
    UseSimulated = simulated;
    UseAlsa = alsa;
}
void SetFakeMixer(std::function<std::unique_ptr<MixerDevice>()> open) { FakeMixer = std::move(open); }
}  // namespace testing_hooks

}  // namespace velquor::mixer
