#pragma once
// What the main window and the plug-in host do for the dialogs: child windows
// and their captions, refreshes, the recent-file list, the plug-in windows and
// the plug-in calls the dialogs make, the overlay check, the Settings window's
// equalisation check and measurement controls, and ending the program.
//
// The main window implements DialogHost and registers itself with
// SetDialogHost when it is created (nullptr before it goes). Without one the
// dialogs still read and write their data: CurrentDialogHost() then answers
// with a host that has no windows, no plug-ins and does nothing.
// Thread: GUI thread only.

#include <string>

#include "core/scales/SpectrumViewState.h"

namespace velquor {

class DialogHost {
public:
    virtual ~DialogHost() = default;

    // ---- child windows ----
    // Whether an MDI child with this Tag (MeasurementKind) exists.
    virtual bool HasChildOfKind(int kind) const = 0;
    // A new Scope (kind 0) or impulse-response (kind 1) window, made the active child.
    virtual void CreateNewTime() = 0;
    virtual void CreateNewImp() = 0;
    // A child of any kind with this caption (a frequency window from kind 2 up).
    virtual void CreateChildWindow(const std::string& caption, int kind) = 0;
    virtual void CascadeChildren() = 0;
    // Counts one more window (WindowCounter) and returns its number for a caption.
    virtual int NextWindowNumber() = 0;
    // The active child's kind (-1 without one) and caption.
    virtual int ActiveChildKind() const = 0;
    virtual std::string ActiveChildCaption() const = 0;
    virtual void SetActiveChildCaption(const std::string& caption) = 0;
    // The view of the active frequency window (what its text export and band save show).
    virtual Spectrum_ViewState ActiveSpectrumView() const = 0;
    // Every child of this kind gets the caption.
    virtual void SetCaptionOfKind(int kind, const std::string& caption) = 0;
    // Makes the first child of this kind the active one, unless the active child has that kind.
    virtual void ActivateChildOfKind(int kind) = 0;

    // ---- refreshes ----
    virtual void RefreshMainWindow() = 0;
    virtual void RefreshTimeWindows() = 0;
    virtual void RefreshSpectrumWindows() = 0;

    // ---- the main window's averaging controls (quick settings) ----
    // Selects the block-count item (0..21) of the main window's list.
    virtual void SelectBlocksItem(int item) = 0;
    // The label beside it: "Average" or "Repeat".
    virtual void ShowAverageMode(const std::string& text) = 0;

    // ---- recent files ----
    virtual void AddRecentFile(const std::string& fullName) = 0;

    // ---- plug-ins ----
    // Around every modal box or dialog while plug-in windows are open.
    virtual void MinimizePluginForms() = 0;
    virtual void RestorePluginForms() = 0;
    // Opens the plug-in of that library file; False when it could not be loaded.
    virtual bool OpenPlugin(const std::string& fileName) = 0;
    // The plug-in's memory need in bytes; -1 when it does not say.
    virtual int PluginGetMemoryAllocation(const std::string& fileName) = 0;

    // ---- the Overlay Frequency Data window ----
    virtual bool OverlayWindowShowing() const = 0;
    virtual void CheckOverlays() = 0;

    // ---- the Settings window's calls ----
    // Re-reads the equalisation files after the settings changed.
    virtual void CheckEqualizationFiles() = 0;
    // The measurement controls and the mouse, given back after a calibration.
    virtual void EnableMeasureControls(bool enable) = 0;
    virtual void LiberaMouseMain() = 0;

    // ---- the program ----
    // Closes the main window, which ends the program.
    virtual void CloseMainWindow() = 0;
};

void SetDialogHost(DialogHost* host);  // nullptr: no main window
// The registered host, or one that has nothing and does nothing.
DialogHost& CurrentDialogHost();

// Minimises the plug-in windows for the life of the object (a modal box or dialog).
class PluginFormsMinimized {
public:
    PluginFormsMinimized() { CurrentDialogHost().MinimizePluginForms(); }
    ~PluginFormsMinimized() { CurrentDialogHost().RestorePluginForms(); }
    PluginFormsMinimized(const PluginFormsMinimized&) = delete;
    PluginFormsMinimized& operator=(const PluginFormsMinimized&) = delete;
};

}  // namespace velquor
