#pragma once
// Program-wide values of the frequency windows and their dialogs, read with
// their defaults at start-up ("FreqOverlay" section) and shared by every
// frequency window. GUI thread only.

#include <array>
#include <cstdint>
#include <string>

namespace velquor {

constexpr int FreqOverlaySlots = 4;

// One stored spectrum drawn over the frequency windows ("FreqOverColorN",
// "FreqOverEnabledN", "FreqOverFileN", "FreqOverOffsetN").
struct FreqOverlaySlot {
    bool Enabled = false;
    std::string File;
    int Offset = 0;  // dB
    std::uint32_t Color = 0x00FFFF;
};
extern std::array<FreqOverlaySlot, FreqOverlaySlots> FreqOverlays;
extern const std::array<FreqOverlaySlot, FreqOverlaySlots> DefaultOverlays;

// The quality-control mask: "QC_UpperFile", "QC_LowerFile",
// "QC_FreqFreqFrom", "QC_FreqFreqTo".
struct QualityControlSettings {
    std::string UpperFile;
    std::string LowerFile;
    int FromHz = 50;
    int ToHz = 20000;
};
extern QualityControlSettings QualityControl;

// The user's fixed dB range (dB) and plotted frequency range (Hz).
extern int UserLogTop, UserLogBottom, UserLogdBDiv;
extern int UserMinPlottedFreq, UserMaxPlottedFreq;
// Extra grid lines on logarithmic axes: 11..19, 60..90, 120..180, 600..900 Hz.
extern bool ShowExtraMarkers1, ShowExtraMarkers2, ShowExtraMarkers3, ShowExtraMarkers4;

// Size of readouts, overlay labels and band labels: 5 with large fonts, else 6.
extern int GraphSmallFontSize;

// The small size for a canvas: 5 when "Wg" in its current font is more than
// 13 pixels high (large system fonts), else 6.
class Canvas;
int SmallFontSizeFor(const Canvas& canvas);

// Back to the start-up defaults (tests).
void ResetFreqGraphValues();

}  // namespace velquor
