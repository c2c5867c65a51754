#include "core/shared/SharedTypes.h"

#include <cmath>

namespace velquor {

ImpulseResponseData ImpulseResponse1{};
ImpulseResponseData ImpulseResponse2{};
ScopeDataArray ScopeData{};
std::array<DataBankArray, DataBankCount> DataBank{};
Extended ThirdOctaveBandValues[DataBankCount][44]{};
Extended OctaveBandValues[DataBankCount][OctaveBands]{};
FreeFieldIrArray FreeFieldIrData{};
AmpliCalibrationInfo AmpliCalibration;
std::array<PlugInfo, LastPluginSlot + 1> PluginTable;
FreeFieldIrRec FreeFieldIr;
TimeSelection ScopeSelection, IrSelectionA, IrSelectionB;

const Extended ThirdOctaveBandCentres[ThirdOctaveBands] = {
    1,    1.25, 1.6,  2,    2.5,  3.15, 4,    5,     6.3,   8,     10,    12.5,  16,    20,    25,
    31.5, 40,   50,   63,   80,   100,  125,  160,   200,   250,   315,   400,   500,   630,   800,
    1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000,  6300,  8000,  10000, 12500, 16000, 20000, 25000};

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
    return std::fabs(a) > std::fabs(b) ? a : b;
}

void FindPeak(const Extended* values, int count, int& index, Extended& peak) {
    index = 0;
    peak = 0;
    for (int i = 1; i <= count; ++i) {
        const Extended magnitude = std::fabs(values[i]);
        if (magnitude > peak) {
            peak = magnitude;
            index = i;
        }
    }
}

Extended Log2(Extended x) { return std::log(x) * 1.442695041L; }
Extended Log10(Extended x) { return std::log(x) * 0.4342944818L; }

Extended PowerOf(Extended base, Extended exponent) {
    if (base <= 0) return 1e-120L;
    // Split into integer and fractional powers of two so that no intermediate overflows.
    const Extended c = exponent * std::log2(base);
    // Beyond the extended range (or not a number) the result is 0, inf or NaN;
    // the integer part must fit an int before it reaches ldexp.
    if (!(std::fabs(c) < 65536)) return std::exp2(c);
    const Extended whole = std::nearbyint(c);
    return std::ldexp(std::exp2(c - whole), static_cast<int>(whole));
}

Extended PhaseAngle(Extended re, Extended im) {
    constexpr Extended pi = 3.14159265358979323846264338327950288L;
    if (re == 0) re = 1e-20L;
    if (re > 0 && im >= 0) return std::atan(im / re);
    if (re < 0 && im >= 0) return pi - std::atan(-im / re);
    if (re < 0 && im < 0) return -pi - std::atan(-im / re);
    return std::atan(im / re);
}

bool IsSmallFonts() { return true; }

namespace {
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
    ScopeSelection = IrSelectionA = IrSelectionB = TimeSelection{};
    taskSwitchLocked = false;
}

}  // namespace velquor
