#include "dialogs/settings/ConfigurationFile.h"

#include "dialogs/settings/AmplitudeCalibration.h"
#include "platform/IniFile.h"

namespace velquor {

namespace {

// The first format value of the copy that the pages cannot show and no card
// opens, as "section/key=value"; empty when there is none.
std::string impossibleFormat(const SettingsWorkingCopy& c) {
    const auto bad = [](const char* section, const char* key, int value) {
        return std::string(section) + "/" + key + "=" + std::to_string(value);
    };
    const auto badChannels = [](int channels) { return channels < 1 || channels > 2; };
    if (badChannels(c.InChannels)) return bad("PCM_IN", "Channels", c.InChannels);
    if (c.InBits != 16 && c.InBits != 24 && c.InBits != 32) return bad("PCM_IN", "Bits", c.InBits);
    if (c.InBytesInBuffer <= 0) return bad("PCM_IN", "Bytes in Buffer", c.InBytesInBuffer);
    if (badChannels(c.OutChannels)) return bad("PCM_OUT", "Channels", c.OutChannels);
    if (c.OutBits != 8 && c.OutBits != 16 && c.OutBits != 24 && c.OutBits != 32)
        return bad("PCM_OUT", "Bits", c.OutBits);
    return {};
}

}  // namespace

ConfigurationLoad LoadConfiguration(const std::filesystem::path& file, SettingsWorkingCopy& copy) {
    IniFile ini(file);
    SettingsWorkingCopy read = copy;
    ConfigurationLoad result;
    result.ratesDiffer = ReadPageKeys(ini, KeySource::ConfigurationFile, read);
    result.badFormat = impossibleFormat(read);
    if (!result.badFormat.empty()) return result;
    if (auto bad = ReadCalibrationKeys(ini, read.Calibration)) {
        result.badKey = *bad;
        return result;
    }
    copy = read;
    result.loaded = true;
    return result;
}

bool SaveConfiguration(const std::filesystem::path& file, const SettingsWorkingCopy& copy) {
    IniFile ini(file);
    ini.BeginUpdate();
    WritePageKeys(ini, KeySource::ConfigurationFile, copy);
    WriteCalibrationKeys(ini, copy.Calibration);
    return ini.EndUpdate();
}

}  // namespace velquor
