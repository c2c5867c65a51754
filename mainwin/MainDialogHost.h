#pragma once
// The main window as the dialogs see it (dialogs/DialogHost.h), and the
// connection of the dialogs' forms to the main window's commands.
// GUI thread only.

#include <functional>
#include <string>

#include "core/scales/SpectrumViewState.h"
#include "dialogs/DialogHost.h"

namespace velquor {

class TMainForm;

class MainDialogHost final : public DialogHost {
public:
    explicit MainDialogHost(TMainForm& main) : main_(main) {}

    // The recent-file list's AddFile; unset: files are not remembered.
    std::function<void(const std::string&)> addRecentFile;
    // The view of the active frequency window; unset: a narrow-band view.
    std::function<Spectrum_ViewState()> activeSpectrumView;

    bool HasChildOfKind(int kind) const override;
    void CreateNewTime() override;
    void CreateNewImp() override;
    void CreateChildWindow(const std::string& caption, int kind) override;
    void CascadeChildren() override;
    int NextWindowNumber() override;
    int ActiveChildKind() const override;
    std::string ActiveChildCaption() const override;
    void SetActiveChildCaption(const std::string& caption) override;
    Spectrum_ViewState ActiveSpectrumView() const override;
    void SetCaptionOfKind(int kind, const std::string& caption) override;
    void ActivateChildOfKind(int kind) override;
    void RefreshMainWindow() override;
    void RefreshTimeWindows() override;
    void RefreshSpectrumWindows() override;
    void SelectBlocksItem(int item) override;
    void ShowAverageMode(const std::string& text) override;
    void AddRecentFile(const std::string& fullName) override;
    void MinimizePluginForms() override;
    void RestorePluginForms() override;
    bool OpenPlugin(const std::string& fileName) override;
    int PluginGetMemoryAllocation(const std::string& fileName) override;
    bool OverlayWindowShowing() const override;
    void CheckOverlays() override;
    void CheckEqualizationFiles() override;
    void EnableMeasureControls(bool enable) override;
    void LiberaMouseMain() override;
    void CloseMainWindow() override;

private:
    TMainForm& main_;
};

// Registers the main window as the dialogs' host and gives its commands the
// dialogs' forms (those the form table created). DisconnectDialogs undoes the registration.
void ConnectDialogs(TMainForm& main);
void DisconnectDialogs();
// The registered adapter (nullptr before ConnectDialogs).
MainDialogHost* MainDialogs();

}  // namespace velquor
