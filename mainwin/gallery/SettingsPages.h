#pragma once
// The Settings window: one picture a page, and the Calibration page after a
// latency calibration on the simulated card.

#include <QString>

namespace velquor::gallery {

// Settings-General .. Settings-FileOptions and Settings-LatencyCalibrated;
// true when every picture was written and the calibration ended.
bool SaveSettingsPages(const QString& folder);

}  // namespace velquor::gallery
