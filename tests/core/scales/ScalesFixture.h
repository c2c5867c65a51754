#pragma once
// Known measurement settings for the scale arithmetic: 48 kHz, 4096-point
// FFT, Rectangular window, no calibration, margin 40.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/scales/BinDisplayValue.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class ScalesTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        ResetSharedState();
        PcmInSamplingFrequency = 48000;
        OrdineFFT = 12;
        CurrentWindowName = "Rectangular";
        AmpliCalibration.ConstantMoltSpec = 1;
        TransFuncMeas = false;
        SignalAmplitmVolt = 1000;
        GraphMarginLeft = BaseGraphMarginLeft;
        PlugViewValueHook = nullptr;
    }
    void TearDown() override {
        PlugViewValueHook = nullptr;
        IsolatedEnvironment::TearDown();
    }

    static std::vector<std::string> Messages() { return ShownMessageTexts(); }
};

}  // namespace velquor::test
