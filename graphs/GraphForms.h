#pragma once
// The dialogs the graph windows share, one object each that lives until the
// program ends (their settings are kept between showings): the program makes
// them at start with the main window as parent; a test gets one made on
// first use. Also the common tail of "Save as Bitmap" and "Print".

#include <functional>

#include <QImage>
#include <QSize>

class QWidget;

namespace velquor {

class TBMPDimensionForm;
class TFormPrintBitmap;
class TViewLargeBMP;
class TFreqColorsForm;
class TTimeColorsForm;
class TTimeViewVal;
class TTimeInputForm;

// parent is used when the form is made by this call.
TBMPDimensionForm& BMPDimensionForm(QWidget* parent = nullptr);
TFormPrintBitmap& FormPrintBitmap(QWidget* parent = nullptr);
TViewLargeBMP& ViewLargeBMPForm(QWidget* parent = nullptr);
TFreqColorsForm& FreqColorsForm(QWidget* parent = nullptr);
TTimeColorsForm& TimeColorsForm(QWidget* parent = nullptr);
TTimeViewVal& TimeViewVal(QWidget* parent = nullptr);
TTimeInputForm& TimeInputForm(QWidget* parent = nullptr);
// Forgets the forms (their parent deletes them).
void ForgetGraphForms();
// Gives the frequency windows their "Save as Bitmap", "Print" and "Graph Appearance" dialogs.
void ConnectFreqWindowImageDialogs();
// Whether the values window exists and shows (without making it).
bool TimeViewValShowing();

// "Image Options" shown modally: the chosen size, at most 4000 x 1000.
QSize ChooseGraphImageSize();
// "Print" shown modally with the picture (24 bits per pixel) in save or print mode.
void ShowGraphImage(const QImage& image, bool saveMode);
// Asks the size in "Image Options" (at most 4000 x 1000), renders the graph
// at that size under the wait cursor, and shows "Print" with the picture in
// save or print mode. Returns the rendered image.
QImage ExportGraphImage(bool saveMode, const std::function<QImage(QSize)>& render);

}  // namespace velquor
