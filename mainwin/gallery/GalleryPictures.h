#pragma once
// Writing one window's picture into the gallery folder as NAME.png, and the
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

}  // namespace velquor::gallery
