/*
 * Fills a SimulatedCardConfig from the settings store and hands it to SimulatedCard, together with
 * a maker for the chosen device model. Reading also writes: a key that is absent is stored with
 * its default first, so the section is complete after one read. OpenWaveOut and OpenWaveIn call
 * ApplySimulatedCardSettings before they open device 0, so edited settings take effect at the next
 * opening.
 */
#include "core/engine/SimulatedCardSettings.h"

#include "core/engine/ImpedanceJigDevice.h"
#include "core/engine/ImpulseFileDevice.h"
#include "core/engine/RoomDevice.h"
#include "core/shared/SettingsStore.h"
#include "platform/wave/SimulatedCard.h"

namespace velquor {

namespace {

constexpr const char* Section = "SimulatedCard";

std::string ReadText(const char* key, const std::string& def) {
    IniFile& ini = Settings();
    if (!ini.ValueExists(Section, key)) ini.WriteString(Section, key, def);
    return ini.ReadString(Section, key, def);
}

double ReadNumber(const char* key, double def) {
    IniFile& ini = Settings();
    if (!ini.ValueExists(Section, key)) ini.WriteFloat(Section, key, def);
    return static_cast<double>(ini.ReadFloat(Section, key, def));
}

int ReadWhole(const char* key, int def) {
    IniFile& ini = Settings();
    if (!ini.ValueExists(Section, key)) ini.WriteInteger(Section, key, def);
    return ini.ReadInteger(Section, key, def);
}

}  // namespace

SimulatedCardConfig ReadSimulatedCardSettings() {
    // Only supplies the defaults, so they are kept in SimulatedCardConfig and not repeated here.
    const SimulatedCardConfig d;
    SimulatedCardConfig c;
    c.Model = ReadText("Model", d.Model);
    c.Gain = ReadNumber("Gain", d.Gain);
    c.Latency = ReadWhole("Latency", d.Latency);
    c.NoiseLevel = ReadNumber("NoiseLevel", d.NoiseLevel);
    c.RightGain = ReadNumber("RightGain", d.RightGain);
    c.HighPassHz = ReadNumber("HighPass", d.HighPassHz);
    c.LowPassHz = ReadNumber("LowPass", d.LowPassHz);
    c.Reflection = ReadNumber("Reflection", d.Reflection);
    c.ReflectionDelay = ReadWhole("ReflectionDelay", d.ReflectionDelay);
    return c;
}

std::array<std::string, 2> ReadImpulseFileNames() {
    return {ReadText("ImpulseFile1", ""), ReadText("ImpulseFile2", "")};
}

void ApplySimulatedCardSettings() {
    const SimulatedCardConfig config = ReadSimulatedCardSettings();
    const std::array<std::string, 2> files = ReadImpulseFileNames();
    SimulatedCard::Configure(config);
    // The recording rate is used even when the output is being opened, since the models shape what
    // the input channels receive.
    const int rate = ClampedSampleRate(PcmInSamplingFrequency);
    DeviceModelMaker maker;
    if (config.Model == ImpulseFileModelName)
        maker = MakeImpulseFileModels(config, files, rate, ClampedChannels(PcmInChannels));
    else if (config.Model == RoomModelName) maker = MakeRoomModels(config, ReadRoomSettings(), rate);
    else if (config.Model == ImpedanceJigModelName) maker = MakeImpedanceJigModels(config, ReadImpedanceJigSettings());
    // Called for every model name: one that matches no branch passes a default-constructed maker,
    // not the one of an earlier call.
    SimulatedCard::UseDeviceModels(maker);
}

}  // namespace velquor
