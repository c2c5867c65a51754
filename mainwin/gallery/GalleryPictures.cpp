#include "mainwin/gallery/GalleryPictures.h"

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "core/engine/MeasurementSetup.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"

namespace velquor::gallery {

bool SaveImage(const QImage& picture, const QString& folder, const char* name) {
    const bool ok = picture.save(folder + "/" + name + ".png");
    if (!ok) std::fprintf(stderr, "gallery: cannot write %s.png\n", name);
    return ok;
}

bool Save(QWidget* window, const QString& folder, const char* name) {
    window->show();
    QApplication::processEvents();
    return SaveImage(window->grab().toImage(), folder, name);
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
    PcmInBytesInBuffer = MLSLength * PcmInChannels * (PcmInBits / 8);
    WritePcmInFormat(PcmInChannels, PcmInSamplingFrequency, PcmInBits, PcmInBytesInBuffer);
    WritePcmOutFormat(PcmOutChannels, PcmOutSamplingFrequency, PcmOutBits, PcmOutBytesInBuffer);
    ApplyMeasurementSettings();
}

}  // namespace velquor::gallery
