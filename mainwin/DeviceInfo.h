#pragma once
// The status-bar line of the control bar's device button.

#include <string>

namespace velquor {

// "OUTPUT: <output device>    INPUT: <input device>" for the selected devices;
// a device number the layer does not know shows as "(none)".
std::string DeviceInfoText();

}  // namespace velquor
