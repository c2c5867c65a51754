#include "core/shared/SettingsStore.h"

#include <algorithm>
#include <variant>

#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "platform/ReportOnce.h"

namespace velquor {

std::unique_ptr<IniFile> SettingsRegistry;

bool LLog, ShowQuickHelp, DoSplash;
int PcmInChannels, PcmInSamplingFrequency, PcmInBits, PcmInBytesInBuffer;
int PcmOutChannels, PcmOutSamplingFrequency, PcmOutBits, PcmOutBytesInBuffer;
int BlocksToBeAveraged, MLSType, MLSLevel;
bool AverageRepeat;
int SubModeAverage, StepBlocks;
bool RemoveOffset, NormalizeCIR, InvertMLSpol, DiscardifCPUOVERLOAD, BeepLoosefoc, HaltLoosefoc, HaltInOutDiff,
    AsyncMode, BlindedMode;
int NCIRValue, InOutMaxDiffValue, AddedPlayCycles;
int OrdineFFT, WeighWind, WeighWindType;
bool ShowWeighWind, PhaseShiftSelections, TransFuncMeas;
int SignalAmplitmVolt;
bool LatencyTimeCalibManual;
int Wrap;
std::string InputEqFile;
bool InputEqFileSelect;
int InputEqFileOp;
bool FreqWeighting;
int WeightType;
bool MicCompensation;
int MicCompsFreq[16];
int MicCompsGain[16];
std::string OutputEqFile;
bool OutputEqFileSelect, OutputEqFileNormalization, OutPinkWeight;
int OutputEqFileOp;
std::string FreeFieldIrFile;
int DistSpMic1_AB, DistSpBarr_AC, WidthBarr_CD, DistBarrMic2_DE, HeightSp_FG, HeightBarr_FH, DistAxis_IL;
int Temperature;
int SaveWavMaxVal, LoadWavAs;
bool NormWavIRTo1;
int SaveAsTimChann;
bool ExpOpt1, ExpOpt2, ExpOpt3, ExpOpt4, ExpOpt5, ExpOpt6, ExpOpt7;
int IRexpFrom, IRexpTo;
bool IRexpChan1, IRexpChan2;
int ScopeexpFrom, ScopeexpTo;
bool ScopeexpChan1, ScopeexpChan2;
int FreqOverColor1, FreqOverColor2, FreqOverColor3, FreqOverColor4;
bool FreqOverEnabled1, FreqOverEnabled2, FreqOverEnabled3, FreqOverEnabled4;
std::string FreqOverFile1, FreqOverFile2, FreqOverFile3, FreqOverFile4;
int FreqOverOffset1, FreqOverOffset2, FreqOverOffset3, FreqOverOffset4;

int CustomSignFr1, CustomSignFr2, CustomSignFr3, CustomSignFr4, CustomSignFr5;
int PercCustomSignFr1, PercCustomSignFr2, PercCustomSignFr3, PercCustomSignFr4;
bool EnabCustomSignFr1, EnabCustomSignFr2, EnabCustomSignFr3, EnabCustomSignFr4, EnabCustomSignFr5,
    EnabCustomSignFr6, EnabCustomSignWAV;
std::string SignNameWAV;
std::string CustomMLSFileName;
bool UseCustomMLS;
bool DoFDTest;
int SelectedAudioDeviceIN, SelectedAudioDeviceOUT;
int MixerSelection;
std::string ExternalMixerApplication;
int MicCompMode;
int FreqExportAsciiCharSeparator = 44, EOLFreqExportAsciiCharSeparator = 44, FreqExportSpacesBetweenValues = 1;

int MLSOrder;
int MLSLength;
int AddedInputSamples;
int AddedSignalSamples;
std::string CurrentWindowName;

namespace {

constexpr const char* SettingsFileName = "Velquor.ini";

// The "Shared" section is written by the remote-command program too.
void reportWriteFailureOnce(const IniFile& store) {
    if (!FirstReportOf("settings file not writable")) return;
    MessageDlg("The settings file " + store.path().string() + " cannot be written (" + store.lastError() +
                   ").\rChanges are kept until the program ends.",
               MsgType::Warning);
}

// A stored code 0..N-1 maps to a held code; other stored numbers leave the held code alone.
struct CodeMap {
    std::uint8_t* target;
    std::vector<std::uint8_t> codes;
};

using Target = std::variant<bool*, int*, std::string*, Extended*, CodeMap>;

struct Descriptor {
    const char* section;
    std::string key;
    std::string def;  // default as stored text
    Target target;
};

std::string indexedKey(const char* base, int i) {
    std::string n = std::to_string(i);
    if (n.size() < 2) n = "0" + n;
    return std::string(base) + "[" + n + "]";
}

std::vector<Descriptor> buildTable() {
    std::vector<Descriptor> t;
    auto B = [&t](const char* s, std::string k, bool d, bool* g) { t.push_back({s, std::move(k), d ? "1" : "0", g}); };
    auto I = [&t](const char* s, std::string k, int d, int* g) { t.push_back({s, std::move(k), std::to_string(d), g}); };
    auto S = [&t](const char* s, std::string k, std::string d, std::string* g) { t.push_back({s, std::move(k), std::move(d), g}); };
    auto F = [&t](const char* s, std::string k, Extended* g) { t.push_back({s, std::move(k), "1", g}); };
    auto C = [&t](const char* s, std::string k, std::uint8_t* g, std::vector<std::uint8_t> codes) {
        t.push_back({s, std::move(k), "0", CodeMap{g, std::move(codes)}});
    };

    B("Private", "LLog", true, &LLog);
    B("Private", "QuickHelp", true, &ShowQuickHelp);
    B("Private", "DoSplash", true, &DoSplash);
    I("PCM_IN", "Channels", 1, &PcmInChannels);
    I("PCM_IN", "Sampling Frequency", 48000, &PcmInSamplingFrequency);
    I("PCM_IN", "Bits", 16, &PcmInBits);
    I("PCM_IN", "Bytes in Buffer", 8192, &PcmInBytesInBuffer);
    I("PCM_OUT", "Channels", 1, &PcmOutChannels);
    I("PCM_OUT", "Sampling Frequency", 48000, &PcmOutSamplingFrequency);
    I("PCM_OUT", "Bits", 16, &PcmOutBits);
    I("PCM_OUT", "Bytes in Buffer", 8190, &PcmOutBytesInBuffer);
    I("General", "BlocksToBeAveraged", 4, &BlocksToBeAveraged);
    I("MLS", "Type", 2, &MLSType);
    I("MLS", "Level (%)", 50, &MLSLevel);
    B("General", "Average-Repeat", false, &AverageRepeat);
    I("General", "SubModeAverage", 0, &SubModeAverage);
    I("General", "StepBlocks", 2, &StepBlocks);
    B("Advanced", "RemoveOffset", true, &RemoveOffset);
    B("Advanced", "NormalizeCIR", false, &NormalizeCIR);
    B("Advanced", "InvertMLSpol", false, &InvertMLSpol);
    B("Advanced", "DiscardifCPUOVERLOAD", true, &DiscardifCPUOVERLOAD);
    B("Advanced", "BeepLoosefoc", true, &BeepLoosefoc);
    B("Advanced", "HaltLoosefoc", false, &HaltLoosefoc);
    B("Advanced", "HaltInOutDiff", false, &HaltInOutDiff);
    B("Advanced", "AsyncMode", false, &AsyncMode);
    B("Advanced", "BlindedMode", false, &BlindedMode);
    I("Advanced", "NCIRValue", 100, &NCIRValue);
    I("Advanced", "InOutMaxDiffValue", 100, &InOutMaxDiffValue);
    I("Advanced", "AddedPlayCycles", 0, &AddedPlayCycles);
    I("FFTFHT", "OrdineFFT", 12, &OrdineFFT);
    I("FFTFHT", "WeighWind", 0, &WeighWind);
    I("FFTFHT", "WeighWindType", 0, &WeighWindType);
    B("FFTFHT", "ShowWeighWind", true, &ShowWeighWind);
    B("FFTFHT", "PhaseShiftSelections", false, &PhaseShiftSelections);
    B("FFTFHT", "TransFuncMeas", false, &TransFuncMeas);
    I("FFTFHT", "SignalAmplitmVolt", 1000, &SignalAmplitmVolt);
    B("CalibComp", "LatencyTimeCalibManual", true, &LatencyTimeCalibManual);
    I("MLS", "Wrap", 0, &Wrap);
    S("CalibComp", "InputEqFile", "<none>", &InputEqFile);
    B("CalibComp", "InputEqFileSelect", false, &InputEqFileSelect);
    I("CalibComp", "InputEqFileOp", 1, &InputEqFileOp);
    B("CalibComp", "FreqWeighting", false, &FreqWeighting);
    I("CalibComp", "WeightType", 0, &WeightType);
    B("CalibComp", "MicCompensation", false, &MicCompensation);
    static const int micFreqDefaults[16] = {0,    50,   100,  200,  400,   800,   1000, 2000,
                                            4000, 6000, 8000, 10000, 12500, 15000, 20000, 22000};
    for (int i = 1; i <= 15; ++i) I("CalibComp", indexedKey("MicCompsFreq", i), micFreqDefaults[i], &MicCompsFreq[i]);
    for (int i = 1; i <= 15; ++i) I("CalibComp", indexedKey("MicCompsGain", i), 0, &MicCompsGain[i]);
    S("CalibComp", "OutputEqFile", "<none>", &OutputEqFile);
    B("CalibComp", "OutputEqFileSelect", false, &OutputEqFileSelect);
    B("CalibComp", "OutputEqFileNormalization", true, &OutputEqFileNormalization);
    B("CalibComp", "OutPinkWeight", false, &OutPinkWeight);
    I("CalibComp", "OutputEqFileOp", 1, &OutputEqFileOp);
    S("CalibComp", "FreeFieldIrFile", "<none>", &FreeFieldIrFile);
    C("CalibComp", "CalSignalUnits", &AmpliCalibration.CalSignalUnits, {1, 2, 4});
    C("CalibComp", "CalSignalKind", &AmpliCalibration.CalSignalKind, {1, 2});
    F("CalibComp", "CalSignalPFSLeft", &AmpliCalibration.CalSignalPFSLeft);
    F("CalibComp", "CalSignalPFSRight", &AmpliCalibration.CalSignalPFSRight);
    C("CalibComp", "SampledKind", &AmpliCalibration.SampledKind, {1, 2});
    S("CalibComp", "LabelLin", "Volts Peak", &AmpliCalibration.LabelLin);
    S("CalibComp", "LabelLinSqu", "Volts\u00b2 Peak", &AmpliCalibration.LabelLinSqu);
    S("CalibComp", "LabelLog", "dBV Peak", &AmpliCalibration.LabelLog);
    S("CalibComp", "LabelLinTF", "Volts/V Peak", &AmpliCalibration.LabelLinTF);
    S("CalibComp", "LabelLinSquTF", "Volts\u00b2/V\u00b2 Peak", &AmpliCalibration.LabelLinSquTF);
    S("CalibComp", "LabelLogTF", "dBV/V Peak", &AmpliCalibration.LabelLogTF);
    F("CalibComp", "ConstantMoltLeftScope", &AmpliCalibration.ConstantMoltLeftScope);
    F("CalibComp", "ConstantMoltRightScope", &AmpliCalibration.ConstantMoltRightScope);
    F("CalibComp", "ConstantMoltSpec", &AmpliCalibration.ConstantMoltSpec);
    F("CalibComp", "LevelSetCalSignalPFSLeft", &AmpliCalibration.LevelSetCalSignalPFSLeft);
    F("CalibComp", "LevelSetCalSignalPFSRight", &AmpliCalibration.LevelSetCalSignalPFSRight);
    I("Geometry", "DistSpMic1_AB", 100, &DistSpMic1_AB);
    I("Geometry", "DistSpBarr_AC", 200, &DistSpBarr_AC);
    I("Geometry", "WidthBarr_CD", 50, &WidthBarr_CD);
    I("Geometry", "DistBarrMic2_DE", 100, &DistBarrMic2_DE);
    I("Geometry", "HeightSp_FG", 100, &HeightSp_FG);
    I("Geometry", "HeightBarr_FH", 200, &HeightBarr_FH);
    I("Geometry", "DistAxis_IL", 0, &DistAxis_IL);
    I("Geometry", "Temperature", 20, &Temperature);
    I("FOptions", "SaveWavMaxVal", 32767, &SaveWavMaxVal);
    I("FOptions", "LoadWavAsCheck", 0, &LoadWavAs);
    B("FOptions", "NormWavIR1", true, &NormWavIRTo1);
    I("FOptions", "SaveAsTimChann", 0, &SaveAsTimChann);
    bool* expOpts[] = {&ExpOpt1, &ExpOpt2, &ExpOpt3, &ExpOpt4, &ExpOpt5, &ExpOpt6, &ExpOpt7};
    const bool expDefaults[] = {false, false, true, true, false, false, false};
    for (int i = 0; i < 7; ++i) B("FOptions", "ExpOpt" + std::to_string(i + 1), expDefaults[i], expOpts[i]);
    I("FOptions", "IRexpFrom", 0, &IRexpFrom);
    I("FOptions", "IRexpTo", 4095, &IRexpTo);
    B("FOptions", "IRexpChan1", true, &IRexpChan1);
    B("FOptions", "IRexpChan2", false, &IRexpChan2);
    I("FOptions", "ScopeexpFrom", 0, &ScopeexpFrom);
    I("FOptions", "ScopeexpTo", 4095, &ScopeexpTo);
    B("FOptions", "ScopeexpChan1", true, &ScopeexpChan1);
    B("FOptions", "ScopeexpChan2", false, &ScopeexpChan2);
    int* colours[] = {&FreqOverColor1, &FreqOverColor2, &FreqOverColor3, &FreqOverColor4};
    bool* enabled[] = {&FreqOverEnabled1, &FreqOverEnabled2, &FreqOverEnabled3, &FreqOverEnabled4};
    std::string* files[] = {&FreqOverFile1, &FreqOverFile2, &FreqOverFile3, &FreqOverFile4};
    int* offsets[] = {&FreqOverOffset1, &FreqOverOffset2, &FreqOverOffset3, &FreqOverOffset4};
    const int colourDefaults[] = {65535, 65280, 16711935, 16711680};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        I("FreqOverlay", "FreqOverColor" + n, colourDefaults[i], colours[i]);
        B("FreqOverlay", "FreqOverEnabled" + n, false, enabled[i]);
        S("FreqOverlay", "FreqOverFile" + n, "", files[i]);
        I("FreqOverlay", "FreqOverOffset" + n, 0, offsets[i]);
    }
    return t;
}

const std::vector<Descriptor>& table() {
    static const std::vector<Descriptor> t = buildTable();
    return t;
}

// Reads one key with its default into its global and writes it straight back.
void loadOne(IniFile& store, const Descriptor& d) {
    struct Visitor {
        IniFile& store;
        const Descriptor& d;
        void operator()(bool* g) {
            *g = store.ReadBool(d.section, d.key, d.def == "1");
            store.WriteBool(d.section, d.key, *g);
        }
        void operator()(int* g) {
            *g = store.ReadInteger(d.section, d.key, StrToIntDef(d.def, 0));
            store.WriteInteger(d.section, d.key, *g);
        }
        void operator()(std::string* g) {
            *g = store.ReadString(d.section, d.key, d.def);
            store.WriteString(d.section, d.key, *g);
        }
        void operator()(Extended* g) {
            *g = store.ReadFloat(d.section, d.key, StrToFloatDef(d.def, 1));
            store.WriteFloat(d.section, d.key, *g);
        }
        void operator()(const CodeMap& m) {
            const int stored = store.ReadInteger(d.section, d.key, StrToIntDef(d.def, 0));
            if (stored >= 0 && stored < static_cast<int>(m.codes.size())) *m.target = m.codes[stored];
            store.WriteInteger(d.section, d.key, stored);
        }
    };
    std::visit(Visitor{store, d}, d.target);
}

void readPcmFormat(const char* section, int defaultBytes, std::uint8_t& channels, int& rate, std::uint8_t& bits,
                   int& bytes) {
    IniFile& s = Settings();
    channels = static_cast<std::uint8_t>(s.ReadInteger(section, "Channels", 1));
    rate = s.ReadInteger(section, "Sampling Frequency", 48000);
    bits = static_cast<std::uint8_t>(s.ReadInteger(section, "Bits", 16));
    bytes = s.ReadInteger(section, "Bytes in Buffer", defaultBytes);
}

void writePcmFormat(const char* section, std::uint8_t channels, int rate, std::uint8_t bits, int bytes) {
    IniFile& s = Settings();
    s.BeginUpdate();
    s.WriteInteger(section, "Channels", channels);
    s.WriteInteger(section, "Sampling Frequency", rate);
    s.WriteInteger(section, "Bits", bits);
    s.WriteInteger(section, "Bytes in Buffer", bytes);
    if (!s.EndUpdate()) reportWriteFailureOnce(s);
}

}  // namespace

