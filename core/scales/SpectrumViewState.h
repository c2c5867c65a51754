#pragma once
// The view of one frequency window and the View Options item lists that
// describe it.

#include <cstdint>
#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor {

// Codes of the view record; each field holds one of its own list.
enum ViewYAxis : std::uint8_t {
    YAxisMagnitude = 1, YAxisPhase = 2, YAxisRealPart = 4, YAxisImaginaryPart = 8, YAxisPlugin = 16,
    YAxisNotLoaded = 32
};
enum ViewXAxis : std::uint8_t { XAxisLinear = 1, XAxisLogarithmic = 2, XAxisOctaveBands = 4 };
enum ViewOctave : std::uint8_t { OctaveThird = 1, OctaveWhole = 2 };
enum ViewYScale : std::uint8_t { YScaleModuleLin = 1, YScalePowerLin = 2, YScalePowerDb = 4, YScalePlugin = 16 };
enum ViewYMode : std::uint8_t { YModeFromZero = 1, YModeSymmetric = 2, YModeDb = 4 };
enum ViewDrawingMode : int { DrawingModeDraw = 1, DrawingModeBar = 2 };

struct Spectrum_ViewState {
    int MinFreq = 0;  // Hz, the plotted range
    int MaxFreq = 0;
    Extended YTop = 0;
    Extended YBottom = 0;
    std::uint8_t YAxis = YAxisNotLoaded;
    std::uint8_t XAxis = XAxisLinear;
    std::uint8_t Octave = OctaveThird;
    std::uint8_t YScale = YScaleModuleLin;
    std::uint8_t YMode = YModeFromZero;
    int DrawingMode = DrawingModeDraw;
};

// Positions of the five lists in Spectrum_ViewOpt.
enum ViewOptList { ListXAxis = 0, ListOctave = 1, ListYAxis = 2, ListYScale = 3, ListDrawingMode = 4 };

// Fills the item lists of a kind; plug-in kinds take their Y items from their
// PluginTable row (pluginFileName is not used). Y lists of any other kind are
// left as they were.
void FillViewOptItems(int kind, Spectrum_ViewOpt& viewOpt, const std::string& pluginFileName);

// Selected items -> view codes (and the Y range and Y mode that go with
// them). MinFreq and MaxFreq are never changed. An index or plug-in offset
// outside its list leaves the fields it would set unchanged.
void ViewOptToViewState(int kind, const Spectrum_ViewOpt& viewOpt, Spectrum_ViewState& viewState);

// View codes -> selected items; a code outside its list leaves that
// selection unchanged.
void ViewStateToViewOpt(int kind, Spectrum_ViewOpt& viewOpt, const Spectrum_ViewState& viewState);

}  // namespace velquor
