/*
 * Moves the settings the window edits between SettingsWorkingCopy and an IniFile, and converts
 * some control values to and from their stored form. Three tables tie a section and key to a
 * member of the copy, so reading and writing run over the same rows and a new plain setting needs
 * only a new row. The KeySource argument picks the key name and, on reading, the default. The PCM
 * formats are handled outside the tables, since input and output share one set of key names in two
 * sections. The functions keep no state; the arithmetic at the end relates list indices to byte
 * counts.
 */
#include "dialogs/settings/SettingsWorkingCopy.h"

#include <algorithm>
#include <cmath>

#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/math/MathFunctions.h"

namespace velquor {

namespace {

using W = SettingsWorkingCopy;

// fileKey nullptr: a configuration file does not hold the key.
template <typename T>
struct Field {
    const char* section;
    const char* storeKey;
    const char* fileKey;
    // A pointer to member, so one loop can reach a different setting of whichever copy it is given
    // through copy.*f.member.
    T W::*member;
    // Used when reading from the store; fileDefault is used when reading a configuration file.
    // Both have type T, so swapping them in a row still compiles.
    T showDefault;
    T fileDefault;
};

// Row order is also the order in which the keys are written. Where the last two columns differ, a
// missing key depends on the source: without "OrdineFFT" the store gives 10 and a configuration
// file gives 12.
const Field<int> IntFields[] = {
    {"General", "BlocksToBeAveraged", "BlocksToBeAveraged", &W::BlocksToBeAveraged, 4, 4},
    {"MLS", "Type", "Type", &W::SignalType, 6, 2},
    {"MLS", "Level (%)", "Level (%)", &W::Level, 70, 50},
    {"General", "SubModeAverage", "SubModeAverage", &W::SubModeAverage, 0, 0},
    {"General", "StepBlocks", "StepBlocks", &W::StepBlocks, 2, 2},
    {"Advanced", "NCIRValue", "NCIRValue", &W::NCIRValue, 100, 100},
    {"Advanced", "InOutMaxDiffValue", "InOutMaxDiffValue", &W::InOutMaxDiffValue, 100, 100},
    {"Advanced", "AddedPlayCycles", "AddedPlayCycles", &W::AddedPlayCycles, 0, 0},
    {"FFTFHT", "OrdineFFT", "OrdineFFT", &W::OrdineFFT, 10, 12},
    {"FFTFHT", "WeighWind", "WeighWind", &W::WeighWind, 0, 0},
    {"FFTFHT", "WeighWindType", "WeighWindType", &W::WeighWindType, 0, 0},
    {"FFTFHT", "SignalAmplitmVolt", "SignalAmplitmVolt", &W::SignalAmplitmVolt, 1000, 1000},
    {"CalibComp", "InputEqFileOp", "InputEqFileOp", &W::InputEqFileOp, 1, 1},
    {"CalibComp", "OutputEqFileOp", "OutputEqFileOp", &W::OutputEqFileOp, 1, 1},
};

// The nullptr rows, FreqWeighting and MicCompensation, are skipped for configuration files in both
// directions, so loading such a file leaves these two members of the copy as they were.
const Field<bool> BoolFields[] = {
    {"General", "Average-Repeat", "Average-Repeat", &W::AverageRepeat, false, false},
    {"Advanced", "RemoveOffset", "RemoveOffset", &W::RemoveOffset, true, true},
    {"Advanced", "NormalizeCIR", "NormalizeCIR", &W::NormalizeCIR, true, false},
    {"Advanced", "InvertMLSpol", "InvertMLSpol", &W::InvertMLSpol, false, false},
    // The one key whose name differs between the store and the files.
    {"Advanced", "DiscardifCPUOVERLOAD", "DiscardifOVERLOAD", &W::DiscardifCPUOVERLOAD, true, false},
    {"Advanced", "BeepLoosefoc", "BeepLoosefoc", &W::BeepLoosefoc, true, true},
    {"Advanced", "HaltLoosefoc", "HaltLoosefoc", &W::HaltLoosefoc, true, false},
    {"Advanced", "HaltInOutDiff", "HaltInOutDiff", &W::HaltInOutDiff, true, false},
    {"Advanced", "AsyncMode", "AsyncMode", &W::AsyncMode, false, false},
    {"Advanced", "BlindedMode", "BlindedMode", &W::BlindedMode, false, false},
    {"FFTFHT", "ShowWeighWind", "ShowWeighWind", &W::ShowWeighWind, true, true},
    {"FFTFHT", "PhaseShiftSelections", "PhaseShiftSelections", &W::PhaseShiftSelections, false, false},
    {"FFTFHT", "TransFuncMeas", "TransFuncMeas", &W::TransFuncMeas, false, false},
    {"CalibComp", "LatencyTimeCalibManual", "LatencyTimeCalibManual", &W::LatencyTimeCalibManual, true, true},
    {"CalibComp", "InputEqFileSelect", "InputEqFileSelect", &W::InputEqFileSelect, false, false},
    {"CalibComp", "FreqWeighting", nullptr, &W::FreqWeighting, false, false},
    {"CalibComp", "MicCompensation", nullptr, &W::MicCompensation, false, false},
    {"CalibComp", "OutputEqFileSelect", "OutputEqFileSelect", &W::OutputEqFileSelect, false, false},
    {"CalibComp", "OutputEqFileNormalization", "OutputEqFileNormalization", &W::OutputEqFileNormalization, true, true},
    {"CalibComp", "OutPinkWeight", "OutPinkWeight", &W::OutPinkWeight, false, false},
};

const Field<std::string> StringFields[] = {
    {"CalibComp", "InputEqFile", "InputEqFile", &W::InputEqFile, "<none>", "<none>"},
    {"CalibComp", "OutputEqFile", "OutputEqFile", &W::OutputEqFile, "<none>", "<none>"},
    {"CalibComp", "FreeFieldIrFile", "FreeFieldIrFile", &W::FreeFieldIrFile, "<none>", "<none>"},
};

// May return nullptr, so callers test the result before passing it to the ini object.
template <typename T>
const char* keyOf(const Field<T>& f, KeySource source) {
    return source == KeySource::Store ? f.storeKey : f.fileKey;
}

void readFormat(IniFile& ini, const char* section, int defRate, int defBytes, std::uint8_t& channels, int& rate,
                std::uint8_t& bits, int& bytes) {
    // Byte-sized values: a damaged key must not wrap into a valid-looking one.
    channels = static_cast<std::uint8_t>(std::clamp(ini.ReadInteger(section, "Channels", 1), 0, 255));
    // The rate and the byte count go into int members, so they need no clamp against narrowing and
    // are taken as read.
    rate = ini.ReadInteger(section, "Sampling Frequency", defRate);
    // Without the clamp a stored 272 would become 16 in eight bits; with it the value is 255.
    // Values inside 0..255 pass even if they are no real sample size.
    bits = static_cast<std::uint8_t>(std::clamp(ini.ReadInteger(section, "Bits", 16), 0, 255));
    bytes = ini.ReadInteger(section, "Bytes in Buffer", defBytes);
}

void writeFormat(IniFile& ini, const char* section, int channels, int rate, int bits, int bytes) {
    ini.WriteInteger(section, "Channels", channels);
    ini.WriteInteger(section, "Sampling Frequency", rate);
    ini.WriteInteger(section, "Bits", bits);
    ini.WriteInteger(section, "Bytes in Buffer", bytes);
}

}  // namespace

bool ReadPageKeys(IniFile& ini, KeySource source, SettingsWorkingCopy& copy) {
    // Serves both directions, so a source lacking both rate keys yields equal rates. A
    // configuration file with only an input rate of 48000 gets 44100 for the output, and the
    // function returns true.
    const int defRate = source == KeySource::Store ? 48000 : 44100;
    readFormat(ini, "PCM_IN", defRate, 8192, copy.InChannels, copy.InSampleRate, copy.InBits, copy.InBytesInBuffer);
    readFormat(ini, "PCM_OUT", defRate, 8190, copy.OutChannels, copy.OutSampleRate, copy.OutBits,
               copy.OutBytesInBuffer);
    const bool store = source == KeySource::Store;
    for (const auto& f : IntFields)
        if (const char* key = keyOf(f, source))
            copy.*f.member = ini.ReadInteger(f.section, key, store ? f.showDefault : f.fileDefault);
    for (const auto& f : BoolFields)
        if (const char* key = keyOf(f, source))
            copy.*f.member = ini.ReadBool(f.section, key, store ? f.showDefault : f.fileDefault);
    for (const auto& f : StringFields)
        if (const char* key = keyOf(f, source))
            copy.*f.member = ini.ReadString(f.section, key, store ? f.showDefault : f.fileDefault);
    // Only reports the mismatch: both rates stay in the copy as read, and the caller decides what
    // to do.
    return copy.InSampleRate != copy.OutSampleRate;
}

void WritePageKeys(IniFile& ini, KeySource source, const SettingsWorkingCopy& copy) {
    ini.BeginUpdate();
    writeFormat(ini, "PCM_IN", copy.InChannels, copy.InSampleRate, copy.InBits, copy.InBytesInBuffer);
    // Takes InSampleRate on purpose, so both sections end up with one rate even if the copy's
    // OutSampleRate differs.
    writeFormat(ini, "PCM_OUT", copy.OutChannels, copy.InSampleRate, copy.OutBits, copy.OutBytesInBuffer);
    for (const auto& f : IntFields)
        if (const char* key = keyOf(f, source)) ini.WriteInteger(f.section, key, copy.*f.member);
    for (const auto& f : BoolFields)
        if (const char* key = keyOf(f, source)) ini.WriteBool(f.section, key, copy.*f.member);
    for (const auto& f : StringFields)
        if (const char* key = keyOf(f, source)) ini.WriteString(f.section, key, copy.*f.member);
    // Wrap has no table row because ReadPageKeys must leave it alone, and it goes to the store
    // only.
    if (source == KeySource::Store) ini.WriteInteger("MLS", "Wrap", copy.Wrap);
    ini.EndUpdate();
}

int StoredNCIRValue(int typed) {
    // Clamping comes first, then zero is replaced: -250 gives -100, and 0 gives 1.
    const int value = std::clamp(typed, -100, 100);
    return value == 0 ? 1 : value;
}

int StoredStepBlocks(int stepIndex, int bufferIndex) {
    const int step = stepIndex + 1;
    // Index 2 means step 3; with buffer index 5, which is 1 << 17 = 131072 frames, it is stored as
    // 4. With buffer index 4 it stays 3.
    return step == 3 && bufferIndex >= 5 ? 4 : step;
}

int BytesPerInputSample(int bits) {
    if (bits == 24) return 3;
    // Any size other than 24 or 32 counts as two bytes, so the result is never zero.
    return bits == 32 ? 4 : 2;
}

int BufferBytesOfIndex(int index, int bytesPerSample, int channels) {
    // Index 0 stands for 4096 frames, so 16-bit mono gives 4096 * 2 * 1 = 8192 bytes. The index is
    // not checked: -1 yields 2048 frames, and one below -12 would make the shift undefined.
    return (1 << (index + 12)) * bytesPerSample * channels;
}

int IndexOfBufferBytes(int bytes, int bytesPerSample, int channels) {
    // The lower bound of 1 prevents a division by zero when the channel count was read as 0.
    const int frames = bytes / std::max(1, bytesPerSample * channels);
    // Also keeps zero and negative counts away from the logarithm.
    if (frames < 1) return -1;
    // Rounding finds the nearest power of two, so the default 8190 bytes in 16-bit mono, 4095
    // frames, still gives index 0. The result is not limited to a list's range: 2048 frames give
    // -1 as well, and smaller buffers go lower, so callers must check it.
    return static_cast<int>(Round(Log2(frames))) - 12;
}

}  // namespace velquor
