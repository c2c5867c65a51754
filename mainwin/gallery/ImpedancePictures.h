#pragma once
// The impedance plug-in's window after two measurements of the simulated
// card's "Impedance" jig, the driver in free air and with an added mass,
// stored as curves 1 and 2: its four plot modes and both Thiele/Small pages.
// The plug-in is opened through the host and fed by refreshes.

#include <functional>

#include <QString>

namespace velquor::gallery {

// measure runs one measurement with the current settings; false when it did
// not end. The measurement format is given back afterwards.
bool SaveImpedancePictures(const QString& folder, const std::function<bool()>& measure);

}  // namespace velquor::gallery
