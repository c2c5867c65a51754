#pragma once
// What the measurement engine shows, and whom it tells, while passes run:
// the main window's status, progress, meters and peak check, the Sampling
// Info window, the settings window's calibrations and the plug-in host.
// Each is an interface (or a hook) that its window implements when it
// exists; without one the engine runs headless. GUI thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "core/engine/Transport.h"

namespace velquor {

// Colours in the stored form 0x00BBGGRR.
namespace EngineColour {
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Yellow = 0x00FFFF;
constexpr std::uint32_t Lime = 0x00FF00;
constexpr std::uint32_t Navy = 0x800000;
constexpr std::uint32_t Silver = 0xC0C0C0;
constexpr std::uint32_t White = 0xFFFFFF;
}  // namespace EngineColour

// The main window's controls that the engine writes (the transport's status,
// format and length labels come through TransportDisplay).
class MeasurementDisplay : public TransportDisplay {
public:
    virtual void ShowAveraging(const std::string& text) = 0;                   // "Av. 3", "Re. 3", "Async."
    virtual void ShowProgress(const std::string& text, int permille) = 0;      // progress label and gauge
    virtual void ShowProgressGauge(int permille) = 0;                           // the gauge alone
    virtual void ShowChannelMeter(int channel, int value, std::uint32_t colour) = 0;  // 1 left, 2 right
    virtual void ShowCpuLoad(int value, std::uint32_t colour) = 0;
    virtual void ShowStatusBar(const std::string& text) = 0;
    virtual void ShowPeakCheck(const std::string& text, std::uint32_t colour) = 0;
    virtual int BlocksComboIndex() const = 0;
    virtual void SetBlocksComboIndex(int index) = 0;
    virtual void EnableMeasureControls(bool enable) = 0;
    virtual void ConfinaMouseMain() = 0;
    virtual void LiberaMouseMain() = 0;
    virtual void RefreshTimeWindows() = 0;
    virtual bool ApplicationActive() const = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

// The Sampling Info window as the engine sees it.
class InfoDisplay {
public:
    virtual ~InfoDisplay() = default;
    virtual bool Visible() const = 0;
    virtual void SetLabel(int number, const std::string& text) = 0;
    virtual void AppendLogLine(const std::string& text, std::uint32_t colour) = 0;
    // Enables the log, and focuses it when asked (visible window, not blinded).
    virtual void EnableLog(bool focus) = 0;
    virtual void DisableLog() = 0;
    virtual void ClearLog() = 0;
    virtual void UpdateCycleInfo(int peakIndex1, int peakIndex2) = 0;
    virtual void EnableCloseButton() = 0;
    virtual void ConfinaMouseFinestra() = 0;
};

// Calls into the settings window and the plug-in host at the end of passes
// and cycles; unset ones are skipped.
struct EngineHooks {
    std::function<void()> AmpliCalibrationDone;
    std::function<void()> LatencyCalibrationDone;
    // The settings window's calibration "Go!" buttons (Button14, Button15, Button18).
    std::function<void()> DisableCalibrationButtons;
    std::function<void(const std::string& fileName, int slot)> RunPluginAction;
    std::function<void()> MinimizePluginForms;
    std::function<void()> RestorePluginForms;
};

// nullptr: show nothing. Setting the measurement display also sets the transport's.
void SetMeasurementDisplay(MeasurementDisplay* display);
MeasurementDisplay* CurrentMeasurementDisplay();
void SetInfoDisplay(InfoDisplay* display);
InfoDisplay* CurrentInfoDisplay();
void SetEngineHooks(EngineHooks hooks);
const EngineHooks& CurrentEngineHooks();

// Gives the main window back after a cycle: controls enabled, mouse free,
// task switching allowed.
void ReleaseMeasureWindow();
// An error or warning box with the plug-in windows minimised around it.
void ShowEngineMessage(const std::string& text, bool warning = false);

}  // namespace velquor
