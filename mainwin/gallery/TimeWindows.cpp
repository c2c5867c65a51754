/*
 * Pictures the time windows and the graph dialogs from the shared measurement values. The impulse
 * response window comes first, and an image rendered from it is then shown in the print and
 * large-view forms. The scope window comes last, because it changes the input to two channels and
 * measures again. Selections and display options are globals set before the refresh that draws
 * them.
 */
#include "mainwin/gallery/TimeWindows.h"

#include <cstdio>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "graphs/BMPDimensionForm.h"
#include "graphs/FormPrintBitmap.h"
#include "graphs/GraphColorsForm.h"
#include "graphs/GraphForms.h"
#include "graphs/TimeChild.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimeViewVal.h"
#include "graphs/ViewLargeBMP.h"
#include "mainwin/MainForm.h"
#include "mainwin/gallery/GalleryPictures.h"

namespace velquor::gallery {

namespace {

// The newest time window of the main window, sized for its picture.
TTimeChild* NewestTimeWindow(TMainForm& main) {
    // In creation order the last entry is the newest, so a caller creates its window before asking
    // for it here.
    const QList<QMdiSubWindow*> list = main.MdiArea->subWindowList(QMdiArea::CreationOrder);
    if (list.isEmpty()) return nullptr;
    auto* window = dynamic_cast<TTimeChild*>(list.back()->widget());
    if (!window) return nullptr;
    list.back()->resize(760, 440);
    QApplication::processEvents();
    return window;
}

bool SaveImpulseResponseWindow(TMainForm& main, const QString& folder) {
    main.CreateNewImp();
    TTimeChild* w = NewestTimeWindow(main);
    if (!w) return false;
    ShowWeighWind = true;
    CurrentWindowName = "Right-B-H";
    // The two selections are adjacent and hold 256 samples each, both ends included: a peak at 100
    // gives A 80 to 335 and B 336 to 591. A peak below 20 starts A at 0.
    const int start = std::max(0, IrPeakIndex1 - 20);
    IrSelectionA = {start, start + 255, true};
    IrSelectionB = {start + 256, start + 511, true};
    w->InfoMode = 2;
    w->Refresh();
    w->SpeedButton17Click();  // Locate Peak
    return Save(w, folder, "TimeChild-ImpulseResponse");
}

bool SaveScopeWindow(TMainForm& main, const QString& folder, const std::function<bool()>& measure) {
    MainFormDialogs dialogs;
    // This handler takes the place of the Settings dialog and must be set before ClickSettings.
    // The buffer is doubled because two channels share it.
    dialogs.Settings = [] {
        // Two channels of the same length as the MLS period.
        Settings().WriteInteger("PCM_IN", "Bytes in Buffer", 2 * PcmInBytesInBuffer);
        Settings().WriteInteger("PCM_IN", "Channels", 2);
        LoadSettings();
    };
    main.SetDialogs(dialogs);
    main.ClickSettings();
    main.CreateNewTime();
    if (!measure()) {
        std::fprintf(stderr, "gallery: the stereo measurement did not end\n");
        return false;
    }
    TTimeChild* w = NewestTimeWindow(main);
    if (!w) return false;
    ScopeSelection = {100, 400, true, 1};
    w->SpeedButton24->setChecked(true);
    w->XZoom = 50;
    w->Refresh();
    return Save(w, folder, "TimeChild-Scope");
}

}  // namespace

bool SaveTimeWindows(TMainForm& main, const QString& folder, const std::function<bool()>& measure) {
    bool ok = SaveImpulseResponseWindow(main, folder);
    TTimeChild* ir = NewestTimeWindow(main);
    // Rendered at its own size, whatever the window measures; without a window the image is empty.
    const QImage picture = ir ? ir->RenderImage({1000, 500}) : QImage();
    TTimeViewVal& values = TimeViewVal();
    values.Tag = 1;
    // A peak of zero would leave the scale without a range, so 1 is used.
    values.ScaleMax = IrPeak1 != 0 ? IrPeak1 : 1;
    ok = Save(&values, folder, "TimeViewVal") && ok;
    values.close();
    // Setting fields through separate calls relies on each call returning the same form.
    TimeInputForm().FromMs = 0;
    TimeInputForm().ToMs = 20;
    ok = Save(&TimeInputForm(), folder, "TimeInputForm") && ok;
    TimeInputForm().close();
    for (QDialog* d : {static_cast<QDialog*>(&FreqColorsForm()), static_cast<QDialog*>(&TimeColorsForm())}) {
        ok = Save(d, folder, d == static_cast<QDialog*>(&FreqColorsForm()) ? "FreqColorsForm" : "TimeColorsForm") && ok;
        d->hide();
    }
    BMPDimensionForm().TakeSize();
    ok = Save(&BMPDimensionForm(), folder, "BMPDimensionForm") && ok;
    BMPDimensionForm().hide();
    FormPrintBitmap().SaveMode = false;
    FormPrintBitmap().Image = picture;
    ok = Save(&FormPrintBitmap(), folder, "FormPrintBitmap") && ok;
    FormPrintBitmap().hide();
    ViewLargeBMPForm().SetImage(picture);
    ok = Save(&ViewLargeBMPForm(), folder, "ViewLargeBMP") && ok;
    ViewLargeBMPForm().hide();
    // The scope call stands left of ok so that it runs even after an earlier picture failed.
    return SaveScopeWindow(main, folder, measure) && ok;
}

}  // namespace velquor::gallery
