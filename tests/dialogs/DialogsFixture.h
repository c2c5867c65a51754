#pragma once
// The dialogs against a recording main window: a fresh settings store and
// shared state, 48 kHz mono 16-bit input, a 4096-point FFT and MLS, every
// message box answered by script, a temporary data folder.

#include <string>
#include <vector>

#include "core/engine/MeasurementState.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "platform/MessageBox.h"
#include "tests/support/DialogHostDouble.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class DialogsTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();
        OpenSettingsRegistry();
        ResetSharedState();
        PcmInSamplingFrequency = PcmOutSamplingFrequency = 48000;
        PcmInChannels = PcmOutChannels = 1;
        PcmInBits = PcmOutBits = 16;
        PcmInBytesInBuffer = 8192;
        OrdineFFT = 12;
        MLSLength = 4096;
        LoadWavAs = 0;
        NormWavIRTo1 = false;
        SaveWavMaxVal = 32767;
        FreqExportAsciiCharSeparator = EOLFreqExportAsciiCharSeparator = 44;
        FreqExportSpacesBetweenValues = 1;
        SpecWindowCount = 0;
        Recording = Playing = false;
        SetDialogHost(&host_);
    }
    void TearDown() override {
        ClearDialogHost();
        IsolatedEnvironment::TearDown();
    }
    std::string PathOf(const std::string& name) const { return (temp_ / name).string(); }
    std::string Folder() const { return temp_.path().string(); }
    // The texts shown so far; forgets them.
    static std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts = ShownMessageTexts();
        testing_hooks::ClearShownMessages();
        return texts;
    }

    DialogHostDouble host_;
};

}  // namespace velquor::test
