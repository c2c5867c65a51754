#include "mainwin/gallery/ImpedancePictures.h"

#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QWidget>

#include "core/engine/ImpedanceJigDevice.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "mainwin/gallery/GalleryPictures.h"
#include "mainwin/host/PluginManager.h"

namespace velquor::gallery {

namespace {

constexpr int OmbrixSlot = 14;
constexpr int JigMlsType = 13;  // the first of order 16: the analysis' largest FFT size
constexpr double AddedMassGrams = 20;

// The format the jig is measured in; the previous one is given back on leaving.
class JigFormat {
public:
    JigFormat()
        : mlsType_(MLSType),
          inChannels_(PcmInChannels),
          inBits_(PcmInBits),
          outChannels_(PcmOutChannels),
          blocks_(BlocksToBeAveraged),
          removeOffset_(RemoveOffset) {
        Settings().WriteString("SimulatedCard", "Model", ImpedanceJigModelName);
        Settings().WriteFloat("SimulatedCard", "Gain", 1.0);
        Settings().WriteInteger("SimulatedCard", "Latency", 0);
        Settings().WriteFloat("SimulatedCard", "JigAddedMass", 0);
        MLSType = JigMlsType;
        PcmInChannels = 2;  // input 1 across the driver, input 2 across R1
        PcmInBits = 24;     // the driver's channel lies 26 to 45 dB below R1's
        PcmOutChannels = 1;
        BlocksToBeAveraged = 1;  // one period is clean enough for pictures, and quick
        RemoveOffset = false;    // the offset removal would bend the lowest bins
        ApplyMeasurementFormat();
    }
    ~JigFormat() {
        MLSType = mlsType_;
        PcmInChannels = inChannels_;
        PcmInBits = inBits_;
        PcmOutChannels = outChannels_;
        BlocksToBeAveraged = blocks_;
        RemoveOffset = removeOffset_;
        ApplyMeasurementFormat();
    }
    JigFormat(const JigFormat&) = delete;
    JigFormat& operator=(const JigFormat&) = delete;

private:
    int mlsType_, inChannels_, inBits_, outChannels_, blocks_;
    bool removeOffset_;
};

// Types the value into the Thiele/Small input field and sets it with its button.
bool SetInput(QWidget* window, const char* edit, const char* value, const char* button) {
    auto* field = window->findChild<QLineEdit*>(edit);
    if (!field) return false;
    field->setText(value);
    return Click(window, button);
}

// Measures the jig with the added mass, hands the responses to the plug-in and stores the curve.
bool MeasureCurve(QWidget* window, const std::function<bool()>& measure, double addedMass, const char* setButton) {
    Settings().WriteFloat("SimulatedCard", "JigAddedMass", addedMass);
    if (!measure()) {
        std::fprintf(stderr, "gallery: the measurement of the impedance jig did not end\n");
        return false;
    }
    MainForm->Refresh1Click();  // the plug-in takes the measured channels
    return Click(window, setButton);
}

bool SavePage(QWidget* window, int page, const QString& folder, const char* name) {
    auto* pages = window->findChild<QTabWidget*>("PageControl1");
    if (!pages) return false;
    pages->setCurrentIndex(page);
    window->adjustSize();
    return Save(window, folder, name);
}

bool Picture(QWidget* window, const QString& folder, const std::function<bool()>& measure) {
    // The largest FFT size, picked before the data arrives, so that the first analysis uses it.
    auto* fftBox = window->findChild<QComboBox*>("FFTBox");
    if (!fftBox) return false;
    fftBox->setCurrentIndex(fftBox->count() - 1);
    // The inputs as a user types them: Re, Sd and the added mass.
    bool ok = SetInput(window, "Edit1", "6", "Button2") && SetInput(window, "Edit16", "200", "Button3") &&
              SetInput(window, "Edit22", "20", "Button6");
    ok = ok && MeasureCurve(window, measure, 0, "SetCurve1");
    ok = ok && MeasureCurve(window, measure, AddedMassGrams, "SetCurve2");
    ok = ok && Click(window, "Plotcurve1Check") && Click(window, "Plotcurve2Check");
    ok = ok && Click(window, "ComputeTSButton");
    if (!ok) return false;

    static const struct {
        const char *mode, *name;
    } modes[] = {{"Check Time Data", "Ombrix-0-TimeData"},
                 {"Check Power", "Ombrix-1-Power"},
                 {"Impedance (M, Ph)", "Ombrix-2-Impedance"},
                 {"Impedance (Nyquist)", "Ombrix-3-Nyquist"}};
    for (const auto& m : modes) {
        ok = ok && Click(window, m.mode);
        if (auto* nyquist = window->findChild<QScrollBar*>("NyqView"); nyquist && m.mode == modes[3].mode)
            nyquist->setValue(75);  // near the resonance
        ok = ok && SavePage(window, 0, folder, m.name);
    }
    ok = ok && SavePage(window, 1, folder, "Ombrix-TS-Input");
    return ok && SavePage(window, 2, folder, "Ombrix-TS-Computed");
}

}  // namespace

bool SaveImpedancePictures(const QString& folder, const std::function<bool()>& measure) {
    const JigFormat format;
    const std::string file = PluginTable[OmbrixSlot].FileName;
    if (file.empty() || !OpenPlugin(file)) {
        std::fprintf(stderr, "gallery: the impedance plug-in was not found\n");
        return false;
    }
    QWidget* window = TopLevel("Form1", "Impedance");
    const bool ok = window && Picture(window, folder, measure);
    if (!ok) std::fprintf(stderr, "gallery: the impedance window was not pictured\n");
    ClosePlugin(OmbrixSlot);
    return ok;
}

}  // namespace velquor::gallery
