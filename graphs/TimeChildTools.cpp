// TTimeChild: what its tool buttons do.

#include <algorithm>

#include <QApplication>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "core/host/GraphHost.h"
#include "core/host/PluginHost.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "graphs/GraphColorsForm.h"
#include "graphs/GraphForms.h"
#include "graphs/GraphModal.h"
#include "graphs/GraphSubWindow.h"
#include "core/engine/MeasurementState.h"
#include "graphs/TimeChild.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimeSelectionEdit.h"
#include "graphs/TimeViewVal.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

TimeDataRange CurrentDataRange() { return {0, CurrentTimeFormat().DataLength()}; }

void Popup(const std::string& text, int ms) {
    if (GraphHost* host = CurrentGraphHost()) host->ShowPopup(text, ms);
}

bool Confirmed(const std::string& text) {
    // Anything but Yes counts as a refusal.
    return ShowMessageOverPlugins(text, MsgType::Confirmation, MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace

// Handles four groups of buttons in turn: make or move, which only arm a selection for the mouse;
// cancel; B from A; and select all. Each group but the last returns, so the final lines may assume
// a select-all button.
void TTimeChild::SelectionButtonClick(QToolButton* b) {
    const TimeDataRange data = CurrentDataRange();
    TimeSelection* sel = nullptr;
    if (b == SpeedButton8 || b == SpeedButton5) sel = &ScopeSelection;
    else if (b == SpeedButton9 || b == SpeedButton6) sel = &IrSelectionA;
    else if (b == SpeedButton10 || b == SpeedButton7) sel = &IrSelectionB;
    if (sel) {
        const bool make = b == SpeedButton8 || b == SpeedButton9 || b == SpeedButton10;
        // The shape tells what the next drag will do: a cross for a new selection, a split cursor
        // for changing an existing one, and a horizontal arrow for moving. It stays until the
        // mouse is released in the plot or the window is destroyed.
        setScreenCursor(make ? (sel->Exists ? Qt::SplitVCursor : Qt::CrossCursor) : Qt::SizeHorCursor);
        ArmSelection(*sel, make ? 1 : 2);
        return;
    }
    if (b == SpeedButton2 || b == SpeedButton3 || b == SpeedButton4) {
        TimeSelection& s = b == SpeedButton2 ? ScopeSelection : b == SpeedButton3 ? IrSelectionA : IrSelectionB;
        // Cancelling A or B without a selection does nothing, while the scope's cancel goes on to
        // refresh in either case.
        if (&s != &ScopeSelection && !s.Exists) return;
        s.Exists = false;
        Refresh();
        // The spectrum windows are told after Exists is cleared, so they redraw with the selection
        // already gone.
        if (GraphHost* host = CurrentGraphHost()) host->RefreshSpectrumWindows(this);
        return;
    }
    if (b == SpeedButton11) {
        if (SelectionBFromA(data)) Refresh();
        return;
    }
    // Select All (FFTLength samples) and Select All Data (FFTLength + 2).
    if (b == SpeedButton13) SelectAll(ScopeSelection, data, FFTLength(), 0);
    else SelectAll(b == SpeedButton15 ? IrSelectionA : IrSelectionB, data, FFTLength(), 2);
    Refresh();
    Popup("Press F5 to refresh Windows", 500);
}

void TTimeChild::SpeedButton17Click() {
    const TimeFormat f = CurrentTimeFormat();
    // A peak index past the data is stale: the view stays as it is, zoom included.
    if (IrPeakIndex1 > f.DataLength() + 4) return;
    XZoom = 50;
    const int ml = model_.View.MarginLeft, w = model_.W;
    // Gives the samples visible at a trial slider position without moving the slider. It uses the
    // same zoom of 50 as set above, so the position found fits the view drawn afterwards.
    const auto view = [&](int position) {
        const TimeView v = SliderView(50, position, f, ml, w);
        return SampleSpan{v.PixelToSample(ml), v.PixelToSample(ml + w)};
    };
    const int position = LocatePeakPosition(IrPeakIndex1, DIBSlider1->value(), DIBSlider1->maximum(),
                                            f.DataLength(), view);
    {
        // Blocked so that moving the slider does not refresh once more before the call below.
        const QSignalBlocker block(DIBSlider1);
        DIBSlider1->setValue(position);
    }
    Refresh();
}

void TTimeChild::SpeedButton18Click() {
    // Steps through 0, 1, 2 and back to 0.
    InfoMode = (InfoMode + 1) % 3;
    Refresh();
}

void TTimeChild::SpeedButton19Click() {
    // Releasing the button only needs a redraw; the checks below apply to switching the overlay
    // on.
    if (!SpeedButton19->isChecked()) {
        Refresh();
        return;
    }
    SpeedButton24->setChecked(false);
    if (!FreeFieldIr.Loaded) {
        ShowMessageOverPlugins("Free Field Impulse Response file not found", MsgType::Error);
        SpeedButton19->setChecked(false);
        return;
    }
    // A response stored at 48000 Hz is refused while the input rate is 44100 Hz, and the button
    // comes up again.
    if (FreeFieldIr.SampleRate != PcmInSamplingFrequency) {
        ShowMessageOverPlugins("Free Field Impulse Response Sample Rate = " + IntToStr(FreeFieldIr.SampleRate) +
                                   " (Hz)\rCurrent Setings Sample Rate = " + IntToStr(PcmInSamplingFrequency) +
                                   " (Hz)\r\rTo overlay two Impulse Responses the Sample Rate values must be equal",
                               MsgType::Error);
        SpeedButton19->setChecked(false);
        return;
    }
    Refresh();
}

// Qt has already toggled the button when this runs, so in mono it is pressed again before the
// redraw.
void TTimeChild::SpeedButton21Click() {
    // Channel 1 cannot be hidden in mono.
    if (CurrentTimeFormat().Channels == 1) SpeedButton21->setChecked(true);
    Refresh();
}

// Works as a toggle: a visible values window is closed, whichever kind it shows, and the next
// click opens it for this window's kind.
void TTimeChild::SpeedButton14Click() {
    TTimeViewVal& values = TimeViewVal();
    if (values.isVisible()) {
        values.close();
        return;
    }
    if (kind_ == 0) values.ScaleMax = LargerMagnitude(ScopePeakLeft, ScopePeakRight);
    else {
        values.ScaleMax = LargerMagnitude(IrPeak1, IrPeak2);
        // With normalizing on, the set value replaces the measured peaks: 100 gives a maximum of
        // 1.
        if (NormalizeCIR) values.ScaleMax = NCIRValue / 100.0L;
        // Cleared data has peaks of 0, and the scale must not be zero.
        if (values.ScaleMax == 0) values.ScaleMax = 1;
    }
    // feedValuesWindow compares this tag with the window's kind, so without it later refreshes
    // would not reach the values window.
    values.Tag = kind_;
    values.show();
}

void TTimeChild::SpeedButton26Click() { ShowGraphDialogModal(TimeColorsForm()); }

void TTimeChild::SpeedButton20Click() {
    if (!Confirmed("Clear Data?")) return;
    const TimeFormat f = CurrentTimeFormat();
    // Clears two elements past the data as well, but stays inside the buffer: 1024 samples give
    // last = 1025, so elements 0..1025 become zero.
    const int last = std::min(f.DataLength() + 1, ImpulseResponseElements - 1);
    std::fill(ImpulseResponse1.begin(), ImpulseResponse1.begin() + last + 1, 0);
    std::fill(ImpulseResponse2.begin(), ImpulseResponse2.begin() + last + 1, 0);
    // The stored peaks describe the data just cleared, so they are reset before the redraw.
    IrPeak1 = IrPeak2 = 0;
    Refresh();
}

void TTimeChild::SpeedButton23Click() {
    if (!IrSelectionA.Exists) return;
    if (!Confirmed("Clear Data between Selection A cursors ?")) return;
    // Only the samples of the data between the cursors: a selection wholly past the data clears
    // nothing (clamped to the data, both cursors would name the last sample, outside them).
    const int length = CurrentTimeFormat().DataLength();
    // With 1024 samples, cursors at -5 and 2000 clear 0..1023; cursors at 1100 and 1200 give first
    // 1100 and last 1023, and the loop does not run.
    const int first = std::max(IrSelectionA.Start, 0);
    const int last = std::min(IrSelectionA.End, length - 1);
    for (int i = first; i <= last; ++i)
        ImpulseResponse1[static_cast<std::size_t>(i)] = ImpulseResponse2[static_cast<std::size_t>(i)] = 0;
    Refresh();
}

void TTimeChild::SetUserTimeRangeClick() {
    if (SetUserTimeRange->isChecked()) {
        const TimeFormat f = CurrentTimeFormat();
        // The dialog starts from what the sliders show now: a first sample of 441 at 44100 Hz is
        // offered as 10 ms.
        const TimeView v = SliderView(XZoom, DIBSlider1->value(), f, model_.View.MarginLeft, model_.W);
        TTimeInputForm& input = TimeInputForm();
        input.FromMs = static_cast<Extended>(v.ViewFirst()) / f.SampleRate * 1000;
        input.ToMs = static_cast<Extended>(v.ViewLast()) / f.SampleRate * 1000;
        ShowGraphDialogModal(input);
        // Limited after the dialog, since the values typed there may lie outside the data, and
        // before the refresh that uses them.
        LimitViewInterval(input.FromMs, input.ToMs, f);
    }
    Refresh();
}

void TTimeChild::PrintSaveBMPClick(QToolButton* sender) {
    if (MeasurementBusy()) return;
    const bool intervalWasDown = SetUserTimeRange->isChecked();
    if (!intervalWasDown) {
        // The slider view frozen as an interval: the image shows the same span at any size.
        const TimeFormat f = CurrentTimeFormat();
        const TimeView v = SliderView(XZoom, DIBSlider1->value(), f, model_.View.MarginLeft, model_.W);
        TimeInputForm().FromMs = static_cast<Extended>(v.ViewFirst()) / f.SampleRate * 1000;
        TimeInputForm().ToMs = static_cast<Extended>(v.ViewLast()) / f.SampleRate * 1000;
        // Set from code, this does not open the interval dialog; it only makes controls() use the
        // limits just stored.
        SetUserTimeRange->setChecked(true);
        Refresh();
    }
    // RenderImage is called back with the export's own size, so the graph is drawn anew for it and
    // not stretched from the screen picture.
    ExportGraphImage(sender == SpeedButton16, [this](QSize size) { return RenderImage(size); });
    // An interval the user had set stays on; a frozen one is released, and the view follows the
    // sliders again.
    SetUserTimeRange->setChecked(intervalWasDown);
    Refresh();
}

}  // namespace velquor
