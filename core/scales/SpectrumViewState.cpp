#include "core/scales/SpectrumViewState.h"

#include <array>
#include <span>

#include "core/scales/MeasurementKinds.h"

namespace velquor {

namespace {

void SetList(Spectrum_ViewOpt& viewOpt, ViewOptList list, std::initializer_list<const char*> items) {
    int i = 0;
    for (const char* item : items) viewOpt.Items[list][i++] = item;
    viewOpt.Count[list] = i;
}

// The code of each list position, in list order.
constexpr std::array<int, 3> XAxisCodes{XAxisLinear, XAxisLogarithmic, XAxisOctaveBands};
constexpr std::array<int, 2> OctaveCodes{OctaveThird, OctaveWhole};
constexpr std::array<int, 2> DrawingModeCodes{DrawingModeDraw, DrawingModeBar};
constexpr std::array<int, 4> YAxisCodes{YAxisMagnitude, YAxisPhase, YAxisRealPart, YAxisImaginaryPart};
constexpr std::array<int, 3> YScaleCodes{YScaleModuleLin, YScalePowerLin, YScalePowerDb};
constexpr std::array<int, 3> PluginYModeCodes{YModeFromZero, YModeSymmetric, YModeDb};

template <typename Field>
void CodeOfIndex(std::span<const int> codes, int index, Field& field) {
    if (index >= 0 && index < static_cast<int>(codes.size())) field = static_cast<Field>(codes[index]);
}

void IndexOfCode(std::span<const int> codes, int code, int& index) {
    for (int i = 0; i < static_cast<int>(codes.size()); ++i)
        if (codes[i] == code) index = i;
}

// Y codes of a selection window from the Y Axis and Y Scale items.
void SelectionYView(int yAxisItem, int yScaleItem, Spectrum_ViewState& vs) {
    const bool knownScale = yScaleItem >= 0 && yScaleItem < static_cast<int>(YScaleCodes.size());
    switch (yAxisItem) {
        case 0:  // magnitude: the range follows the scale
            vs.YAxis = YAxisMagnitude;
            if (!knownScale) return;
            vs.YScale = static_cast<std::uint8_t>(YScaleCodes[yScaleItem]);
            if (yScaleItem == 2) {
                vs.YTop = 140;
                vs.YBottom = 0;
                vs.YMode = YModeDb;
            } else {
                vs.YTop = 1.0L;
                vs.YBottom = 0;
                vs.YMode = YModeFromZero;
            }
            return;
        case 1:  // phase in degrees
            vs.YAxis = YAxisPhase;
            vs.YTop = 180;
            vs.YBottom = 0;
            vs.YMode = YModeSymmetric;
            return;
        case 2:
        case 3:  // real or imaginary part; a dB scale keeps the range it had
            vs.YAxis = yAxisItem == 2 ? YAxisRealPart : YAxisImaginaryPart;
            vs.YMode = YModeSymmetric;
            if (knownScale && yScaleItem < 2) {
                vs.YScale = static_cast<std::uint8_t>(YScaleCodes[yScaleItem]);
                vs.YTop = 1.0L;
                vs.YBottom = 0;
            }
            return;
        default: return;
    }
}

}  // namespace

void FillViewOptItems(int kind, Spectrum_ViewOpt& viewOpt, const std::string& /*pluginFileName*/) {
    SetList(viewOpt, ListXAxis, {"Linear", "Logarithmic", "Octave (+)"});
    SetList(viewOpt, ListOctave, {"1/3 Octave", "1/1 Octave"});
    SetList(viewOpt, ListDrawingMode, {"Draw", "Bar"});
    if (IsSelectionSpectrumKind(kind)) {
        SetList(viewOpt, ListYAxis, {"Magnitude", "Phase", "Real Part", "Imaginary Part"});
        SetList(viewOpt, ListYScale, {"Module (Lin.)", "Power (Lin.)", "Power (dB)"});
    } else if (IsPluginKind(kind)) {
        const PlugInfo& row = PluginTable[kind];
        viewOpt.Items[ListYAxis][0] = row.ItemsYAxis;
        viewOpt.Count[ListYAxis] = 1;
        viewOpt.Items[ListYScale][0] = row.ItemsYScale;
        viewOpt.Count[ListYScale] = 1;
    }
}

void ViewOptToViewState(int kind, const Spectrum_ViewOpt& viewOpt, Spectrum_ViewState& viewState) {
    CodeOfIndex(XAxisCodes, viewOpt.Selected[ListXAxis], viewState.XAxis);
    CodeOfIndex(OctaveCodes, viewOpt.Selected[ListOctave], viewState.Octave);
    CodeOfIndex(DrawingModeCodes, viewOpt.Selected[ListDrawingMode], viewState.DrawingMode);
    if (IsSelectionSpectrumKind(kind)) {
        SelectionYView(viewOpt.Selected[ListYAxis], viewOpt.Selected[ListYScale], viewState);
    } else if (IsPluginKind(kind)) {
        const PlugInfo& row = PluginTable[kind];
        viewState.YAxis = YAxisPlugin;
        viewState.YScale = YScalePlugin;
        viewState.YTop = row.MaxYScale;
        viewState.YBottom = row.MinYScale;
        CodeOfIndex(PluginYModeCodes, row.OffsetYScale, viewState.YMode);
    }
}

void ViewStateToViewOpt(int kind, Spectrum_ViewOpt& viewOpt, const Spectrum_ViewState& viewState) {
    IndexOfCode(XAxisCodes, viewState.XAxis, viewOpt.Selected[ListXAxis]);
    IndexOfCode(OctaveCodes, viewState.Octave, viewOpt.Selected[ListOctave]);
    IndexOfCode(DrawingModeCodes, viewState.DrawingMode, viewOpt.Selected[ListDrawingMode]);
    if (IsSelectionSpectrumKind(kind)) {
        IndexOfCode(YAxisCodes, viewState.YAxis, viewOpt.Selected[ListYAxis]);
        IndexOfCode(YScaleCodes, viewState.YScale, viewOpt.Selected[ListYScale]);
    } else if (IsPluginKind(kind)) {
        if (viewState.YAxis == YAxisPlugin) viewOpt.Selected[ListYAxis] = 0;
        if (viewState.YScale == YScalePlugin) viewOpt.Selected[ListYScale] = 0;
    }
}

}  // namespace velquor
