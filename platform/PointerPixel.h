#pragma once
// The pixel of a picture that a mouse position lies in. Qt gives positions in
// logical pixels, with fractions on a screen scaled by 1.25, 1.5 or 2 (x + 0.5
// is the right half of pixel x at 2x); rounding would name the next pixel, so
// the read-out and the selection would not be those under the pointer.

#include <cmath>

#include <QMouseEvent>

namespace velquor {

inline int PixelXUnder(const QMouseEvent& event) { return static_cast<int>(std::floor(event.position().x())); }

}  // namespace velquor
