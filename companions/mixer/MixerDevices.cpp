/*
 * Decides which mixers are offered and in what order, and opens the one picked. ListMixerDevices
 * starts from the selected recording device, turns its wave-layer name into an ALSA mixer name and
 * puts that mixer in front; OpenMixerDevice later maps an entry to its back-end. Both consult the
 * file-level test hook, so it must stay set between listing and opening.
 */
#include "companions/mixer/MixerDevices.h"

#include "companions/mixer/AlsaMixer.h"
#include "companions/mixer/SimulatedMixer.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/wave/WaveApi.h"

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

// The ALSA mixer of a sound-card input device: its card's mixer when the
// device is one card's hardware device, else ALSA's "default".
std::string AlsaMixerOfInputDevice(int device) {
    WaveInCaps caps;
    if (waveInGetDevCaps(static_cast<unsigned>(device), &caps, sizeof caps) != MMSYSERR_NOERROR) return "default";
    return AlsaMixerOfDeviceName(caps.ProductName);
}

}  // namespace

std::string AlsaMixerOfDeviceName(const std::string& name) {
    // PortAudio names an ALSA hardware device "<card>: <pcm> (hw:C,D)".
    const std::string tag = "(hw:";
    // The last tag counts, so a card or pcm name that itself contains "(hw:" does not mislead the
    // parse.
    const std::size_t at = name.rfind(tag);
    if (at == std::string::npos) return "default";
    std::size_t end = at + tag.size();
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    // At least one digit and a closing ',' or ')' are required: "USB: Audio (hw:2,0)" gives
    // "hw:2", while "(hw:PCH,0)" or a name cut off after the digits gives "default".
    if (end == at + tag.size() || end >= name.size() || (name[end] != ',' && name[end] != ')')) return "default";
    return "hw:" + name.substr(at + tag.size(), end - at - tag.size());
}

std::vector<MixerDeviceEntry> ListMixerDevices() {
    std::vector<MixerDeviceEntry> list;
    // A fixture replaces the whole list before the settings or ALSA are touched, whatever the two
    // back-end switches say.
    if (FakeMixer) return {{MixerDeviceEntry::Kind::Fake, {}}};
    const MixerDeviceEntry simulated{MixerDeviceEntry::Kind::Simulated, {}};
    const int inputDevice = SelectedInputDevice();
    const bool simulatedFirst = inputDevice == 0;
    if (UseSimulated && simulatedFirst) list.push_back(simulated);
    if (UseAlsa && !simulatedFirst) {
        const std::string own = AlsaMixerOfInputDevice(inputDevice);
        if (AlsaMixerUsable(own))
            list.push_back({MixerDeviceEntry::Kind::Alsa, own});
        else if (own != "default" && AlsaMixerUsable("default"))
            list.push_back({MixerDeviceEntry::Kind::Alsa, "default"});
    }
    if (UseSimulated && !simulatedFirst) list.push_back(simulated);
    if (UseAlsa)
        for (const std::string& card : AlsaCardNames()) list.push_back({MixerDeviceEntry::Kind::Alsa, card});
    return list;
}

std::unique_ptr<MixerDevice> OpenMixerDevice(const MixerDeviceEntry& entry) {
    if (entry.kind == MixerDeviceEntry::Kind::Simulated) return OpenSimulatedMixer();
    // The hook may have been cleared since the entry was listed; that counts as a device that
    // cannot be opened.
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
