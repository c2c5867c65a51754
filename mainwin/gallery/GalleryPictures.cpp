#include "mainwin/gallery/GalleryPictures.h"

#include <cstdio>

#include <QApplication>
#include <QWidget>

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

}  // namespace velquor::gallery
