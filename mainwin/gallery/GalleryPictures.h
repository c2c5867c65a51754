#pragma once
// Writing one window's picture into the gallery folder as NAME.png.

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

}  // namespace velquor::gallery
