#include "graphs/GraphForms.h"

#include <QApplication>

#include "graphs/BMPDimensionForm.h"
#include "graphs/FormPrintBitmap.h"
#include "graphs/GraphColorsForm.h"
#include "graphs/GraphModal.h"
#include "graphs/PrintBitmapLayout.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimeViewVal.h"
#include "graphs/ViewLargeBMP.h"

namespace velquor {

namespace {

// Made once; like the program's other forms they are never freed before exit.
template <typename Form>
Form& Once(Form*& form) {
    if (!form) form = new Form;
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

TBMPDimensionForm& BMPDimensionForm() { return Once(bmpDimension); }
TFormPrintBitmap& FormPrintBitmap() { return Once(printBitmap); }
TViewLargeBMP& ViewLargeBMPForm() { return Once(viewLarge); }
TFreqColorsForm& FreqColorsForm() { return Once(freqColors); }
TTimeColorsForm& TimeColorsForm() { return Once(timeColors); }
TTimeViewVal& TimeViewVal() { return Once(timeViewVal); }
TTimeInputForm& TimeInputForm() { return Once(timeInput); }
bool TimeViewValShowing() { return timeViewVal && timeViewVal->isVisible(); }

QImage ExportGraphImage(bool saveMode, const std::function<QImage(QSize)>& render) {
    TFormPrintBitmap& print = FormPrintBitmap();
    print.SaveMode = saveMode;
    TBMPDimensionForm& size = BMPDimensionForm();
    ShowGraphDialogModal(size);
    QImage image;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        image = render(LimitedImageSize({size.ImageWidth, size.ImageHeight}));
        QApplication::restoreOverrideCursor();
    }
    print.Image = image.convertToFormat(QImage::Format_RGB888);
    ShowGraphDialogModal(print);
    return image;
}

}  // namespace velquor
