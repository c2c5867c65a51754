#pragma once
// Known measurement settings for the frequency-window logic: 48 kHz,
// 4096-point FFT, Rectangular window, no calibration, base margins, default
// graph values, every message box answered by script.

#include <string>
#include <vector>

#include "core/scales/BinDisplayValue.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "graphs/FreqGraphValues.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

class GraphsTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        ResetSharedState();
        ResetFreqGraphValues();
        PcmInSamplingFrequency = 48000;
        OrdineFFT = 12;
        CurrentWindowName = "Rectangular";
        AmpliCalibration.ConstantMoltSpec = 1;
        TransFuncMeas = false;
        SignalAmplitmVolt = 1000;
        SetGraphPrintScale(1);
        PlugViewValueHook = nullptr;
        testing_hooks::ClearShownMessages();
    }

    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : testing_hooks::ShownMessages()) texts.push_back(m.text);
        return texts;
    }
};

}  // namespace velquor::test
