#include "core/shared/SignalOrder.h"

#include <algorithm>

#include "core/shared/SettingsStore.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {
constexpr int MlsOrderOfType[20] = {10, 11, 12, 12, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 17, 17, 17, 17, 18};
}

int SignalOrderOfType(int signalType) {
    if (signalType >= 0 && signalType < FirstNonMlsSignalType) return MlsOrderOfType[signalType];

    // A damaged setting must not give a zero divisor or the log of nothing.
    const int bytesPerSample = std::max(1, PcmInBits / 8);
    // A real quotient: a length that is not whole samples rounds as the log of the quotient.
    const Extended samples = std::max<Extended>(1, static_cast<Extended>(PcmInBytesInBuffer) / bytesPerSample);
    int order = static_cast<int>(Round(Log2(samples)));
    if (PcmInChannels == 2) order -= 1;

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
