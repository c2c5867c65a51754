#pragma once
// Colours are stored as 0x00BBGGRR (the users' settings hold that form, the
// named ones are in ColourTable.h) and turned into QColor only when drawn.

#include <cstdint>

#include <QColor>

#include "platform/ColourTable.h"

namespace velquor {

inline QColor BgrColor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace velquor
