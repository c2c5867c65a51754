/*
 * Shows the Settings window, saves a picture of each tab, then runs the latency calibration and
 * saves its tab again with the result. A failed picture does not stop the run, it only makes the
 * returned value false. The window is closed through reject at the end.
 */
#include "mainwin/gallery/SettingsPages.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include "core/engine/EngineValues.h"
#include "dialogs/settings/SettingsWin.h"
#include "mainwin/gallery/GalleryPictures.h"
#include "platform/WindowHandle.h"

namespace velquor::gallery {

namespace {

bool runLatencyCalibration(TSettings& form) {
    form.Button3->click();
    if (!form.Button18->isEnabled()) return false;
    form.Button18->click();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // This loop holds the thread, so it handles the posted messages itself until the flag clears
    // or 60 seconds have passed.
    while (LatencyCalibrationRunning) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

bool SaveSettingsPages(const QString& folder) {
    if (!SettingsForm) return false;
    TSettings& form = *SettingsForm;
    // The names stand in tab order and are indexed by the page number, so a new or moved tab
    // changes this list too.
    const char* const names[] = {"Settings-General",      "Settings-Advanced",    "Settings-FFT",
                                 "Settings-Compensation", "Settings-Calibration", "Settings-Hardware",
                                 "Settings-FileOptions"};
    bool ok = true;
    form.show();
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        form.PageControl1->setCurrentIndex(page);
        ok = Save(&form, folder, names[page]) && ok;
    }
    // Index 4 is the fifth tab, saved above as Settings-Calibration.
    form.PageControl1->setCurrentIndex(4);
    if (runLatencyCalibration(form)) {
        ok = Save(&form, folder, "Settings-LatencyCalibrated") && ok;
    } else {
        std::fprintf(stderr, "gallery: the latency calibration did not end\n");
        ok = false;
    }
    form.reject();
    QApplication::processEvents();
    return ok;
}

}  // namespace velquor::gallery
