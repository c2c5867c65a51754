/*
 * Edits the shared selections through a cycle of arming, press, move and release. ArmSelection
 * sets one DragMode; press and move then change the bounds of the selection that has it, choosing
 * the end by which side of the midpoint the mouse is on, and release disarms all three. The button
 * actions set the bounds directly and clamp them to the data. LocatePeakPosition stands apart: it
 * touches no selection and works only through the view callback.
 */
#include "graphs/TimeSelectionEdit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

TimeSelection* const AllSelections[3] = {&ScopeSelection, &IrSelectionA, &IrSelectionB};

void Clamp(int& bound, const TimeDataRange& data) {
    if (data.First >= bound) bound = data.First;
    if (bound >= data.Length) bound = data.Length - 1;
}

void ClampOne(TimeSelection& s, const TimeDataRange& data) {
    if (!s.Exists) return;
    Clamp(s.Start, data);
    Clamp(s.End, data);
}

// A move keeps the length: the end on the mouse's side jumps to s, the other follows.
void MoveSelection(TimeSelection& sel, int s, const TimeDataRange& data) {
    // The end that jumped is clamped before the other is derived from it, so the length survives
    // at the data's edge. Moving 100..300 to s = 1200 in 1000 samples gives End = 999 and Start =
    // 799.
    const int mid = (sel.Start + sel.End) / 2;
    const int length = sel.End - sel.Start;
    if (s < mid) {
        sel.Start = s;
        ClampOne(sel, data);
        sel.End = sel.Start + length;
    } else {
        sel.End = s;
        ClampOne(sel, data);
        sel.Start = sel.End - length;
    }
    ClampOne(sel, data);
}

// The Scope selection's end stops at FFTLength - 1 apart; A and B only beyond FFTLength.
void ResizeSelection(TimeSelection& sel, int s, int fftLength, bool scope, const TimeDataRange& data) {
    const int mid = (sel.Start + sel.End) / 2;
    if (s < mid) {
        sel.Start = s;
        // Cuts the selection to exactly fftLength samples, both ends counted: with End = 5000 and
        // an FFT length of 1024, dragging Start to 3000 leaves it at 3977.
        if (sel.End - sel.Start > fftLength) sel.Start = sel.End - fftLength + 1;
    } else {
        sel.End = s;
        if (sel.End - sel.Start > (scope ? fftLength - 1 : fftLength)) sel.End = sel.Start + fftLength - 1;
    }
    ClampOne(sel, data);
}

}  // namespace

bool SampleInData(int s, const TimeDataRange& data) { return data.First <= s && s < data.Length; }

void ClampSelections(const TimeDataRange& data) {
    for (TimeSelection* s : AllSelections) ClampOne(*s, data);
}

void ArmSelection(TimeSelection& selection, int dragMode) {
    for (TimeSelection* s : AllSelections) s->DragMode = 0;
    selection.DragMode = dragMode;
}

bool SelectionMouseDown(int s, const TimeDataRange& data) {
    if (!SampleInData(s, data)) return false;
    for (TimeSelection* sel : AllSelections) {
        // Only mode 1 reacts to the press; a selection armed for moving waits for the first mouse
        // move. The result tells whether s lies in the data, not whether anything was edited.
        if (sel->DragMode != 1) continue;
        if (!sel->Exists) {
            sel->Exists = true;
            sel->Start = sel->End = s;
        }
        if (s < (sel->Start + sel->End) / 2) sel->Start = s;
        else sel->End = s;
    }
    return true;
}

bool SelectionMouseMove(int s, const TimeDataRange& data, int fftLength) {
    bool changed = false;
    for (TimeSelection* sel : AllSelections) {
        if (!sel->Exists || sel->DragMode == 0) continue;
        if (sel->DragMode == 1) ResizeSelection(*sel, s, fftLength, sel == &ScopeSelection, data);
        else MoveSelection(*sel, s, data);
        // Set for an armed selection even if clamping left its bounds as they were.
        changed = true;
    }
    return changed;
}

