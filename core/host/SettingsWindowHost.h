#pragma once
// What the settings window does for the measurement core: its calibration
// pages hear when a calibration cycle ends or is stopped.
//
// The window implements SettingsWindowHost and registers itself with
// SetSettingsWindowHost while it exists; without one the calls are skipped.
// Thread: GUI thread only, at the end of a pass or cycle.

namespace velquor {

class SettingsWindowHost {
public:
    virtual ~SettingsWindowHost() = default;
    virtual void AmpliCalibrationDone() = 0;
    virtual void LatencyCalibrationDone() = 0;
    // The calibration "Go!" buttons (Button14, Button15, Button18).
    virtual void DisableCalibrationButtons() = 0;
    // The calibration's cycle was stopped before its end (a halt, a device
    // error, a stop command): it ends without a result.
    virtual void CalibrationStopped() = 0;
};

void SetSettingsWindowHost(SettingsWindowHost* host);  // nullptr: skip the calls
SettingsWindowHost* CurrentSettingsWindowHost();

}  // namespace velquor
