#include "core/engine/DeviceProbe.h"

#include <string>

#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"

namespace velquor {

bool TestDeviceFormats(int sampleRate, int outChannels, int outBits, int inChannels, int inBits) {
    ReleaseOutput();
    AllocateOutput();
    ReleaseInput();
    AllocateInput();

    SetPcmFormat(WaveOutFormat, outChannels, sampleRate, outBits);
    OpenWaveOut(WaveOutHandle, WaveOutFormat, WaveOutCallbackWnd);
    const bool outputOpened = WaveIOStatus == "OK";
    const std::string outputStatus = WaveIOStatus;

    // The input opens while the output is still open, as in a measurement: a
    // card (or a pair of devices) that cannot play and record at once fails here.
    SetPcmFormat(WaveInFormat, inChannels, sampleRate, inBits);
    OpenWaveIn(WaveInHandle, WaveInFormat, WaveInCallbackWnd);
    const bool inputOpened = WaveIOStatus == "OK";
    const std::string inputStatus = WaveIOStatus;
    if (inputOpened) StopCloseWaveIn(WaveInHandle);
    if (outputOpened) StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
    // The closes must not hide why an open failed; the output's failure comes first.
    if (!outputOpened) WaveIOStatus = outputStatus;
    else if (!inputOpened) WaveIOStatus = inputStatus;
    return outputOpened && inputOpened;
}

bool CheckFullDuplexRate(int sampleRate) {
    if (!DoFDTest) return true;
    return TestDeviceFormats(sampleRate, PcmOutChannels, PcmOutBits, PcmInChannels, PcmInBits);
}

RateCheck ProbeDeviceRate(int sampleRate) {
    if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate) return RateCheck::OutOfRange;
    if (!DoFDTest) return RateCheck::CheckDisabled;
    return CheckFullDuplexRate(sampleRate) ? RateCheck::Passed : RateCheck::Failed;
}

}  // namespace velquor
