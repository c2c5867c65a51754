#pragma once
// Editing the three time selections (ScopeSelection, IrSelectionA,
// IrSelectionB) with the mouse and the selection buttons. The selections are
// program-wide; a selection button arms one of them (DragMode 1 make or
// change, 2 move) and the mouse handlers then edit the armed one.

#include <functional>

#include "core/shared/SharedTypes.h"

namespace velquor {

// The valid samples First..Length - 1 of the data shown.
struct TimeDataRange {
    int First = 0;
    int Length = 0;
};

// Whether sample s is one of the data's samples (Length itself lies past the last one).
bool SampleInData(int s, const TimeDataRange& data);

// Limits Start and End of every existing selection to the data.
void ClampSelections(const TimeDataRange& data);

// Arms selection (1 make or change, 2 move) and disarms the other two.
void ArmSelection(TimeSelection& selection, int dragMode);

// Mouse down at sample s: false when s lies outside the data (before the
// first or past the last sample). A selection armed for making is created
// at s, or its nearer end jumps to s.
bool SelectionMouseDown(int s, const TimeDataRange& data);

// Mouse move at sample s while a button is held: changes the armed
// selection, limited to the FFT length and the data. True when a selection changed.
bool SelectionMouseMove(int s, const TimeDataRange& data, int fftLength);

// Mouse up: for each armed existing selection of 10 points or fewer,
// askEnlarge(points) is asked and Yes makes it 101 points long (within the
// data); then every selection is disarmed, reversed bounds are swapped and
// Start = End is widened by one.
void SelectionMouseUp(const TimeDataRange& data, const std::function<bool(int points)>& askEnlarge);

// "Select All" (extra 0: FFTLength samples) and "Select All Data" (extra 2:
// FFTLength + 2 samples), clamped to the data.
void SelectAll(TimeSelection& selection, const TimeDataRange& data, int fftLength, int extra);

// "Create Selection B from A": B as long as A, right after it; nothing without A.
bool SelectionBFromA(const TimeDataRange& data);

// The Locate Peak scroll: from position, steps the scroll slider (0..sliderMax)
// toward the peak sample until it lies near the middle of the view; view(position)
// gives the first and last sample shown at one sample per column. Stops when
// the slider can move no further. Returns the final position.
struct SampleSpan {
    int First = 0;
    int Last = 0;
};
int LocatePeakPosition(int peak, int position, int sliderMax, int dataLength,
                       const std::function<SampleSpan(int position)>& view);

}  // namespace velquor
