// The impedance plug-in's window: its four plot modes and both T-S pages,
// after the jig's free-air and added-mass curves were stored as curves 1
// and 2 and the parameters computed.

#include <QApplication>

#include "core/engine/ImpedanceJigDevice.h"
#include "mainwin/gallery/GalleryPictures.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/impedance/window/ImpedanceWindow.h"

namespace velquor::gallery {

namespace {

// The host hands over samples 0..65,535 of the jig's two inputs.
void FeedJig(ombrix::TForm1& window, const ImpedanceJig& jig) {
    constexpr int points = 65535;
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<double> h = JigBranchResponse(jig, channel, 48000);
        auto& bank = plugin::TimeBank[channel];
        std::fill(bank.begin(), bank.end(), 0.0L);
        for (int i = 0; i <= points && i < static_cast<int>(h.size()); ++i) bank[i] = h[i];
    }
    window.ActionNow(points);
}

}  // namespace

bool SaveImpedancePictures(const QString& folder) {
    ombrix::TForm1 window(plugin::TimeBank, 48000, 65536);
    window.show();
    window.FFTBox->setCurrentIndex(4);
    // The inputs as a user types them: Re, Sd (which also gives the diameter) and the added mass.
    const char* inputs[] = {"6", "200", nullptr, "20"};
    QLineEdit* edits[] = {window.Edit1, window.Edit16, nullptr, window.Edit22};
    for (int field : {0, 1, 3}) {
        edits[field]->setText(inputs[field]);
        window.SetDataClick(field);
    }
    ImpedanceJig jig;
    FeedJig(window, jig);
    window.SetCurveClick(1);
    jig.AddedMassGrams = 20;
    FeedJig(window, jig);
    window.SetCurveClick(2);
    window.Plotcurve1Check->setChecked(true);
    window.PlotcurveCheckClick(1);
    window.Plotcurve2Check->setChecked(true);
    window.PlotcurveCheckClick(2);
    window.ComputeTSButtonClick();
    QApplication::processEvents();

    bool ok = true;
    static const char* const modes[] = {"Ombrix-0-TimeData", "Ombrix-1-Power", "Ombrix-2-Impedance",
                                        "Ombrix-3-Nyquist"};
    for (int mode = 0; mode < 4; ++mode) {
        window.SetViewData(mode);
        if (mode == 3) window.NyqView->setValue(75);  // near the resonance
        QApplication::processEvents();
        ok = SaveImage(ombrix::RenderImpedanceWindow(window, 0), folder, modes[mode]) && ok;
    }
    ok = SaveImage(ombrix::RenderImpedanceWindow(window, 1), folder, "Ombrix-TS-Input") && ok;
    ok = SaveImage(ombrix::RenderImpedanceWindow(window, 2), folder, "Ombrix-TS-Computed") && ok;
    window.hide();
    return ok;
}

}  // namespace velquor::gallery