void OpenSettingsRegistry() {
    SettingsRegistry = std::make_unique<IniFile>(ConfigFolder() / SettingsFileName, std::vector<std::string>{"Shared"});
}

IniFile& Settings() {
    if (!SettingsRegistry) OpenSettingsRegistry();
    return *SettingsRegistry;
}

void ReadPcmInFormat(std::uint8_t& channels, int& sampleRate, std::uint8_t& bits, int& bytesInBuffer) {
    readPcmFormat("PCM_IN", 8192, channels, sampleRate, bits, bytesInBuffer);
}

void WritePcmInFormat(std::uint8_t channels, int sampleRate, std::uint8_t bits, int bytesInBuffer) {
    writePcmFormat("PCM_IN", channels, sampleRate, bits, bytesInBuffer);
}

void ReadPcmOutFormat(std::uint8_t& channels, int& sampleRate, std::uint8_t& bits, int& bytesInBuffer) {
    readPcmFormat("PCM_OUT", 8190, channels, sampleRate, bits, bytesInBuffer);
}

void WritePcmOutFormat(std::uint8_t channels, int sampleRate, std::uint8_t bits, int bytesInBuffer) {
    writePcmFormat("PCM_OUT", channels, sampleRate, bits, bytesInBuffer);
}

std::array<StoredSelectionChannel, 3> StoredSelectionChannels() {
    return {{{ScopeSelection, "SelSamplesScopeChannel"},
             {IrSelectionA, "SelSamplesIrAChannel"},
             {IrSelectionB, "SelSamplesIrBChannel"}}};
}

