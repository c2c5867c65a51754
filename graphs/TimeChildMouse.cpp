// TTimeChild: the mouse in the plot: making and moving the armed selection,
// or the cursor line with its readout.

#include <QApplication>

#include "core/host/PluginHost.h"
#include "core/scales/GraphGeometry.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/spectra/SelectionSpectra.h"
#include "graphs/TimeChild.h"
#include "graphs/TimeGraphPalette.h"
#include "graphs/TimePaintBox.h"
#include "graphs/TimeSelectionEdit.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Looks at the selections of both kinds, as they are shared: one armed in an impulse response
// window also suppresses the cursor line in a scope window.
bool AnyArmed() { return ScopeSelection.DragMode > 0 || IrSelectionA.DragMode > 0 || IrSelectionB.DragMode > 0; }

std::string Fixed6(Extended v) { return FloatToStrF(v, FloatFormat::Fixed, 7, 6); }

}  // namespace

// Qt keeps override cursors on a stack. The window pushes once and afterwards only changes the
// shape on top, so arming twice in a row still needs a single restore.
void TTimeChild::setScreenCursor(Qt::CursorShape shape) {
    if (cursorSet_) QApplication::changeOverrideCursor(shape);
    else QApplication::setOverrideCursor(shape);
    cursorSet_ = true;
}

void TTimeChild::restoreScreenCursor() {
    if (!cursorSet_) return;
    QApplication::restoreOverrideCursor();
    cursorSet_ = false;
}

void TTimeChild::cursorReadout(int x, int s) {
    const TimeFormat f = CurrentTimeFormat();
    const int length = f.DataLength();
    // Only the index is clamped, to 0 for empty data; the time and X texts below show s itself.
    const std::size_t k = static_cast<std::size_t>(std::clamp(s, 0, std::max(0, length - 1)));
    std::string y;
    // Stereo scope data is interleaved, so sample 100 is read from elements 200 (left) and 201
    // (right). The impulse responses have one array per channel and use the same index in both.
    if (f.Channels == 2)
        y = kind_ == 0 ? Fixed6(ScopeData[2 * k]) + "(L) " + Fixed6(ScopeData[2 * k + 1]) + "(R)"
                       : Fixed6(ImpulseResponse1[k]) + "(L) " + Fixed6(ImpulseResponse2[k]) + "(R)";
    else y = Fixed6(kind_ == 0 ? ScopeData[k] : ImpulseResponse1[k]);
    // Drawn straight onto the finished picture, so the line and its texts last until the next
    // Refresh replaces the image.
    Canvas canvas(image_);
    canvas.Pen = {0x00FFFF, 1, PenStyle::Solid, PenMode::MaskPenNot};
    canvas.MoveTo(x, GraphMarginTop);
    canvas.LineTo(x, GraphMarginTop + model_.H);
    canvas.Pen.Mode = PenMode::Copy;
    canvas.Brush = {TimeGraphPalette.Background, BrushStyle::Solid};
    canvas.Font.Name = "Small Fonts";
    canvas.Font.Size = model_.SmallFontSize;
    canvas.Font.Color = TimeGraphPalette.Title;
    const int base = model_.Height - GraphMarginBottom;
    // Sample to milliseconds: sample 4410 at 44100 Hz reads 100.000 ms.
    canvas.TextOut(x + 2, base - 27,
                   "t=" + FloatToStrF(static_cast<Extended>(s) / f.SampleRate * 1000, FloatFormat::Fixed, 7, 3) + " ms");
    canvas.TextOut(x + 2, base - 19, "X=" + IntToStr(s));
    canvas.TextOut(x + 2, base - 11, "Y=" + y);
    PaintBox1->update();
}

void TTimeChild::PaintBox1MouseDown(int x) {
    const int s = PixelToSample(x);
    const TimeDataRange data{0, CurrentTimeFormat().DataLength()};
    // A press outside the data leaves cursorActive_ false, and the moves that follow it are
    // ignored.
    if (!SampleInData(s, data)) return;
    cursorActive_ = true;
    const int ml = model_.View.MarginLeft;
    if (!AnyArmed() && ml < x && x < ml + model_.W) cursorReadout(x, s);
    SelectionMouseDown(s, data);
}

void TTimeChild::PaintBox1MouseMove(int x) {
    if (!cursorActive_) return;
    const int s = PixelToSample(x);
    const TimeDataRange data{0, CurrentTimeFormat().DataLength()};
    // The redraw removes the previous cursor line; without it each move would add another one.
    if (!AnyArmed()) Refresh();
    if (SelectionMouseMove(s, data, FFTLength())) {
        // The spectra follow the changed selection before the redraw, so both belong to the same
        // limits.
        ComputeSelectionSpectra(this);
        Refresh();
    }
    const int ml = model_.View.MarginLeft;
    if (!AnyArmed() && SampleInData(s, data) && ml < x && x < ml + model_.W) cursorReadout(x, s);
}

void TTimeChild::PaintBox1MouseUp() {
    cursorActive_ = false;
    // Given back before the selection is finished, because that step may open the question below,
    // which would otherwise appear with the drag cursor.
    restoreScreenCursor();
    const TimeDataRange data{0, CurrentTimeFormat().DataLength()};
    // The question is passed in as a callback, which returns true only for Yes.
    SelectionMouseUp(data, [](int points) {
        return ShowMessageOverPlugins("The selection is very short (" + IntToStr(points) + " points).\r"
                                      "To perform a good analysis the selection length must be increased!\r"
                                      "See Quick Help for instructions\r\r"
                                      "Do you want to enlarge the selection to 100 points?",
                                      MsgType::Confirmation, MsgButtons::YesNo) == MsgResult::Yes;
    });
    Refresh();
}

}  // namespace velquor
