/*
 * Pictures the frequency window's dialogs with real data and supplies the same data as text.
 * PrepareFrequencyData has to run first: it sets the global selection A and fills the spectrum
 * bank that the other functions read. MeasuredValuesText and SaveFrequencyDialogs then build the
 * same view and dB limits from that bank, so the text and the values window start from the same
 * rows. SaveFrequencyDialogs also leaves state behind: overlay slot 1, the QualityControl bounds
 * and a marker setting keep what it stored.
 */
#include "mainwin/gallery/FrequencyDialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include "core/scales/AxisMapping.h"
#include "core/scales/BankAccess.h"
#include "core/scales/BinDisplayValue.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "core/spectra/SelectionSpectra.h"
#include "graphs/FreqEdit.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqValuesTable.h"
#include "graphs/FreqViewVal.h"
#include "graphs/FreqYScale.h"
#include "graphs/LogRange.h"
#include "graphs/MiniInputForm.h"
#include "graphs/OverlayFreq.h"
#include "graphs/OverlaySlots.h"
#include "graphs/QualContr.h"
#include "graphs/ViewOptions.h"
#include "mainwin/gallery/GalleryPictures.h"

namespace velquor::gallery {

namespace {

// The spectrum of impulse-response selection A, the first 1024 samples of the response.
constexpr int Kind = SelectionASpectrumKind;
constexpr int SelectionLength = 1024;

// The view a user picks in "View Options": logarithmic axis, magnitude as
// power in dB, drawn, over the plotted frequency range.
Spectrum_ViewState PowerDbView() {
    Spectrum_ViewOpt choice;
    FillViewOptItems(Kind, choice, "");
    // These are the same five choices that OpenWindow(1, 0) in FrequencyWindow.cpp stores as
    // "Hand0" to "Hand4", so the dialogs and that window show the spectrum alike.
    choice.Selected = {1, 0, 0, 2, 0};
    Spectrum_ViewState view;
    ViewOptToViewState(Kind, choice, view);
    view.MinFreq = UserMinPlottedFreq;
    view.MaxFreq = UserMaxPlottedFreq;
    return view;
}

// The dB range a frequency window would draw the measured spectrum in.
YLimits MeasuredLimits(const Spectrum_ViewState& view) {
    const int n = FFTLength();
    YLimitInput in;
    in.YMode = view.YMode;
    in.RoundDb = true;
    // Maximum and minimum start at the opposite extremes, so the first finite value replaces both.
    in.Max = -std::numeric_limits<Extended>::max();
    in.Min = std::numeric_limits<Extended>::max();
    for (int k = FreqToBin(view.MinFreq); k <= FreqToBin(view.MaxFreq); ++k) {
        const Extended v = BinDisplayValue(Kind, BankBin(BankOfMeasurementKind(Kind), k), view, n, k * BinWidth());
        // An infinity, such as the logarithm of zero, would otherwise become a limit itself and
        // ruin the scale.
        if (!std::isfinite(static_cast<double>(v))) continue;
        in.Max = std::max(in.Max, v);
        in.Min = std::min(in.Min, v);
    }
    return ComputeYLimits(in);
}

// The scroll position of the values window whose rows start near 1 kHz.
int ScrollPositionNear1kHz() { return static_cast<int>(1000 / (8 * BinWidth())); }

}  // namespace

bool PrepareFrequencyData(const QString& dataFolder) {
    Settings().WriteString("CalibComp", "DefDataDir", dataFolder.toStdString());
    // The end is inclusive: 1024 samples run from 0 to 1023.
    IrSelectionA.Start = 0;
    IrSelectionA.End = SelectionLength - 1;
    IrSelectionA.Channel = 0;
    IrSelectionA.Exists = true;
    ComputeSelectionSpectra(nullptr);
    const int bank = BankOfMeasurementKind(Kind);
    // One nonzero part is enough to accept the spectrum. The search starts at 1, so a value in bin
    // 0 alone still counts as empty.
    for (int k = 1; k <= FFTLength() / 2; ++k) {
        const ComplexValue bin = BankBin(bank, k);
        if (bin.Re != 0 || bin.Im != 0) return true;
    }
    return false;
}

QString MeasuredValuesText() {
    const Spectrum_ViewState view = PowerDbView();
    const YLimits limits = MeasuredLimits(view);
    Extended bottom = limits.Bottom, top = limits.Top;
    // A scroll step stands for eight bins: with bins 10 Hz wide, 1000 / 80 = 12.5 is cut to
    // position 12.
    const FreqValuesTable table = ComputeFreqValues(Kind, view, bottom, top, ScrollPositionNear1kHz());
    QString text = QString::fromStdString(table.Caption) + "\nHz\tValue\n";
    for (const FreqValuesRow& row : table.Rows)
        text += QString::fromStdString(row.Frequency) + "\t" + QString::fromStdString(row.Value) + "\n";
    return text;
}

bool SaveFrequencyDialogs(const QString& folder) {
    const Spectrum_ViewState view = PowerDbView();
    // Each Save stands to the left of "&& ok", so a failed picture lowers the result but the later
    // ones are still made.
    bool ok = true;

    TViewOptions options;
    options.Tag = Kind;
    options.ViewState = view;
    ok = Save(&options, folder, "ViewOptions") && ok;
    options.reject();

    TFreqViewVal values;
    values.Tag = Kind;
    values.ViewState = view;
    const YLimits limits = MeasuredLimits(view);
    values.ScaleBottom = limits.Bottom;
    values.ScaleTop = limits.Top;
    values.show();
    // Set after show(), because a QScrollBar clamps a new value to the range it has at that
    // moment.
    values.ScrollBar1()->setValue(ScrollPositionNear1kHz());
    ok = Save(&values, folder, "FreqViewVal") && ok;
    values.hide();

    // Slot 1 holds the measured spectrum, as "Set" stores it from the active window.
    TOverlayFreq overlay;
    overlay.Tag = Kind;
    overlay.show();
    overlay.SetClick(1);
    overlay.SlotRow(1).Offset->setValue(-6);
    ok = Save(&overlay, folder, "OverlayFreq") && ok;
    overlay.reject();

    TLogRange range;
    ok = Save(&range, folder, "LogRange") && ok;
    range.hide();

    TFreqEdit edit;
    edit.FromSpin()->setValue(800);
    edit.ToSpin()->setValue(1250);
    edit.AddItem()->setChecked(true);
    edit.AddSpin()->setValue(-6);
    ok = Save(&edit, folder, "FreqEdit") && ok;
    edit.reject();

    // The upper bound is the file of overlay slot 1, so this has to follow the overlay dialog
    // above, whose SetClick(1) stores that slot. The bounds are set before the dialog is built.
    QualityControl.UpperFile = OverlayFilePath(1);
    QualityControl.FromHz = 100;
    QualityControl.ToHz = 10000;
    TQualContr quality;
    ok = Save(&quality, folder, "QualContr") && ok;
    quality.hide();

    Settings().WriteBool("FreqOverlay", "ShowExtraMarkers1", true);
    TMiniInputForm input;
    ok = Save(&input, folder, "MiniInputForm") && ok;
    input.hide();
    return ok;
}

}  // namespace velquor::gallery
