#pragma once
// The help and information windows, the quick menu, the folder browser and
// Telvoke's window.

#include <QString>

namespace velquor::gallery {

// True when every picture was written.
bool SaveHelpWindows(const QString& folder);

}  // namespace velquor::gallery
