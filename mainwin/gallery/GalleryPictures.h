#pragma once
// Writing one window's picture into the gallery folder as NAME.png, and the
// picture sets that files of this folder register for the tool to run, and the
// steps the measured pictures share: the measurement format and the plug-in
// windows, which are reached only as widgets.

#include <QImage>
#include <QString>

class QWidget;

namespace velquor::gallery {

// Shows the window, lets it lay out and paint, and saves what it shows.
bool Save(QWidget* window, const QString& folder, const char* name);
// Saves a picture already rendered.
bool SaveImage(const QImage& picture, const QString& folder, const char* name);

// The visible top-level window with this object name and title; nullptr when none.
QWidget* TopLevel(const char* name, const QString& title);
// Clicks the button (push, radio or check box) of the window that is named
// `key` or, failing that, carries `key` as its text; false when none does.
bool Click(QWidget* window, const QString& key);

// Applies MLSType and the current input and output formats to the next
// measurements, as the settings dialogs do.
void ApplyMeasurementFormat();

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
