#pragma once
// The room-acoustics plug-in's window after a measurement of the simulated
// card's "Room": opened through the plug-in host, fed by a refresh, and
// pictured as the Schroeder plot with its regression line, the parameter
// table, the parameter graph and the copy window with the exported text.

#include <functional>

#include <QString>

namespace velquor::gallery {

// measure runs one measurement with the current settings; false when it did not end.
bool SaveRoomAcousticsPictures(const QString& folder, const std::function<bool()>& measure);

}  // namespace velquor::gallery
