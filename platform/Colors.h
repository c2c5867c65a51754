#pragma once
// Colours are stored as 0x00BBGGRR (the users' settings hold that form, the
// named ones are in ColourTable.h) and turned into QColor only when drawn.

#include <cstdint>

#include <QColor>

#include "platform/ColourTable.h"
#include "platform/math/Extended.h"

namespace velquor {

inline QColor BgrColor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// One channel of the colour ramp: 0 for a colour of exactly 0, else
// round(255 x (color x factor)) (gamma 1).
int AdjustColorChannel(Extended color, Extended factor);

// The colour ramp of the values windows: a fraction x in 0..1 is a visible
// wavelength from 400 nm (violet) to 700 nm (red); exactly 0 gives the
// near-black (1, 1, 1); above 1 the red fades and is black from x = 1.27.
void WavelengthToRGB(Extended x, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
// The same ramp for the time values: 0 is the colour of 400 nm like any other fraction.
void TimeWavelengthToRGB(Extended x, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

}  // namespace velquor
