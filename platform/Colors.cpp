/*
 * Turns a fraction into a wavelength, mixes red, green and blue by linear ramps between fixed
 * wavelengths, and dims the result towards both ends of the visible range. WavelengthToRGB treats
 * only exact 0 itself and passes the rest on.
 */
#include "platform/Colors.h"

#include "platform/NumberFormat.h"
#include "platform/math/MathFunctions.h"

namespace velquor {

int AdjustColorChannel(Extended color, Extended factor) {
    if (color == 0) return 0;
    return static_cast<int>(Round(PowerOf(color * factor, 1.0L) * 255));
}

void WavelengthToRGB(Extended x, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    if (x == 0) {
        r = g = b = 1;
        return;
    }
    TimeWavelengthToRGB(x, r, g, b);
}

void TimeWavelengthToRGB(Extended x, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    // For x = 0.5 this is 550 nm: red is (550 - 510) / 70 = 0.571, green 1 and the factor 1, which
    // gives (146, 255, 0).
    const Extended l = 300 * x + 400;  // nm
    // Truncation toward zero; far outside the visible range only "other" matters.
    const long w = (l > -1e9L && l < 1e9L) ? static_cast<long>(l) : -1;
    // The band is chosen by the whole nanometre but the ramps use the fraction, so 439.6 still
    // falls in the first band.
    Extended red = 0, green = 0, blue = 0;
    if (w >= 380 && w <= 439) {
        red = (440 - l) / 60;
        blue = 1;
    } else if (w >= 440 && w <= 489) {
        green = (l - 440) / 50;
        blue = 1;
    } else if (w >= 490 && w <= 509) {
        green = 1;
        blue = (510 - l) / 20;
    } else if (w >= 510 && w <= 579) {
        red = (l - 510) / 70;
        green = 1;
    } else if (w >= 580 && w <= 644) {
        red = 1;
        green = (645 - l) / 65;
    } else if (w >= 645 && w <= 780) {
        red = 1;
    }
    Extended factor = 0;
    if (w >= 380 && w <= 419) factor = 0.3L + 0.7L * (l - 380) / 40;
    else if (w >= 420 && w <= 700) factor = 1;
    else if (w >= 701 && w <= 780) factor = 0.3L + 0.7L * (780 - l) / 80;
    r = static_cast<std::uint8_t>(AdjustColorChannel(red, factor));
    g = static_cast<std::uint8_t>(AdjustColorChannel(green, factor));
    b = static_cast<std::uint8_t>(AdjustColorChannel(blue, factor));
}

}  // namespace velquor
