#pragma once
// The settings store and the program-wide settings values.
//
// The store is the INI file Velquor.ini in the configuration folder; registry
// subkeys are its sections. LoadSettings reads every core key with its default
// into the globals below and writes each value straight back, so every key
// exists after the first run. Values that other units read directly from the
// store (custom signal, devices, mixer) are declared here too, so that every
// unit shares one copy.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/shared/SharedTypes.h"
#include "platform/IniFile.h"

namespace velquor {

// The one store object, created by OpenSettingsRegistry.
extern std::unique_ptr<IniFile> SettingsRegistry;

// Opens (replaces) SettingsRegistry on the configuration folder's Velquor.ini.
void OpenSettingsRegistry();
// The store, opened on first use.
IniFile& Settings();

void ReadPcmInFormat(std::uint8_t& channels, int& sampleRate, std::uint8_t& bits, int& bytesInBuffer);
void WritePcmInFormat(std::uint8_t channels, int sampleRate, std::uint8_t bits, int bytesInBuffer);
void ReadPcmOutFormat(std::uint8_t& channels, int& sampleRate, std::uint8_t& bits, int& bytesInBuffer);
void WritePcmOutFormat(std::uint8_t channels, int sampleRate, std::uint8_t bits, int bytesInBuffer);

void LoadSettings();

// The selections whose channels "FFTFHT" keeps (LoadSettings does not read them), with their keys.
struct StoredSelectionChannel {
    TimeSelection& selection;
    const char* key;
};
std::array<StoredSelectionChannel, 3> StoredSelectionChannels();
// Writes the three selections' channels to their keys.
void StoreSelectionChannels(IniFile& store);

// One entry of LoadSettings' table (exposed so tests can compare the whole list).
struct SettingKey {
    const char* section;
    std::string key;
};
std::vector<SettingKey> LoadSettingsKeys();

// ---- values loaded by LoadSettings (section, key and default in SettingsStore.cpp) ----
extern bool LLog, ShowQuickHelp, DoSplash;
extern int PcmInChannels, PcmInSamplingFrequency, PcmInBits, PcmInBytesInBuffer;
extern int PcmOutChannels, PcmOutSamplingFrequency, PcmOutBits, PcmOutBytesInBuffer;
extern int BlocksToBeAveraged, MLSType, MLSLevel;
extern bool AverageRepeat;
extern int SubModeAverage, StepBlocks;
extern bool RemoveOffset, NormalizeCIR, InvertMLSpol, DiscardifCPUOVERLOAD, BeepLoosefoc, HaltLoosefoc,
    HaltInOutDiff, AsyncMode, BlindedMode;
extern int NCIRValue, InOutMaxDiffValue, AddedPlayCycles;
extern int OrdineFFT, WeighWind, WeighWindType;
extern bool ShowWeighWind, PhaseShiftSelections, TransFuncMeas;
extern int SignalAmplitmVolt;
extern bool LatencyTimeCalibManual;
extern int Wrap;
extern std::string InputEqFile;
extern bool InputEqFileSelect;
extern int InputEqFileOp;
extern bool FreqWeighting;
extern int WeightType;
extern bool MicCompensation;
extern int MicCompsFreq[16];  // elements 1..15
extern int MicCompsGain[16];  // elements 1..15
extern std::string OutputEqFile;
extern bool OutputEqFileSelect, OutputEqFileNormalization, OutPinkWeight;
extern int OutputEqFileOp;
extern std::string FreeFieldIrFile;
extern int DistSpMic1_AB, DistSpBarr_AC, WidthBarr_CD, DistBarrMic2_DE, HeightSp_FG, HeightBarr_FH, DistAxis_IL;
extern int Temperature;
extern int SaveWavMaxVal, LoadWavAs;
extern bool NormWavIRTo1;
extern int SaveAsTimChann;
extern bool ExpOpt1, ExpOpt2, ExpOpt3, ExpOpt4, ExpOpt5, ExpOpt6, ExpOpt7;
extern int IRexpFrom, IRexpTo;
extern bool IRexpChan1, IRexpChan2;
extern int ScopeexpFrom, ScopeexpTo;
extern bool ScopeexpChan1, ScopeexpChan2;
extern int FreqOverColor1, FreqOverColor2, FreqOverColor3, FreqOverColor4;
extern bool FreqOverEnabled1, FreqOverEnabled2, FreqOverEnabled3, FreqOverEnabled4;
extern std::string FreqOverFile1, FreqOverFile2, FreqOverFile3, FreqOverFile4;
extern int FreqOverOffset1, FreqOverOffset2, FreqOverOffset3, FreqOverOffset4;

// ---- values that their own units read from the store ---------------------------
// Custom signal (section "MLS"; read only, written by the custom-signal dialog).
extern int CustomSignFr1, CustomSignFr2, CustomSignFr3, CustomSignFr4, CustomSignFr5;
extern int PercCustomSignFr1, PercCustomSignFr2, PercCustomSignFr3, PercCustomSignFr4;
extern bool EnabCustomSignFr1, EnabCustomSignFr2, EnabCustomSignFr3, EnabCustomSignFr4, EnabCustomSignFr5,
    EnabCustomSignFr6, EnabCustomSignWAV;
extern std::string SignNameWAV;
extern std::string CustomMLSFileName;
extern bool UseCustomMLS;
extern bool DoFDTest;
extern int SelectedAudioDeviceIN, SelectedAudioDeviceOUT;
extern int MixerSelection;
extern std::string ExternalMixerApplication;
extern int MicCompMode;
// The text export of frequency data (FOptions; read at start-up, not by LoadSettings).
extern int FreqExportAsciiCharSeparator, EOLFreqExportAsciiCharSeparator, FreqExportSpacesBetweenValues;

// ---- values derived from the settings (start-up and after the settings are applied) ----
extern int MLSOrder;            // order of the current test signal
extern int MLSLength;           // 2^MLSOrder
extern int AddedInputSamples;   // 0 for the MLS types
extern int AddedSignalSamples;  // 0 for the MLS types
extern std::string CurrentWindowName;

// Clamped views of settings that index fixed arrays: the stored text is left
// as it is, the value used is the nearest allowed one.
// The measurement's rates (PCM_IN, PCM_OUT) limited to 1000..96000 Hz: what
// every unit uses where a rate indexes, divides or sizes something.
int InputSampleRate();
int OutputSampleRate();
// The FFT of the spectra and the frequency scales: OrdineFFT limited to
// 1..18 (the data banks hold 2^18 + 17), and its length. Derived at each
// call, so a change of OrdineFFT reaches every user at once.
int FFTOrder();
int FFTLength();
int ClampedSignalType(int type);       // 0..22
// Bytes in the input buffer limited to 2^12..2^18 frames of the given format.
int ClampedBytesInBuffer(int bytes, int channels, int bits);
int ClampedChannels(int channels);     // 1..2
// The settings window offers steps 1..8; larger stored steps still plan (a
// buffer that reaches 8 MB is refused there), but the sizes stay within int.
constexpr int MaxStepBlocks = 64;
int ClampedStepBlocks(int step);       // 1..MaxStepBlocks
constexpr int MaxAddedPlayCycles = 64;  // the settings window's range
int ClampedAddedPlayCycles(int cycles);  // 0..MaxAddedPlayCycles

}  // namespace velquor
