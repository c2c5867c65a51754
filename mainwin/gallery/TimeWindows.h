#pragma once
// The time windows and the graph image and colour dialogs after a measurement.

#include <functional>

#include <QString>

namespace velquor {
class TMainForm;
}

namespace velquor::gallery {

// TimeChild-ImpulseResponse (selections A and B with their window curves and
// the information box), then a stereo measurement through the Settings
// command (measure runs it) and TimeChild-Scope (selection, generator
// wave); TimeViewVal, TimeInputForm, FreqColorsForm, TimeColorsForm,
// BMPDimensionForm, FormPrintBitmap and ViewLargeBMP. True when every
// picture was written.
bool SaveTimeWindows(TMainForm& main, const QString& folder, const std::function<bool()>& measure);

}  // namespace velquor::gallery
