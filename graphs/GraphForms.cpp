/*
 * Hands out the shared graph dialogs, making each one on its first request, and runs the image
 * export on top of them. An export goes in a fixed order: the size dialog, the caller's render at
 * that size, then the print dialog with the result. The pointers in the unnamed namespace are the
 * shared state; they have no lock and lead to widgets, so this code belongs to the GUI thread.
 */
#include "graphs/GraphForms.h"

#include <QApplication>

#include "graphs/BMPDimensionForm.h"
#include "graphs/FormPrintBitmap.h"
#include "graphs/GraphColorsForm.h"
#include "graphs/GraphModal.h"
#include "graphs/PrintBitmapLayout.h"
#include "graphs/FreqChild.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimeViewVal.h"
#include "graphs/ViewLargeBMP.h"

namespace velquor {

namespace {

// Made once; like the program's other forms they are never freed before exit.
template <typename Form>
Form& Once(Form*& form, QWidget* parent) {
    // A later call with another parent gets the existing form, its parent unchanged, so the call
    // that is to set the owner must come first.
    if (!form) form = new Form(parent);
    return *form;
}

TBMPDimensionForm* bmpDimension = nullptr;
TFormPrintBitmap* printBitmap = nullptr;
TViewLargeBMP* viewLarge = nullptr;
TFreqColorsForm* freqColors = nullptr;
TTimeColorsForm* timeColors = nullptr;
TTimeViewVal* timeViewVal = nullptr;
TTimeInputForm* timeInput = nullptr;

}  // namespace

TBMPDimensionForm& BMPDimensionForm(QWidget* parent) { return Once(bmpDimension, parent); }
TFormPrintBitmap& FormPrintBitmap(QWidget* parent) { return Once(printBitmap, parent); }
TViewLargeBMP& ViewLargeBMPForm(QWidget* parent) { return Once(viewLarge, parent); }
TFreqColorsForm& FreqColorsForm(QWidget* parent) { return Once(freqColors, parent); }
TTimeColorsForm& TimeColorsForm(QWidget* parent) { return Once(timeColors, parent); }
TTimeViewVal& TimeViewVal(QWidget* parent) { return Once(timeViewVal, parent); }
TTimeInputForm& TimeInputForm(QWidget* parent) { return Once(timeInput, parent); }
bool TimeViewValShowing() { return timeViewVal && timeViewVal->isVisible(); }

// Deletes nothing. Call it when the parent is freeing the forms; without it the next accessor call
// would return a reference to a dead form instead of making a new one.
void ForgetGraphForms() {
    bmpDimension = nullptr;
    printBitmap = nullptr;
    viewLarge = nullptr;
    freqColors = nullptr;
    timeColors = nullptr;
    timeViewVal = nullptr;
    timeInput = nullptr;
}

QSize ChooseGraphImageSize() {
    TBMPDimensionForm& size = BMPDimensionForm();
    ShowGraphDialogModal(size);
    // The fields are read whatever result the modal call gave, so a dismissed dialog yields a size
    // as well.
    return LimitedImageSize({size.ImageWidth, size.ImageHeight});
}

void ShowGraphImage(const QImage& image, bool saveMode) {
    TFormPrintBitmap& print = FormPrintBitmap();
    // Both fields must be set before the modal call, which returns when the dialog has closed.
    print.SaveMode = saveMode;
    print.Image = image.convertToFormat(QImage::Format_RGB888);
    ShowGraphDialogModal(print);
}

QImage ExportGraphImage(bool saveMode, const std::function<QImage(QSize)>& render) {
    const QSize size = ChooseGraphImageSize();
    // Set after the size dialog and taken back before the print dialog, so that neither runs under
    // the wait cursor. Override cursors stack, so each set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage image = render(size);
    QApplication::restoreOverrideCursor();
    ShowGraphImage(image, saveMode);
    return image;
}

// Stores functions that look the forms up when they are called, so connecting makes no form.
void ConnectFreqWindowImageDialogs() {
    FreqWindowImageDialogs.ChooseImageSize = ChooseGraphImageSize;
    FreqWindowImageDialogs.ShowImage = ShowGraphImage;
    FreqWindowImageDialogs.GraphColours = [] { ShowGraphDialogModal(FreqColorsForm()); };
}

}  // namespace velquor
