/*
 * Holds the steps that the picture sources share: writing a window as a PNG, running a
 * measurement, finding and pressing widgets, and keeping the registry of additional picture sets.
 * Save goes through SaveImage, so a file that cannot be written is reported there and comes back
 * as false. Save, Click and Measure process events or messages while they run, so handlers of
 * other windows may run before they return.
 */
#include "mainwin/gallery/GalleryPictures.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "core/engine/MeasurementSetup.h"
#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "platform/WindowMessages.h"

namespace velquor::gallery {

bool SaveImage(const QImage& picture, const QString& folder, const char* name) {
    // Qt picks the PNG format from the suffix. It does not create a missing folder; the save then
    // fails.
    const bool ok = picture.save(folder + "/" + name + ".png");
    if (!ok) std::fprintf(stderr, "gallery: cannot write %s.png\n", name);
    return ok;
}

bool Save(QWidget* window, const QString& folder, const char* name) {
    window->show();
    QApplication::processEvents();
    // The window stays visible afterwards; hiding or closing it is left to the caller.
    return SaveImage(window->grab().toImage(), folder, name);
}

bool Measure() {
    MainForm->SampAndMLS();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The cycle is over only when both flags are down. This loop holds the thread, so it delivers
    // posted messages itself, and the short sleep keeps it from spinning.
    while (Recording || Playing) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

namespace {

// A function-local static is built on first use, so sets registered during static initialisation
// find a ready map whatever order the source files are initialised in.
std::map<std::string, PictureSet>& Registered() {
    static std::map<std::string, PictureSet> sets;
    return sets;
}

}  // namespace

bool RegisterPictures(const char* name, PictureSet set) {
    // A second set under the same name replaces the first. The constant result lets a static
    // variable's initialiser make the call.
    Registered()[name] = set;
    return true;
}

bool SaveRegisteredPictures(const QString& folder) {
    bool ok = true;
    for (const auto& [name, set] : Registered()) {
        if (set(folder)) continue;
        std::fprintf(stderr, "gallery: the pictures of %s failed\n", name.c_str());
        ok = false;
    }
    return ok;
}

QWidget* TopLevel(const char* name, const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->windowTitle() == title && w->isVisible()) return w;
    return nullptr;
}

bool Click(QWidget* window, const QString& key) {
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    // A name wins over a text: several buttons may carry one text.
    for (bool byName : {true, false}) {
        for (QAbstractButton* b : buttons) {
            // The text must match in full, including any "&" that marks a shortcut key.
            if ((byName ? b->objectName() : b->text()) != key) continue;
            b->click();
            QApplication::processEvents();
            return true;
        }
    }
    std::fprintf(stderr, "gallery: no button %s\n", qPrintable(key));
    return false;
}

void ApplyMeasurementFormat() {
    Settings().WriteInteger("MLS", "Type", MLSType);
    PrepareMLS();
    // Bytes are samples times channels times bytes per sample: 16383 samples in 2 channels of 24
    // bits give 16383 * 2 * 3 = 98298. PrepareMLS() runs first so that the length fits the chosen
    // type.
    PcmInBytesInBuffer = MLSLength * PcmInChannels * (PcmInBits / 8);
    WritePcmInFormat(PcmInChannels, PcmInSamplingFrequency, PcmInBits, PcmInBytesInBuffer);
    WritePcmOutFormat(PcmOutChannels, PcmOutSamplingFrequency, PcmOutBits, PcmOutBytesInBuffer);
    ApplyMeasurementSettings();
}

}  // namespace velquor::gallery
