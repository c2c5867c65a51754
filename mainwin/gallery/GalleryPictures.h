#pragma once
// Writing one window's picture into the gallery folder as NAME.png, and the
// picture sets that files of this folder register for the tool to run.

#include <QImage>
#include <QString>

class QWidget;

namespace velquor::gallery {

// Shows the window, lets it lay out and paint, and saves what it shows.
bool Save(QWidget* window, const QString& folder, const char* name);
// Saves a picture already rendered.
bool SaveImage(const QImage& picture, const QString& folder, const char* name);

// The impedance plug-in's window (ImpedancePictures.cpp).
bool SaveImpedancePictures(const QString& folder);

// Starts a measurement cycle of the main window and waits for its end (60 s at most).
bool Measure();

// A set of pictures made after the program's own windows, with the main
// window and a measurement in place. A file registers its set at static
// initialisation; the tool runs them in name order.
using PictureSet = bool (*)(const QString& folder);
bool RegisterPictures(const char* name, PictureSet set);
// Runs every registered set; false when one failed.
bool SaveRegisteredPictures(const QString& folder);

}  // namespace velquor::gallery