// The question comes in a first pass because the second clears the DragMode that marks the armed
// selection.
void SelectionMouseUp(const TimeDataRange& data, const std::function<bool(int points)>& askEnlarge) {
    for (TimeSelection* sel : AllSelections) {
        if (sel->DragMode <= 0 || !sel->Exists || sel->End - sel->Start >= 10) continue;
        // Start = 40 and End = 45 ask with 6 points; Yes moves End to 140, or to the last sample
        // if that comes first. An empty askEnlarge skips the question.
        if (askEnlarge && askEnlarge(sel->End - sel->Start + 1))
            sel->End = std::min(sel->Start + 100, std::max(sel->Start, data.Length - 1));
    }
    // Runs over all three, armed or not, and leaves Start below End in each.
    for (TimeSelection* sel : AllSelections) {
        sel->DragMode = 0;
        if (sel->End < sel->Start) std::swap(sel->Start, sel->End);
        if (sel->Start == sel->End) ++sel->End;
    }
}

void SelectAll(TimeSelection& selection, const TimeDataRange& data, int fftLength, int extra) {
    selection.Start = data.First;
    // One past the last sample; the clamp below brings it back. With 48000 samples and an FFT
    // length of 1024, End becomes 1023, or 1025 with extra 2.
    selection.End = data.Length;
    selection.Exists = true;
    if (fftLength < data.Length - data.First) selection.End = data.First + fftLength - 1 + extra;
    ClampSelections(data);
}

bool SelectionBFromA(const TimeDataRange& data) {
    if (!IrSelectionA.Exists) return false;
    IrSelectionB.Start = IrSelectionA.End + 1;
    // A's length is added to B's start: A = 100..199 gives B = 200..299. Near the data's end the
    // clamp shortens B.
    IrSelectionB.End = 2 * IrSelectionA.End - IrSelectionA.Start + 1;
    IrSelectionB.Exists = true;
    ClampSelections(data);
    return true;
}

int LocatePeakPosition(int peak, int position, int sliderMax, int dataLength,
                       const std::function<SampleSpan(int position)>& view) {
    // Also keeps a zero peak out of the division in coarse. A peak already in view leaves the
    // position unchanged too, as neither branch below applies.
    if (peak <= 0 || peak > dataLength + 4) return position;
    SampleSpan v = view(position);
    const int d = v.Last - v.First;
    // One slider move; false when the slider is at its end.
    const auto step = [&](int delta) {
        // A clamped move that changes nothing returns false, which ends the calling loop at the
        // slider's end.
        const int next = std::clamp(position + delta, 0, sliderMax);
        if (next == position) return false;
        position = next;
        v = view(position);
        return true;
    };
    const auto coarse = [&] {
        // Far peaks get larger steps: peak 4000 with d = 800 gives 3200 * 10 / 4000 = 8. A zero is
        // raised to 1, since step would take it for the slider's end.
        const int s = static_cast<int>(std::llabs(Round(static_cast<Extended>(peak - d) * 10 / peak)));
        return s == 0 ? 1 : s;
    };
    if (peak > v.Last) {
        while (v.Last - d / 2 < peak && v.First < dataLength)
            if (!step(position < 990 ? coarse() : 1)) break;
        while (v.Last - d / 2 < peak && v.First < dataLength)
            if (!step(1)) break;
        // A coarse step can carry the view past the peak; single steps then go back until it is
        // visible again.
        if (peak < v.First)
            while (peak < v.Last - d && v.First > 0)
                if (!step(-1)) break;
    } else if (peak < v.First) {
        while (peak < v.First + d / 2 && v.First > 0)
            if (!step(position > 10 ? -coarse() : -1)) break;
        while (v.Last - d / 2 > peak && v.First > 0)
            if (!step(-1)) break;
        if (peak > v.Last)
            while (peak > v.Last && v.First < dataLength)
                if (!step(1)) break;
    }
    return position;
}

}  // namespace velquor
