#pragma once
// Navigation of a frequency window without widgets: the plotted range's
// defaults and limits, the three knob sliders, panning, "Zoom Out Full",
// the user range and the positions that "Y Autoscale Now!" sets.
// Rates are the input rate in Hz; "div" is integer division.

#include <optional>

#include "core/scales/SpectrumViewState.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

constexpr int DefaultMinFreq = 50;
constexpr int KnobHeight = 24;

// The plotted maximum of a new window: 5000, 10000, 20000, 24000 Hz at
// 11025, 22050, 44100, 48000 Hz, half the rate at any other rate.
int DefaultMaxFreq(int sampleRate);
// One step of the track bar and the frequency zoom slider: max(1, Fs div 2000) Hz.
int FrequencyStep(int sampleRate);

// A slider drawn by the window: a 24-pixel knob travelling over a panel.
struct KnobSlider {
    int Min = 1;
    int Max = 1000;
    int Position = 1000;
    int Travel = 0;  // panel height
    int Top = 0;
    int Left = 0;
    int DragMode = 0;  // 0 idle, 1 dragging the knob, 2 and 3 paging
    int Step = 1;
};

KnobSlider FreqZoomSliderDefaults();
KnobSlider YZoomSliderDefaults();
KnobSlider YOffsetSliderDefaults();

// Y zoom factor of a position: p / 1000 below 1000, else 1000 / (2000 - p).
Extended YZoomFactor(int position);
// Y offset factor of a position: (p - 1000) / 1000.
Extended YOffsetFactor(int position);
// A Y-offset position strictly between 950 and 1050 snaps to 1000.
int SnapYOffset(int position);

// Knob top (panel-local) of the slider's position.
int KnobTopOf(const KnobSlider& slider);
// Dragging: the position under window y (clamped to the panel).
int PositionAtKnobY(const KnobSlider& slider, int y);
// Paging toward panel-local y: the new position (a click far above the knob
// moves one page of (Max - Min) div 100 per 20 pixels, near it one step).
int PagedPosition(const KnobSlider& slider, int y);

// The plotted range as the navigation controls leave it.
struct FreqRange {
    int MinFreq = DefaultMinFreq;
    int MaxFreq = 0;
};

// The frequency zoom slider at position p (track bar at trackPosition):
// the position actually taken and the maximum it gives.
struct ZoomStep {
    int Position = 0;
    int MaxFreq = 0;
};
ZoomStep FreqZoomStep(int sampleRate, int position, int trackPosition, int minFreq);

// Panning with the track bar at trackPosition: the span stays, a pan past
// Fs div 2 is refused; the controls' positions are returned as they end.
struct PanResult {
    FreqRange Range;
    int TrackPosition = 0;
    int ZoomPosition = 0;
};
PanResult PanTo(int sampleRate, int trackPosition, FreqRange range);

// "Zoom Out Full": 50 Hz up to 1000 steps + 50 Hz, limited to Fs div 2;
// zoom slider 1000, track bar 1.
PanResult ZoomOutFull(int sampleRate);

// The largest plotted maximum: half the rate.
int LimitToNyquist(int maxFreq, int sampleRate);

// A plotted range made drawable: at most Fs div 2, Min below Max and at
// least eight bins wide; a range that cannot be widened below Fs div 2 (or
// lies above it, kept from another rate) becomes the top eight bins.
FreqRange FitPlottedRange(int minFreq, int maxFreq, int sampleRate, int fftLength);

// The same for a user range, where it is set: at least 10 Hz.
FreqRange RepairUserRange(int minFreq, int maxFreq, int sampleRate, int fftLength);

// A plotted range narrower than eight bins is widened to Min + 8 bins.
int WidenToMinimumSpan(int minFreq, int maxFreq, int sampleRate, int fftLength);

// "Y Autoscale Now!": the Y zoom position for the given Y mode from the
// whole-spectrum maximum and the plotted range's extremes (offset 1000);
// nothing where the mode has no rule or the ratio is undefined.
std::optional<int> AutoscaleZoomPosition(int yMode, Extended wholeMax, Extended rangeMax, Extended rangeMin);

}  // namespace velquor
