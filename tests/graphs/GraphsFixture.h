#pragma once
// Known measurement settings for the frequency-window logic: 48 kHz,
// 4096-point FFT, Rectangular window, no calibration, base margins, default
// graph values, every message box answered by script.

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "core/scales/BinDisplayValue.h"
#include "core/scales/GraphGeometry.h"
#include "core/scales/SpectrumViewState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "graphs/FreqGraphValues.h"
#include "platform/MessageBox.h"
#include "tests/support/HostDoubles.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

// 50..20000 Hz on the logarithmic axis, power in dB, "Draw".
inline Spectrum_ViewState LogDbView() {
    Spectrum_ViewState view;
    view.MinFreq = 50;
    view.MaxFreq = 20000;
    view.XAxis = XAxisLogarithmic;
    view.YAxis = YAxisMagnitude;
    view.YScale = YScalePowerDb;
    view.YMode = YModeDb;
    view.DrawingMode = DrawingModeDraw;
    return view;
}

// A pixel of an image in the stored colour form 0x00BBGGRR.
inline std::uint32_t PixelAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return static_cast<std::uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
}

class GraphsTest : public IsolatedEnvironment {
protected:
    void SetUp() override {
        IsolatedEnvironment::SetUp();
        OpenSettingsRegistry();  // this test's own settings file, not the first test's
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

    static std::vector<std::string> Messages() { return ShownMessageTexts(); }
};

// The same with an application for widgets and a main window that counts
// the redraws of the frequency windows.
class GraphsWindowTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        TestApp();
        host.onRefreshSpectrum = [this](QObject*) { ++refreshes; };
        SetMainWindowHost(&host);
    }
    void TearDown() override {
        SetMainWindowHost(nullptr);
        GraphsTest::TearDown();
    }
    RecordingDisplay host;
    int refreshes = 0;
};

}  // namespace velquor::test
