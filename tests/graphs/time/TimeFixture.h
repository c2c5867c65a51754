#pragma once
// Known settings for the time-window tests: 48 kHz, 16-bit mono input of
// 8192 samples, FFT 4096, Rectangular window, base margins, default colours,
// every message box answered by script.

#include <cstdint>

#include <QImage>

#include "core/engine/MeasurementState.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/GraphPalettes.h"
#include "platform/MessageBox.h"
#include "tests/support/HostDoubles.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

inline std::uint32_t Bgr(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return static_cast<std::uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
}

// Input of `samples` samples per channel at 16 bits.
inline void SetInput(int samples, int channels = 1, int bits = 16) {
    PcmInChannels = channels;
    PcmInBits = bits;
    PcmInBytesInBuffer = samples * channels * (bits / 8);
}

class TimeTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        TestApp();  // fonts for the canvas
        ResetSharedState();
        ResetFreqGraphValues();
        ResetTimeGraphPalette();
        PcmInSamplingFrequency = 48000;
        SetInput(8192);
        OrdineFFT = 12;
        MLSType = 2;  // an MLS of order 12
        MLSLevel = 50;
        CurrentWindowName = "Rectangular";
        ShowWeighWind = true;
        NormalizeCIR = false;
        LLog = false;
        Recording = Playing = false;
        ScopePeakLeft = ScopePeakRight = 0;
        TotPowerPeakLeft = TotPowerPeakRight = TotPowerRmsLeft = TotPowerRmsRight = 0;
        SetGraphPrintScale(1);
        testing_hooks::ClearShownMessages();
    }
    static std::vector<std::string> Messages() { return ShownMessageTexts(); }
    static void SetMessageAnswers(std::vector<MsgResult> answers) {
        testing_hooks::SetMessageAnswers(std::move(answers));
    }
    void TearDown() override {
        ClearHosts();
        IsolatedEnvironment::TearDown();
    }
};

}  // namespace velquor::test
