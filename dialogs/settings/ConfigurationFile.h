#pragma once
// Configuration files: a whole measurement set-up in an INI file, loaded into
// the settings window's working copy and saved from it. The keys are the
// store's (one exception, "DiscardifOVERLOAD"); a missing key gives the
// file's default, and the rates default to 44100 Hz. GUI thread only.

#include <filesystem>
#include <string>

#include "dialogs/settings/SettingsWorkingCopy.h"

namespace velquor {

struct ConfigurationLoad {
    bool loaded = false;       // false: the copy is as it was
    bool ratesDiffer = false;  // the file's input and output rates differ
    std::string badKey;        // a calibration number that is not a number
    std::string badFormat;     // "PCM_IN/Channels=7": a format no card opens
};

// Reads the file into `copy`, leaving Wrap alone. A calibration number that
// is not a number, or a channel count, sample width or buffer size that no
// card can use, refuses the whole file.
ConfigurationLoad LoadConfiguration(const std::filesystem::path& file, SettingsWorkingCopy& copy);

// Writes every key of the file from `copy`; false when the file could not be written.
bool SaveConfiguration(const std::filesystem::path& file, const SettingsWorkingCopy& copy);

}  // namespace velquor
