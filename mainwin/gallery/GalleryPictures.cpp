#include "mainwin/gallery/GalleryPictures.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include <QApplication>
#include <QWidget>

#include "core/engine/Transport.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "platform/WindowMessages.h"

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

bool Measure() {
    MainForm->SampAndMLS();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Recording || Playing) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

namespace {

std::map<std::string, PictureSet>& Registered() {
    static std::map<std::string, PictureSet> sets;
    return sets;
}

}  // namespace

bool RegisterPictures(const char* name, PictureSet set) {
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

}  // namespace velquor::gallery
