/*
 * Builds one line of text naming the selected output and input devices, using one template for
 * both capability types.
 */
#include "mainwin/DeviceInfo.h"

#include "core/shared/SettingsStore.h"
#include "platform/wave/WaveApi.h"

namespace velquor {

namespace {

template <typename Caps, typename GetCaps>
std::string DeviceName(int device, GetCaps getCaps) {
    Caps caps{};
    // The sign is tested first, because a negative number cast to unsigned would become a huge
    // device number.
    if (device < 0 || getCaps(static_cast<unsigned>(device), &caps, sizeof caps) != MMSYSERR_NOERROR) return "(none)";
    return caps.ProductName;
}

}  // namespace

std::string DeviceInfoText() {
    return "OUTPUT: " + DeviceName<WaveOutCaps>(SelectedAudioDeviceOUT, waveOutGetDevCaps) +
           "    INPUT: " + DeviceName<WaveInCaps>(SelectedAudioDeviceIN, waveInGetDevCaps);
}

}  // namespace velquor
