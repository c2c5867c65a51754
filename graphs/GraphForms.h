#pragma once
// The dialogs the graph windows share, each one object made on first use
// that lives until the program ends (their settings are kept between
// showings), and the common tail of "Save as Bitmap" and "Print".

#include <functional>

#include <QImage>
#include <QSize>

namespace velquor {

class TBMPDimensionForm;
class TFormPrintBitmap;
class TViewLargeBMP;
class TFreqColorsForm;
class TTimeColorsForm;
class TTimeViewVal;
class TTimeInputForm;

TBMPDimensionForm& BMPDimensionForm();
TFormPrintBitmap& FormPrintBitmap();
TViewLargeBMP& ViewLargeBMPForm();
TFreqColorsForm& FreqColorsForm();
TTimeColorsForm& TimeColorsForm();
TTimeViewVal& TimeViewVal();
TTimeInputForm& TimeInputForm();
// Whether the values window exists and shows (without making it).
bool TimeViewValShowing();

// Asks the size in "Image Options" (at most 4000 x 1000), renders the graph
// at that size under the wait cursor, and shows "Print" with the picture in
// save or print mode. Returns the rendered image.
QImage ExportGraphImage(bool saveMode, const std::function<QImage(QSize)>& render);

}  // namespace velquor
