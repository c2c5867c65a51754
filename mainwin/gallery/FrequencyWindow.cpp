#include "mainwin/gallery/FrequencyWindow.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QMdiSubWindow>
#include <QToolButton>

#include "core/engine/MeasurementState.h"
#include "core/files/DataFileWriters.h"
#include "core/scales/AxisMapping.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqWindowForms.h"
#include "graphs/OverlayFreq.h"
#include "graphs/OverlaySlots.h"
#include "graphs/FreqChild.h"
#include "mainwin/ChildKinds.h"
#include "mainwin/MainForm.h"
#include "mainwin/gallery/FrequencyDialogs.h"
#include "mainwin/gallery/GalleryPictures.h"

namespace velquor::gallery {

namespace {

constexpr int Kind = SelectionASpectrumKind;

// Selection A's spectrum scaled by `gain`, and by `dip` between 1.8 and 2.4 kHz, as a .spe file.
bool WriteMask(const std::string& file, double gain, double dip) {
    auto bins = std::make_unique<DataBankArray>(DataBank[static_cast<std::size_t>(BankOfMeasurementKind(Kind))]);
    const Extended df = BinWidth();
    const int n = FFTLength();
    for (int k = 1; k <= n; ++k) {
        const int mirror = k <= n / 2 + 1 ? k : n + 2 - k;  // the mirror half follows its bin
        const Extended f = (mirror - 1) * df;
        const double g = (f >= 1800 && f <= 2400) ? dip : gain;
        (*bins)[static_cast<std::size_t>(k)].Re *= g;
        (*bins)[static_cast<std::size_t>(k)].Im *= g;
    }
    return SaveSpectrumFile(*bins, std::string(20, ' '), Kind, file, (n + 1) * 16, InputSampleRate(), 16, 128, "MONO",
                            "Mask");
}

// A frequency window of selection A in the main window, with the view stored in "Hand0".."Hand4".
TSpecChild* OpenWindow(int xAxis, int octave) {
    const int hands[5] = {xAxis, octave, 0, 2, 0};  // magnitude as power in dB, drawn
    for (int i = 0; i < 5; ++i) Settings().WriteInteger("Private", "Hand" + std::to_string(i), hands[i]);
    QWidget* child = MainForm->CreateChildWindow(MeasurementCaptionPrefix(Kind) + "1", Kind);
    auto* window = dynamic_cast<TSpecChild*>(child);
    if (!window) return nullptr;
    ++SpecWindowCount;
    window->parentWidget()->resize(760, 420);
    QApplication::processEvents();
    return window;
}

bool SaveWindow(TSpecChild* window, const QString& folder, const char* name) {
    window->RefreshGraph();
    QApplication::processEvents();
    const bool ok = SaveImage(window->parentWidget()->grab().toImage(), folder, name);
    window->parentWidget()->close();
    QApplication::processEvents();
    return ok;
}

}  // namespace

bool SaveFrequencyWindow(const QString& folder, const QString& dataFolder, const std::function<bool()>& measure) {
    Settings().WriteString("SimulatedCard", "Model", "Loudspeaker");
    if (!measure() || !PrepareFrequencyData(dataFolder)) return false;

    // Two overlays: the measurement itself, 6 dB up and 6 dB down.
    if (!SetOverlayFromWindow(1, Kind)) return false;
    FreqOverlays[1] = FreqOverlays[0];
    FreqOverlays[0].Offset = 6;
    FreqOverlays[1].Offset = -6;
    FreqOverlays[1].Color = 0xFF00FF;
    // The mask: 4 dB above and 8 dB below the data, judged from 200 Hz to 10 kHz;
    // the upper bound dips under the data near 2 kHz.
    const std::string upper = (dataFolder + "/Upper.spe").toStdString();
    const std::string lower = (dataFolder + "/Lower.spe").toStdString();
    if (!WriteMask(upper, std::pow(10.0, 4 / 20.0), std::pow(10.0, -1 / 20.0)) ||
        !WriteMask(lower, std::pow(10.0, -8 / 20.0), std::pow(10.0, -8 / 20.0)))
        return false;
    QualityControl = {upper, lower, 200, 10000};

    bool ok = false;
    if (TSpecChild* window = OpenWindow(1, 0)) {
        window->FreqOverButton->click();  // shows the overlay window, so overlays are drawn
        window->QCcontrolButton->setChecked(true);
        ok = SaveWindow(window, folder, "SpecChild");
        if (OverlayFreq) OverlayFreq->hide();
    }
    if (TSpecChild* window = OpenWindow(2, 0)) ok = SaveWindow(window, folder, "SpecChild-Bars") && ok;
    return ok;
}

}  // namespace velquor::gallery
