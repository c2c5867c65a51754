#pragma once
// What the main window does for the graph windows (frequency and time): the
// refreshes they ask for, the plug-in calls of a plug-in's frequency window,
// whether a plug-in holds the selections, the message popup and the room a
// child may take beside the control bar.
//
// The main window implements GraphHost and registers itself with
// SetGraphHost; without one a graph window still draws itself, and every
// other call is skipped (queries answer "no plug-in", "no limit").
// Thread: GUI thread only.

#include <array>
#include <cstdint>
#include <string>

class QObject;

namespace velquor {

// Whether a plug-in imposes the time windows' selections; the defaults are
// the main window's at start.
struct PluginSelectionState {
    bool setByPlugin = false;  // the last plug-in asked for forced selections
    bool allowed = true;       // the user lets a plug-in impose them
};

class GraphHost {
public:
    virtual ~GraphHost() = default;

    // Redraws the open windows of one family; sender is the window that asks.
    virtual void RefreshTimeWindows(QObject* sender) = 0;
    virtual void RefreshSpectrumWindows(QObject* sender) = 0;

    // The widest a child window may be so that it stays clear of a control
    // bar parked at the right edge; 0 when nothing limits it.
    virtual int ChildWidthLimit() const = 0;

    // The message popup: one line for the given time, without waiting.
    virtual void ShowPopup(const std::string& text, int milliseconds) = 0;

    // Plug-ins, named by their library file name or their table slot (10..255).
    // The calls of the measurement core (parameters, window info, minimising
    // the plug-in windows) are in PluginHost.h.
    virtual void ClosePlugin(int slot) = 0;
    virtual bool TestPluginDataExchange(const std::string& fileName) = 0;
    virtual int PluginGetTag(const std::string& fileName) = 0;               // -1 unknown
    virtual int PluginGetMemoryAllocation(const std::string& fileName) = 0;  // bytes, -1 unknown
    virtual void PluginCommandToPlug(const std::string& fileName, int& a, int& b, int& c, int& d) = 0;
    virtual void PluginGetSharedMemoryScheme(const std::string& fileName, std::array<std::uint8_t, 5>& toPlug,
                                             std::array<std::uint8_t, 5>& toMain) = 0;
    virtual PluginSelectionState PluginSelections() const = 0;
};

void SetGraphHost(GraphHost* host);  // nullptr: no main window
GraphHost* CurrentGraphHost();

// The control-bar rule both graph windows follow: a bar that is visible and
// parked within 100 pixels of the main window's right edge limits a child to
// main width - bar width - 10; otherwise 0 (no limit).
int ChildWidthLimitBeside(bool barVisible, int barLeft, int barWidth, int mainWidth);

}  // namespace velquor
