#pragma once
// What the plug-in host does for the measurement core: it serves the open
// plug-in windows after each pass, and minimises them around the core's
// message boxes.
//
// The host implements PluginHost and registers itself with SetPluginHost at
// start; without one no plug-in is served and no window is minimised.
// Thread: GUI thread only; the host binds each plug-in per call.

#include <string>

#include "platform/MessageBox.h"
#include "platform/math/Extended.h"

namespace velquor {

// The outputs of a plug-in's SetWindowInfoMode, in the export's order.
struct PluginWindowInfo {
    int S1 = -1, S2 = -1;  // Scope selection start and end (-1 none)
    int S3 = -1, S4 = -1;  // impulse-response selection A
    int S5 = -1, S6 = -1;  // impulse-response selection B
    bool S7 = false;       // forced data selection: S1..S6 and S8 apply
    std::string S8;        // window name of the plug-in's spectra
    bool S9 = false;       // forced data subtraction
    bool S10 = false;      // transmission measurement
    int S11 = 0, S12 = 0;  // the host's IrPeakIndex1 and IrPeakIndex2
    int S13 = 0;           // MicPosition, in and out
    int S14 = 0, S15 = 0;  // first sample range
    int S16 = 0, S17 = 0;  // second sample range
    int S18 = -1, S19 = -1;  // destination banks of the subtraction or transmission spectra
};

class PluginHost {
public:
    virtual ~PluginHost() = default;
    // Each call names the plug-in by its library file name and its slot.
    virtual void SendMainToPlugParam(const std::string& fileName, int slot) = 0;
    // Also applies a forced selection and sets PluginSetsSelections.
    virtual void PluginSetWindowInfoMode(const std::string& fileName, PluginWindowInfo& info) = 0;
    // Band values of the plug-in's window into the given rows (bands 1..43, 0..16).
    virtual void PluginGetOctaveValues(const std::string& fileName, int slot, Extended* thirdOctaveBands,
                                       Extended* octaveBands) = 0;
    virtual void RunPluginAction(const std::string& fileName, int slot) = 0;
    // Bracket the core's message boxes while plug-in windows are open.
    virtual void MinimizePluginForms() = 0;
    virtual void RestorePluginForms() = 0;
};

void SetPluginHost(PluginHost* host);  // nullptr: no plug-ins
PluginHost* CurrentPluginHost();

// A message box of the core, with the plug-in windows minimised around it.
MsgResult ShowMessageOverPlugins(const std::string& text, MsgType type, MsgButtons buttons = MsgButtons::Ok);

}  // namespace velquor
