#include "core/shared/SignalOrder.h"

#include <algorithm>

#include "core/shared/SettingsStore.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {
constexpr int MlsOrderOfType[20] = {10, 11, 12, 12, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 17, 17, 17, 17, 18};

// The blanks are part of the texts: the list aligns them in its own font.
const std::string SignalTypeTexts[SignalTypeCount] = {
    "1K     MLS  (Taps 10,7)",
    "2K     MLS  (Taps 11,2)",
    "4K     MLS  (Taps 12,11,10,2)",
    "4K     MLS  (Taps 12,7,4,3)",
    "8K     MLS  (Taps 13,4,3,1)",
    "8K     MLS  (Taps 13,12,11,9,6,5,2,1)",
    "16K   MLS  (Taps 14,13,12,2)",
    "16K   MLS  (Taps 14,12,11,1)",
    "16K   MLS  (Taps 14,12,10,9,7,5,3,1)",
    "32K   MLS  (Taps 15,14)",
    "32K   MLS  (Taps 15,11)",
    "32K   MLS  (Taps 15,8)",
    "32K   MLS  (Taps 15,12,11,8,7,6,4,2)",
    "64K   MLS  (Taps 16,5,3,2)",
    "64K   MLS  (Taps 16,12,11,10,7,4,3,2)",
    "128K MLS  (Taps 17,3)",
    "128K MLS  (Taps 17,14,13,9)",
    "128K MLS  (Taps 17,14,11,9,6,5)",
    "128K MLS  (Taps 17,15,13,11,10,9,8,4,2,1)",
    "256K MLS  (Taps 18,7)",
    "Latency Time Calibration Signal (Modified Sweep)",
    "Amplitude Calibration Signal (1Khz Sine)",
    "Custom Signal",
};
}  // namespace

const std::string& SignalTypeText(int signalType) {
    static const std::string none;
    if (signalType < 0 || signalType >= SignalTypeCount) return none;
    return SignalTypeTexts[signalType];
}

int InputBufferSignalOrder() {
    // A damaged setting must not give a zero divisor or the log of nothing.
    const int bytesPerSample = std::max(1, PcmInBits / 8);
    // A real quotient: a length that is not whole samples rounds as the log of the quotient.
    const Extended samples = std::max<Extended>(1, static_cast<Extended>(PcmInBytesInBuffer) / bytesPerSample);
    int order = static_cast<int>(Round(Log2(samples)));
    if (PcmInChannels == 2) order -= 1;
    return order;
}

int SignalOrderOfType(int signalType) {
    if (signalType >= 0 && signalType < FirstNonMlsSignalType) return MlsOrderOfType[signalType];

    const int order = InputBufferSignalOrder();
    const bool longCustomSignal =
        MLSType == CustomSignalType && (EnabCustomSignWAV || EnabCustomSignFr5 || EnabCustomSignFr6);
    if (order >= 15 && !longCustomSignal) return 13;
    return order;
}

void SetWeighWindowName(int weighWind, int weighWindType) {
    static const char* const shapes[] = {"Rectangular", "Bartlett", "B-H", "Hanning", "Hamming", "Blackman", "Adrienne"};
    static const char* const variants[] = {"Full-", "Left-", "Right-"};
    if (weighWind < 0 || weighWind > 6 || weighWindType < 0 || weighWindType > 2) return;
    if (weighWind == 0 || weighWind == 6) {
        CurrentWindowName = shapes[weighWind];
        return;
    }
    CurrentWindowName = std::string(variants[weighWindType]) + shapes[weighWind];
}

}  // namespace velquor
