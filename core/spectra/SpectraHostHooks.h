#pragma once
// What the spectra of the selections ask of the plug-in host and the main
// window. The host sets these when it starts; an unset hook is skipped, so
// the spectra run without windows and without plug-ins.

#include <functional>
#include <string>

#include "core/shared/SharedTypes.h"

class QObject;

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

struct SelectionSpectraHooks {
    // Plug-in host wrappers, called with the plug-in's library file name.
    std::function<void(const std::string& fileName, int slot)> SendMainToPlugParam;
    // Also applies a forced selection and sets PluginSetsSelections, as the host's wrapper does.
    std::function<void(const std::string& fileName, PluginWindowInfo& info)> PluginSetWindowInfoMode;
    // Band values of the plug-in's window into the given rows (bands 1..43, 0..16).
    std::function<void(const std::string& fileName, int slot, Extended* thirdOctaveBands, Extended* octaveBands)>
        PluginGetOctaveValues;
    std::function<void(const std::string& fileName, int slot)> RunPluginAction;
    // Bracket the host's own message boxes while plug-in windows are open.
    std::function<void()> MinimizePluginForms;
    std::function<void()> RestorePluginForms;
    // Main window.
    std::function<void(QObject* sender)> RefreshTimeWindows;
    std::function<void(QObject* sender)> RefreshSpectrumWindows;
    // The overlay window: whether it is showing, and its check of the overlays.
    std::function<bool()> OverlayWindowShowing;
    std::function<void()> CheckOverlays;
};

extern SelectionSpectraHooks SpectraHooks;

}  // namespace velquor
