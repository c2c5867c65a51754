#pragma once
// What the main window does for the measurement core.
//
// The main window implements MainWindowHost and registers itself with
// SetMainWindowHost when it is created (nullptr before it goes). Without one
// the core runs headless: every call is skipped and the queries answer as a
// hidden, inactive window would (BlocksComboIndex 0, not active).
//
// Thread: every call comes on the GUI thread (the engine runs in the handlers
// of posted device messages, timers and commands), never from the audio
// callback; an implementation may touch its widgets directly.

#include <cstdint>
#include <string>

class QObject;

namespace velquor {

// The transport panel: its own part, so that a panel (TransportIndicators)
// can implement it alone and be registered with SetTransportDisplay.
class TransportDisplay {
public:
    virtual ~TransportDisplay() = default;
    // The animation runs while playing or recording; panel "P" blue while
    // playing, panel "R" red while recording, both silver otherwise.
    virtual void ShowTransport(bool playing, bool recording) = 0;
    virtual void ShowStatus(const std::string& text, std::uint32_t colour) = 0;
    virtual void ShowFormat(const std::string& rate, const std::string& bits, const std::string& channels) = 0;
    virtual void ShowLength(const std::string& text) = 0;
};

class MainWindowHost : public TransportDisplay {
public:
    // Measurement progress.
    virtual void ShowAveraging(const std::string& text) = 0;                   // "Av. 3", "Re. 3", "Async."
    virtual void ShowProgress(const std::string& text, int permille) = 0;      // progress label and gauge
    virtual void ShowProgressGauge(int permille) = 0;                           // the gauge alone
    virtual void ShowChannelMeter(int channel, int value, std::uint32_t colour) = 0;  // 1 left, 2 right
    virtual void ShowCpuLoad(int value, std::uint32_t colour) = 0;
    virtual void ShowStatusBar(const std::string& text) = 0;
    virtual void ShowPeakCheck(const std::string& text, std::uint32_t colour) = 0;
    // The measurement controls.
    virtual int BlocksComboIndex() const = 0;
    virtual void SetBlocksComboIndex(int index) = 0;
    virtual void EnableMeasureControls(bool enable) = 0;
    virtual void ConfinaMouseMain() = 0;
    virtual void LiberaMouseMain() = 0;
    virtual bool ApplicationActive() const = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // The result windows; sender is the window that asked (nullptr: the engine).
    virtual void RefreshTimeWindows(QObject* sender) = 0;
    virtual void RefreshSpectrumWindows(QObject* sender) = 0;
    // The overlay window: whether it is showing, and its check of the overlays.
    virtual bool OverlayWindowShowing() const = 0;
    virtual void CheckOverlays() = 0;
};

// Also registers the host as the transport panel.
void SetMainWindowHost(MainWindowHost* host);
MainWindowHost* CurrentMainWindowHost();
// The transport panel alone (nullptr: show nothing).
void SetTransportDisplay(TransportDisplay* display);
TransportDisplay* CurrentTransportDisplay();

}  // namespace velquor
