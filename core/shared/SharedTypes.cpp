/*
 * Defines the single copy of the measurement arrays, records and band tables, plus the helpers
 * that scan them. The buffers have static storage because they are far too large for a stack, and
 * they are plain globals without locking. BankSilent and FindPeak only read what they are given,
 * while ResetSharedState puts the mutable state back to its start-up values.
 */
#include "core/shared/SharedTypes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/ComplexFFT.h"

namespace velquor {

// The transforms run on whole data banks up to the largest buffer.
static_assert(MaxFftOrder == MaxBufferOrder && DataBankElements > (1 << MaxFftOrder));

ImpulseResponseData ImpulseResponse1{};
ImpulseResponseData ImpulseResponse2{};
ScopeDataArray ScopeData{};
std::array<DataBankArray, DataBankCount> DataBank{};
// There is one column fewer than there are bands: the last centre, 25000 at index 44, has no value
// here, so a loop up to ThirdOctaveBands would overrun the row.
Extended ThirdOctaveBandValues[DataBankCount][44]{};
Extended OctaveBandValues[DataBankCount][OctaveBands]{};
FreeFieldIrArray FreeFieldIrData{};
AmpliCalibrationInfo AmpliCalibration;
std::array<PlugInfo, LastPluginSlot + 1> PluginTable;
FreeFieldIrRec FreeFieldIr;
TimeSelection ScopeSelection, IrSelectionA, IrSelectionB;
int IrPeakIndex1 = 0, IrPeakIndex2 = 0;
Extended IrNormPeak1 = 0, IrNormPeak2 = 0, IrPeak1 = 0, IrPeak2 = 0;

const Extended ThirdOctaveBandCentres[ThirdOctaveBands] = {
    1,    1.25, 1.6,  2,    2.5,  3.15, 4,    5,     6.3,   8,     10,    12.5,  16,    20,    25,
    31.5, 40,   50,   63,   80,   100,  125,  160,   200,   250,   315,   400,   500,   630,   800,
    1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000,  6300,  8000,  10000, 12500, 16000, 20000, 25000};

// Must stay in step with the centres by index: entry 30 is 1000 there and "1K" here.
const char* const ThirdOctaveBandLabels[ThirdOctaveBands] = {
    "1",   "1.25", "1.6", "2",   "2.5",   "3.15",  "4",    "5",    "6.3",   "8",    "10",  "12.5",
    "16",  "20",   "25",  "31.5", "40",   "50",    "63",   "80",   "100",   "125",  "160", "200",
    "250", "315",  "400", "500", "630",   "800",   "1K",   "1.25K", "1.6K", "2K",   "2.5K", "3.15K",
    "4K",  "5K",   "6.3K", "8K", "10K",   "12.5K", "16K",  "20K",  "25K"};

const Extended OctaveBandCentres[OctaveBands] = {1,    2,    4,    8,    16,    31.5,  63,    125,  250,
                                                 500,  1000, 2000, 4000, 8000,  16000, 32000, 64000};

const char* const OctaveBandLabels[OctaveBands] = {"1",   "2",  "4",  "8",  "16", "31.5", "63",  "125", "250",
                                                   "500", "1K", "2K", "4K", "8K", "16K",  "32K", "64K"};

Extended LargerMagnitude(Extended a, Extended b) {
    // The sign survives: -3 and 2 give -3, while -3 and 3 tie and give 3.
    return std::fabs(a) > std::fabs(b) ? a : b;
}

bool BankSilent(const DataBankArray& bank, int last) {
    // A last of -1 or less gives an empty range, which counts as silent; 300000 is cut to 262160,
    // so end becomes bank.end().
    const auto end = bank.begin() + std::clamp(last, -1, DataBankElements - 1) + 1;
    return std::all_of(bank.begin(), end, [](const ComplexValue& v) { return v.Re == 0 && v.Im == 0; });
}

void FindPeak(const Extended* values, int count, int& index, Extended& peak) {
    index = 0;
    peak = 0;
    for (int i = 1; i <= count; ++i) {
        const Extended magnitude = std::fabs(values[i]);
        // Strictly greater keeps the first of equal peaks: {9, 1, -4, 4} with count 3 gives index
        // 2 and peak 4, as element 0 is skipped.
        if (magnitude > peak) {
            peak = magnitude;
            index = i;
        }
    }
}

bool IsSmallFonts() { return true; }

namespace {
// A flag, not a counter: one unlock cancels any number of locks.
bool taskSwitchLocked = false;
}

void LockTaskSwitch() { taskSwitchLocked = true; }
void UnlockTaskSwitch() { taskSwitchLocked = false; }
bool TaskSwitchLocked() { return taskSwitchLocked; }

void ResetSharedState() {
    ImpulseResponse1.fill(0);
    ImpulseResponse2.fill(0);
    ScopeData.fill(0);
    for (auto& bank : DataBank) bank.fill(ComplexValue{});
    for (auto& row : ThirdOctaveBandValues)
        for (auto& v : row) v = 0;
    for (auto& row : OctaveBandValues)
        for (auto& v : row) v = 0;
    FreeFieldIrData.fill(0);
    AmpliCalibration = AmpliCalibrationInfo{};
    for (auto& row : PluginTable) row = PlugInfo{};
    FreeFieldIr = FreeFieldIrRec{};
    // Assigning a fresh record restores Start and End to -1, which zeroing would turn into a valid
    // position.
    ScopeSelection = IrSelectionA = IrSelectionB = TimeSelection{};
    IrPeakIndex1 = IrPeakIndex2 = 0;
    IrNormPeak1 = IrNormPeak2 = IrPeak1 = IrPeak2 = 0;
    taskSwitchLocked = false;
}

}  // namespace velquor
