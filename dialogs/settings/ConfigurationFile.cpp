#include "dialogs/settings/ConfigurationFile.h"

#include "dialogs/settings/AmplitudeCalibration.h"
#include "platform/IniFile.h"

namespace velquor {

ConfigurationLoad LoadConfiguration(const std::filesystem::path& file, SettingsWorkingCopy& copy) {
    IniFile ini(file);
    SettingsWorkingCopy read = copy;
    ConfigurationLoad result;
    result.ratesDiffer = ReadPageKeys(ini, KeySource::ConfigurationFile, read);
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