void StoreSelectionChannels(IniFile& store) {
    for (const StoredSelectionChannel& s : StoredSelectionChannels())
        store.WriteInteger("FFTFHT", s.key, s.selection.Channel);
}

void LoadSettings() {
    OpenSettingsRegistry();
    IniFile& store = Settings();
    // One write of the whole table instead of one per key.
    store.BeginUpdate();
    for (const Descriptor& d : table()) loadOne(store, d);
    if (!store.EndUpdate()) reportWriteFailureOnce(store);
}

std::vector<SettingKey> LoadSettingsKeys() {
    std::vector<SettingKey> keys;
    for (const Descriptor& d : table()) keys.push_back({d.section, d.key});
    return keys;
}

int InputSampleRate() { return ClampedSampleRate(PcmInSamplingFrequency); }

int OutputSampleRate() { return ClampedSampleRate(PcmOutSamplingFrequency); }

int FFTOrder() { return std::clamp(OrdineFFT, 1, MaxBufferOrder); }

int FFTLength() { return 1 << FFTOrder(); }

int ClampedSignalType(int type) { return std::clamp(type, 0, 22); }

int ClampedBytesInBuffer(int bytes, int channels, int bits) {
    const long frameBytes = static_cast<long>(std::clamp(channels, 1, 2)) * std::max(1, bits / 8);
    const long lo = frameBytes << MinBufferOrder;
    const long hi = frameBytes << MaxBufferOrder;
    return static_cast<int>(std::clamp<long>(bytes, lo, hi));
}

int ClampedChannels(int channels) { return std::clamp(channels, 1, 2); }

int ClampedStepBlocks(int step) { return std::clamp(step, 1, MaxStepBlocks); }

int ClampedAddedPlayCycles(int cycles) { return std::clamp(cycles, 0, MaxAddedPlayCycles); }

}  // namespace velquor
