#pragma once
// The font the windows were laid out for: their fixed sizes and positions
// assume an 8-point sans serif of Arial's metrics (11 pixels at 96 dpi). The
// desktop's default is larger and would cut captions.

namespace velquor {

// Makes it the application's default font; call once the QApplication exists.
void UseFormFont();

}  // namespace velquor
