#pragma once
// The settings window's working copy: every setting the window edits, read
// from the store when the window is shown (or from a configuration file) and
// written back page by page when it closes with OK.
//
// The keys of the General, Advanced, FFT and Compensation pages are one table
// (SettingsWorkingCopy.cpp) with two defaults each: the one the window passes
// when it reads the store (it differs from the store's own for a few keys, so
// a deleted key shows as the window's default) and the one a configuration
// file that lacks the key gives. GUI thread only.

#include <cstdint>
#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor {

class IniFile;

struct SettingsWorkingCopy {
    // General
    std::uint8_t InChannels = 1, InBits = 16, OutChannels = 1, OutBits = 16;
    int InSampleRate = 48000, InBytesInBuffer = 8192, OutSampleRate = 48000, OutBytesInBuffer = 8190;
    int BlocksToBeAveraged = 4, SignalType = 6, Level = 70;
    bool AverageRepeat = false;
    int SubModeAverage = 0, StepBlocks = 2;
    // Advanced
    bool RemoveOffset = true, NormalizeCIR = true, InvertMLSpol = false, DiscardifCPUOVERLOAD = true,
         BeepLoosefoc = true, HaltLoosefoc = true, HaltInOutDiff = true, AsyncMode = false, BlindedMode = false;
    int NCIRValue = 100, InOutMaxDiffValue = 100, AddedPlayCycles = 0;
    // FFT
    int OrdineFFT = 10, WeighWind = 0, WeighWindType = 0;
    bool ShowWeighWind = true, PhaseShiftSelections = false, TransFuncMeas = false;
    int SignalAmplitmVolt = 1000;
    // Calibration (latency)
    bool LatencyTimeCalibManual = true;
    int Wrap = 0;
    // Compensation
    std::string InputEqFile = "<none>", OutputEqFile = "<none>", FreeFieldIrFile = "<none>";
    bool InputEqFileSelect = false, OutputEqFileSelect = false;
    int InputEqFileOp = 1, OutputEqFileOp = 1;
    bool OutputEqFileNormalization = true, OutPinkWeight = false, MicCompensation = false, FreqWeighting = false;
    // Calibration (amplitude), with the window's codes 1/2/4 and 1/2
    AmpliCalibrationInfo Calibration;
};

enum class KeySource { Store, ConfigurationFile };

// Reads the PCM formats and the keys of the General, Advanced, FFT and
// Compensation pages (and "LatencyTimeCalibManual") from `ini` with the
// defaults of `source`. A configuration file skips the keys it never holds.
// Wrap and the calibration record are left alone. True when the two rates differ.
bool ReadPageKeys(IniFile& ini, KeySource source, SettingsWorkingCopy& copy);

// Writes the same keys (PCM_OUT with the input rate, as OK stores it) in
// table order; Wrap ("MLS"/"Wrap") too.
void WritePageKeys(IniFile& ini, KeySource source, const SettingsWorkingCopy& copy);

// What OK stores for the typed and chosen values.
int StoredNCIRValue(int typed);                        // -100..100, 0 becomes 1
int StoredStepBlocks(int stepIndex, int bufferIndex);  // index + 1; 3 becomes 4 for 128K and 256K
int BufferBytesOfIndex(int index, int bytesPerSample, int channels);
int IndexOfBufferBytes(int bytes, int bytesPerSample, int channels);
int BytesPerInputSample(int bits);  // 16 -> 2, 24 -> 3, 32 -> 4

}  // namespace velquor
