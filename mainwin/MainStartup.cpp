/*
 * Turns the stored settings into the global values, tables and signals that a measurement starts
 * from, and formats the label texts from those globals. Options are read with a default and partly
 * written back; configured files that no longer exist are reported and cleared on the way.
 * LoadMeasurementOptions has to run before PrepareMeasurement, because the signal and the buffer
 * plan are built from the values it leaves behind. The label functions only read the globals, so
 * they show the values as they stand at the call.
 */
#include "mainwin/MainStartup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/engine/DeviceTables.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/scales/GraphGeometry.h"
#include "core/spectra/FreeFieldSpectra.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/StimulusBuilder.h"
#include "graphs/GraphPalettes.h"
#include "graphs/OverlaySlots.h"
#include "mainwin/MainValues.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"

namespace velquor {

namespace {

// The error_code overload does not throw; a lookup that fails makes exists return false and so
// counts as missing. An empty name counts as missing too, which is why callers test for empty
// first.
bool fileMissing(const std::string& name) {
    std::error_code ec;
    return !std::filesystem::exists(name, ec);
}

// Writing the value straight back leaves the key in the store with its default after the first
// start.
int readBack(const char* section, const char* key, int def) {
    const int v = Settings().ReadInteger(section, key, def);
    Settings().WriteInteger(section, key, v);
    return v;
}

bool readBack(const char* section, const char* key, bool def) {
    const bool v = Settings().ReadBool(section, key, def);
    Settings().WriteBool(section, key, v);
    return v;
}

// The default has to be passed as a std::string: a bare literal would convert to bool sooner than
// to std::string and pick the overload above, which reads a flag.
std::string readBack(const char* section, const char* key, const std::string& def) {
    std::string v = Settings().ReadString(section, key, def);
    Settings().WriteString(section, key, v);
    return v;
}

struct EqualisationFile {
    const char* key;
    const char* selectKey;  // null: no select flag
    const char* caption;
};

// The row order is tied to the names and selects arrays in CheckEqualizationFiles, which use the
// same index; a new row needs an entry in both arrays and a higher loop bound.
constexpr EqualisationFile EqualisationFiles[] = {
    {"InputEqFile", "InputEqFileSelect", "Input Equalization File ("},
    {"OutputEqFile", "OutputEqFileSelect", "Output Equalization File ("},
    {"FreeFieldIrFile", nullptr, "Free Field File ("},
};

}  // namespace

void CheckEqualizationFiles() {
    IniFile& store = Settings();
    std::string* names[] = {&InputEqFile, &OutputEqFile, &FreeFieldIrFile};
    bool* selects[] = {&InputEqFileSelect, &OutputEqFileSelect, nullptr};
    for (int i = 0; i < 3; ++i) {
        *names[i] = store.ReadString("CalibComp", EqualisationFiles[i].key, "<none>");
        if (selects[i]) *selects[i] = store.ReadBool("CalibComp", EqualisationFiles[i].selectKey, false);
    }
    // The boxes come up only after all three names and their flags are loaded. A missing "eq.txt"
    // ends as an empty name with its flag off, and both are stored below, so the next start does
    // not report it again.
    for (int i = 0; i < 3; ++i) {
        std::string& name = *names[i];
        if (name.empty() || name == "<none>" || !fileMissing(name)) continue;
        MessageDlg(std::string(EqualisationFiles[i].caption) + name + ") not found\rFunction Disabled", MsgType::Error);
        name.clear();
        if (selects[i]) *selects[i] = false;
    }
    store.BeginUpdate();
    for (int i = 0; i < 3; ++i) {
        store.WriteString("CalibComp", EqualisationFiles[i].key, *names[i]);
        if (selects[i]) store.WriteBool("CalibComp", EqualisationFiles[i].selectKey, *selects[i]);
    }
    store.EndUpdate();
}

void LoadStartupOptions() {
    IniFile& store = Settings();
    store.BeginUpdate();
    DoFDTest = readBack("General", "DoFDTest", true);
    LoadGraphColours();
    FreqExportAsciiCharSeparator = readBack("FOptions", "FreqExportAsciiCharSeparator", 44);
    EOLFreqExportAsciiCharSeparator = readBack("FOptions", "EOLFreqExportAsciiCharSeparator", 44);
    FreqExportSpacesBetweenValues = readBack("FOptions", "FreqExportSpacesBetweenValues", 1);

    SetGraphPrintScale(1);

    UserLogTop = readBack("FreqOverlay", "UserLogTop", 100);
    UserLogBottom = readBack("FreqOverlay", "UserLogBottom", -100);
    UserLogdBDiv = readBack("FreqOverlay", "UserLogdBDiv", 10);
    UserMinPlottedFreq = readBack("FreqOverlay", "UserMinPlottedFreq", 50);
    UserMaxPlottedFreq = readBack("FreqOverlay", "UserMaxPlottedFreq", 20000);
    bool* markers[] = {&ShowExtraMarkers1, &ShowExtraMarkers2, &ShowExtraMarkers3, &ShowExtraMarkers4};
    // Index 0 stands for ShowExtraMarkers1, hence the i + 1 in the key. The temporary string lives
    // until the call has returned, so its c_str() stays valid for readBack.
    for (int i = 0; i < 4; ++i)
        *markers[i] = readBack("FreqOverlay", ("ShowExtraMarkers" + std::to_string(i + 1)).c_str(), false);
    QualityControl.UpperFile = readBack("FreqOverlay", "QC_UpperFile", std::string());
    QualityControl.LowerFile = readBack("FreqOverlay", "QC_LowerFile", std::string());
    QualityControl.FromHz = readBack("FreqOverlay", "QC_FreqFreqFrom", 50);
    QualityControl.ToHz = readBack("FreqOverlay", "QC_FreqFreqTo", 20000);
    LoadOverlaySlots();
    store.EndUpdate();

    ResetDuplexResults();
}

// An input rate equal to MaxSampleRate passes unchanged and gives false. Above it, the output rate
// is set along with the input rate, so both end up equal, and both are stored.
bool ClampSampleRates() {
    if (PcmInSamplingFrequency <= MaxSampleRate) return false;
    PcmInSamplingFrequency = PcmOutSamplingFrequency = MaxSampleRate;
    Settings().WriteInteger("PCM_IN", "Sampling Frequency", MaxSampleRate);
    Settings().WriteInteger("PCM_OUT", "Sampling Frequency", MaxSampleRate);
    return true;
}

void LoadMeasurementOptions() {
    LoadSettings();
    // Before anything is built from the rate (tables, stimulus, labels).
    ClampSampleRates();

    IniFile& store = Settings();
    MicCompMode = readBack("CalibComp", "MicCompMode", 0);
    MicCompsFileManufacturer = store.ReadString("CalibComp", "MicCompsFileManufacturer", "<none>");
    BuildCompensationTables();

    // Defaults and pointers share one index, so their order must agree. These keys are read
    // without being written back, unlike those that go through readBack.
    const int frDefaults[5] = {1000, 2000, 19000, 20000, 1000};
    int* fr[5] = {&CustomSignFr1, &CustomSignFr2, &CustomSignFr3, &CustomSignFr4, &CustomSignFr5};
    for (int i = 0; i < 5; ++i) *fr[i] = store.ReadInteger("MLS", "CustomSignFr" + std::to_string(i + 1), frDefaults[i]);
    int* perc[4] = {&PercCustomSignFr1, &PercCustomSignFr2, &PercCustomSignFr3, &PercCustomSignFr4};
    for (int i = 0; i < 4; ++i) *perc[i] = store.ReadInteger("MLS", "PercCustomSignFr" + std::to_string(i + 1), 100);
    const bool enabDefaults[6] = {false, false, true, true, false, false};
    bool* enab[6] = {&EnabCustomSignFr1, &EnabCustomSignFr2, &EnabCustomSignFr3,
                     &EnabCustomSignFr4, &EnabCustomSignFr5, &EnabCustomSignFr6};
    for (int i = 0; i < 6; ++i)
        *enab[i] = store.ReadBool("MLS", "EnabCustomSignFr" + std::to_string(i + 1), enabDefaults[i]);
    EnabCustomSignWAV = store.ReadBool("MLS", "EnabCustomSignWAV", false);
    SignNameWAV = store.ReadString("MLS", "SignNameWAV", "<none>");
    MRUFilesShowOpenDialog1Checked = store.ReadBool("FOptions", "MRUFilesShowOpenDialog1Checked", false);
    DeriveAddedSamples();

    CustomMLSFileName = store.ReadString("MLS", "CustomMLSFileName", "");
    UseCustomMLS = store.ReadBool("MLS", "UseCustomMLS", false);
    if (!CustomMLSFileName.empty() && fileMissing(CustomMLSFileName)) {
        MessageDlg("Custom MLS File (" + CustomMLSFileName + ") not found\rFunction Disabled", MsgType::Error);
        CustomMLSFileName.clear();
        UseCustomMLS = false;
    }
    store.WriteString("MLS", "CustomMLSFileName", CustomMLSFileName);
    store.WriteBool("MLS", "UseCustomMLS", UseCustomMLS);

    const std::filesystem::path positions = ExecutableFolder() / "Data" / "Default Positions File.txt";
    // The default file is offered only when it exists, so a start with no stored name and no such
    // file gives an empty name and no message.
    const std::string positionsDefault = fileMissing(positions.string()) ? std::string() : positions.string();
    PositWeightAssocFileName = store.ReadString("FOptions", "PositWeightAssocFileName", positionsDefault);
    if (!PositWeightAssocFileName.empty() && fileMissing(PositWeightAssocFileName)) {
        MessageDlg("Custom Weighting-Positions File (" + PositWeightAssocFileName + ") not found!", MsgType::Error);
        PositWeightAssocFileName.clear();
    }
    store.WriteString("FOptions", "PositWeightAssocFileName", PositWeightAssocFileName);
    PDFManualFilePath = store.ReadString("FOptions", "PDFManualFilePath", "");
}

void ResetSelections() {
    for (TimeSelection* s : {&ScopeSelection, &IrSelectionA, &IrSelectionB}) *s = TimeSelection{};
    PluginSetsSelections = false;
    PluginSelectionsAllowed = true;
    SubtractionIndexWeighting = true;
    MicPosition = 5;
}

void PrepareMeasurement() {
    SetWeighWindowName(WeighWind, WeighWindType);
    PrepareMLS();
    BuildOutputSignal();
    PlanInputBuffers(PcmInBytesInBuffer, PcmInChannels, PcmInBits, StepBlocks);
    // Stored after the planning call, so the settings keep StepBlocks as it stands once the plan
    // is made.
    Settings().WriteInteger("General", "StepBlocks", StepBlocks);
}

std::string RateLabelText() { return "Fs (Hz)   " + IntToStr(PcmInSamplingFrequency) + " Hz"; }

std::string BitsLabelText() {
    // Both 24 and 32 are shown as 24 bits; the number in brackets tells the two apart. Other
    // values print as they are.
    if (PcmInBits == 24) return "Bit/Sample  24 (1)";
    if (PcmInBits == 32) return "Bit/Sample  24 (2)";
    return "Bit/Sample  " + IntToStr(PcmInBits);
}

std::string ChannelsLabelText() { return "Channels  " + IntToStr(PcmInChannels); }

// For 8192 bytes, 1 channel, 16 bits and 48000 Hz, b is 2, so there are 4096 frames; 8192 / 2048
// gives 4K and 4096 * 1000 / 48000 gives 85.3 ms. The K figure counts frames per channel in units
// of 1024, not bytes: 16384 bytes in stereo also give 4K.
std::string LengthLabelText(int bytesInBuffer, int channels, int bits, int sampleRate) {
    // The lower bounds of 1 here, for the channels and for the rate keep a zero format from
    // dividing by zero; fewer than 8 bits count as one byte.
    const Extended b = std::max(1, bits / 8);
    const Extended c = std::max(1, channels);
    const Extended frames = Round(bytesInBuffer / (c * b));
    const long long k = Round(bytesInBuffer / (c * 1024 * b));
    char d[32];
    // The width of 4 pads short times with a space, so 5.3 prints as " 5.3".
    std::snprintf(d, sizeof d, "%4.1f", static_cast<double>(frames * 1000 / std::max(1, sampleRate)));
    return "Tot. " + IntToStr(k) + "K - " + d + " ms";
}

std::string LengthLabelText() {
    return LengthLabelText(PcmInBytesInBuffer, PcmInChannels, PcmInBits, PcmInSamplingFrequency);
}

std::string AverageModeText() { return AverageRepeat ? "Average" : "Repeat"; }

std::string AveragesDoneText() {
    if (AsyncMode) return "Async.";
    return (AverageRepeat ? "Av. " : "Re. ") + IntToStr(AveragesDone);
}

}  // namespace velquor
