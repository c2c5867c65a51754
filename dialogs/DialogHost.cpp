/*
 * Keeps the one pointer through which the dialogs reach the main window, and a stand-by host for
 * the time when none is registered. Callers get a reference in either case and need no null check.
 */
#include "dialogs/DialogHost.h"

namespace velquor {

namespace {

// The dialogs without a main window: tests of their logic, tools.
class NoHost final : public DialogHost {
public:
    bool HasChildOfKind(int) const override { return false; }
    void CreateNewTime() override {}
    void CreateNewImp() override {}
    void CreateChildWindow(const std::string&, int) override {}
    void CascadeChildren() override {}
    // Still counts without a main window, so that numbers for captions differ: 1, 2, 3 and so on.
    int NextWindowNumber() override { return ++windows; }
    int ActiveChildKind() const override { return -1; }
    std::string ActiveChildCaption() const override { return {}; }
    void SetActiveChildCaption(const std::string&) override {}
    Spectrum_ViewState ActiveSpectrumView() const override { return {}; }
    void SetCaptionOfKind(int, const std::string&) override {}
    void ActivateChildOfKind(int) override {}
    void RefreshMainWindow() override {}
    void RefreshTimeWindows() override {}
    void RefreshSpectrumWindows() override {}
    void SelectBlocksItem(int) override {}
    void ShowAverageMode(const std::string&) override {}
    void AddRecentFile(const std::string&) override {}
    void MinimizePluginForms() override {}
    void RestorePluginForms() override {}
    bool OpenPlugin(const std::string&) override { return false; }
    int PluginGetMemoryAllocation(const std::string&) override { return -1; }
    bool OverlayWindowShowing() const override { return false; }
    void CheckOverlays() override {}
    void CheckEqualizationFiles() override {}
    void EnableMeasureControls(bool) override {}
    void LiberaMouseMain() override {}
    void CloseMainWindow() override {}

private:
    int windows = 0;
};

NoHost noHost;
DialogHost* host = nullptr;

}  // namespace

// The pointer is not owned and nothing is deleted here, so the host must outlive its registration.
void SetDialogHost(DialogHost* h) { host = h; }

// Chosen anew on each call: a reference kept across SetDialogHost would still mean the earlier
// host.
DialogHost& CurrentDialogHost() { return host ? *host : noHost; }

}  // namespace velquor
