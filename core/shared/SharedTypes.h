#pragma once
// Program-wide measurement state: the fixed arrays, records and tables that
// every unit of the measurement program shares, and the small math helpers
// (Log10, PowerOf and PhaseAngle come from platform/math, shared with the plug-ins).
//
// Conventions:
// - Arrays of samples and bins are indexed from 1 (element 0 is a spare);
//   a loader stores a file's first sample in element 0, FindPeak scans 1..Count.
// - Element k (1..N) of a transformed DataBank holds FFT bin k - 1.
// - Band tables are indexed from 0: band i has centre ThirdOctaveBandCentres[i].
// - Everything here lives from program start to end, starts zeroed and is
//   never reallocated; only the GUI thread touches it.

#include <array>
#include <cstdint>
#include <string>

#include "platform/SampleRates.h"
#include "platform/math/ComplexValue.h"
#include "platform/math/Extended.h"
#include "platform/math/MathFunctions.h"

namespace velquor {

// ---- limits shared by every unit that touches audio data -----------------
constexpr int MinBufferOrder = 12;  // 4K frames per channel
constexpr int MaxBufferOrder = 18;  // 256K frames per channel
constexpr int MinMLSOrder = 10;
constexpr int MaxMLSOrder = 18;

// Full scale of the 16-bit units that levels, scope traces and the
// deconvolution input are expressed in (24- and 32-bit words are divided by 65536).
constexpr Extended FullScaleValue = 32768.0L;
// Impulse-response value that a unity-gain path at 100 % output level gives
// at its peak: the deconvolution is scaled so that this is 1.0.
constexpr Extended IrFullScaleValue = 1.0L;

// ---- fixed arrays ---------------------------------------------------------
constexpr int ImpulseResponseElements = 263201;   // elements 0..263200
constexpr int ImpulseResponseClearCount = 263168; // 2^18 + 1024, cleared before a refill
constexpr int InSamplesElements = 263168;         // 2^18 + 1024: one channel's period for the deconvolution
constexpr int ScopeDataElements = 525312;         // 2^19 + 1024
constexpr int DataBankCount = 5;                  // banks 0..4
constexpr int DataBankElements = 262161;          // 2^18 + 17, elements 0..262160
constexpr int FreeFieldIrElements = 263169;       // 2^18 + 1025
constexpr int ThirdOctaveBands = 45;              // bands 0..44; values kept for 1..43, data in 10..43
constexpr int OctaveBands = 17;                   // bands 0..16; data in 0..14
constexpr int FirstPluginSlot = 10;
constexpr int LastPluginSlot = 255;

using ImpulseResponseData = std::array<Extended, ImpulseResponseElements>;
using ScopeDataArray = std::array<Extended, ScopeDataElements>;
using DataBankArray = std::array<ComplexValue, DataBankElements>;
using FreeFieldIrArray = std::array<Extended, FreeFieldIrElements>;

extern ImpulseResponseData ImpulseResponse1;
extern ImpulseResponseData ImpulseResponse2;
extern ScopeDataArray ScopeData;
extern std::array<DataBankArray, DataBankCount> DataBank;
extern Extended ThirdOctaveBandValues[DataBankCount][44];  // [bank][band 1..43]
extern Extended OctaveBandValues[DataBankCount][OctaveBands];
extern FreeFieldIrArray FreeFieldIrData;

// Peaks of the impulse responses of the last pass (index into ImpulseResponse1/2,
// value as deconvolved and normalised); the pass processing writes them, the
// spectra and the windows read them.
extern int IrPeakIndex1, IrPeakIndex2;
extern Extended IrNormPeak1, IrNormPeak2, IrPeak1, IrPeak2;

// ---- read-only tables -------------------------------------------------------
extern const Extended ThirdOctaveBandCentres[ThirdOctaveBands];
extern const char* const ThirdOctaveBandLabels[ThirdOctaveBands];
extern const Extended OctaveBandCentres[OctaveBands];
extern const char* const OctaveBandLabels[OctaveBands];
constexpr Extended ThirdOctaveHalfBandFactor = 1.122018454302L;  // 10^(1/20)
constexpr Extended OctaveHalfBandFactor = 1.414213562373L;       // sqrt 2

// ---- records ----------------------------------------------------------------
struct AmpliCalibrationInfo {
    std::uint8_t CalSignalUnits = 0;  // 1 Volts, 2 mVolts, 4 SPL (dB); stored 0, 1, 2
    std::uint8_t CalSignalKind = 0;   // 1 Peak, 2 RMS; stored 0, 1
    Extended CalSignalPFSLeft = 0;
    Extended CalSignalPFSRight = 0;
    Extended LevelSetCalSignalPFSLeft = 0;
    Extended LevelSetCalSignalPFSRight = 0;
    std::uint8_t SampledKind = 0;  // 1 Peak, 2 RMS; stored 0, 1
    std::string LabelLin, LabelLinSqu, LabelLog, LabelLinTF, LabelLinSquTF, LabelLogTF;
    Extended ConstantMoltLeftScope = 0;
    Extended ConstantMoltRightScope = 0;
    Extended ConstantMoltSpec = 0;
};
extern AmpliCalibrationInfo AmpliCalibration;

using ItSt = std::array<std::string, 6>;

// View-options item lists in the order X Axis, Octave, Y Axis, Y Scale, Drawing Mode.
struct Spectrum_ViewOpt {
    std::array<ItSt, 5> Items;
    std::array<int, 5> Count{};
    std::array<int, 5> Selected{};
};

struct PlugInfo {
    std::string FileName;
    std::string Name;
    std::array<std::uint8_t, 5> ToPlugScheme{255, 255, 255, 255, 255};  // 255 = none
    std::array<std::uint8_t, 5> ToMainScheme{255, 255, 255, 255, 255};
    int OpenCount = 0;
    std::string DataType, OpenType, Description, RefreshType, Credits, Version, Validate;
    std::string ItemsYAxis, ItemsYScale;
    int MaxYScale = 0, MinYScale = 0, OffsetYScale = 0;
    std::intptr_t LibHandle = 0;  // valid when greater than 31
    char LibPath[260] = {};
};
// Indexed by slot; rows 0..9 are never used.
extern std::array<PlugInfo, LastPluginSlot + 1> PluginTable;

struct FreeFieldIrRec {
    bool Loaded = false;
    std::string FileName;
    int Points = 0, SampleRate = 0, SelStart = 0, SelEnd = 0, PeakIndex = 0;
    Extended PeakValue = 0;
};
extern FreeFieldIrRec FreeFieldIr;

struct TimeSelection {
    int Start = -1;  // -1 when not set
    int End = -1;
    bool Exists = false;
    int Channel = 0;   // 0 channel 1, 1 channel 2
    int DragMode = 0;  // 0 none, 1 make or change, 2 move
};
extern TimeSelection ScopeSelection, IrSelectionA, IrSelectionB;

// ---- math helpers -------------------------------------------------------------
// A when |A| > |B|, otherwise B (B wins a tie).
Extended LargerMagnitude(Extended a, Extended b);
// Largest magnitude of values[1..count] (first of equal maxima); 0, 0 for an
// empty or all-zero range. values must hold count + 1 elements.
void FindPeak(const Extended* values, int count, int& index, Extended& peak);
// True when elements 0..last of bank (last kept within the bank) are all zero: a bank without data.
bool BankSilent(const DataBankArray& bank, int last);
// True when the screen has 96 logical pixels per inch (always, here: images are drawn at 96 dpi).
bool IsSmallFonts();

// A Linux program cannot block the desktop's task-switch keys: these keep a flag only.
void LockTaskSwitch();
void UnlockTaskSwitch();
bool TaskSwitchLocked();

// Clears every shared array and record (tests; the program starts zeroed).
void ResetSharedState();

}  // namespace velquor
