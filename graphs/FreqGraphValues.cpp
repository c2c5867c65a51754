#include "graphs/FreqGraphPalette.h"
#include "graphs/FreqGraphValues.h"
#include "platform/Canvas.h"

namespace velquor {

FreqGraphColours FreqGraphPalette = DefaultGraphColorsFreq;

// Yellow, lime, fuchsia, blue.
const std::array<FreqOverlaySlot, FreqOverlaySlots> DefaultOverlays{
    {{false, "", 0, 0x00FFFF}, {false, "", 0, 0x00FF00}, {false, "", 0, 0xFF00FF}, {false, "", 0, 0xFF0000}}};

std::array<FreqOverlaySlot, FreqOverlaySlots> FreqOverlays = DefaultOverlays;
QualityControlSettings QualityControl;
int GraphSmallFontSize = 6;

int SmallFontSizeFor(const Canvas& canvas) { return canvas.TextHeight("Wg") + 2 > 15 ? 5 : 6; }

void ResetFreqGraphValues() {
    FreqGraphPalette = DefaultGraphColorsFreq;
    FreqOverlays = DefaultOverlays;
    QualityControl = {};
    UserLogTop = 100;
    UserLogBottom = -100;
    UserLogdBDiv = 10;
    UserMinPlottedFreq = 50;
    UserMaxPlottedFreq = 20000;
    ShowExtraMarkers1 = ShowExtraMarkers2 = ShowExtraMarkers3 = ShowExtraMarkers4 = false;
    GraphSmallFontSize = 6;
}

}  // namespace velquor
