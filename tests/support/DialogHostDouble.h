/*
 * Models the main window's child windows as a list with one active entry, and notes the remaining
 * calls as text or as the last value given. The creating calls run through add, which opens the
 * child by OpenChild and then logs the call; a test that calls OpenChild itself sets up a window
 * without a trace in calls. Queries about the active child go through active, an index into
 * children, or -1 when there is none.
 */
#pragma once
// A main window stand-in for the dialogs (dialogs/DialogHost.h): it keeps the
// child windows it was asked for (kind and caption), records every other call
// in order and answers the plug-in queries from maps a test fills.
// Link dialogs to use it; register with SetDialogHost (ClearDialogHost in the tear-down).

#include <map>
#include <string>
#include <vector>

#include "dialogs/DialogHost.h"

namespace velquor::test {

class DialogHostDouble : public DialogHost {
public:
    struct Child {
        int kind;
        std::string caption;
    };

    bool HasChildOfKind(int kind) const override {
        for (const Child& c : children)
            if (c.kind == kind) return true;
        return false;
    }
    // All numbered captions draw on one counter, whatever the kind: a scope and then an impulse
    // response become "Scope 1" and "Impulse Response 2".
    void CreateNewTime() override { add(0, "Scope " + std::to_string(++counter), "CreateNewTime"); }
    void CreateNewImp() override { add(1, "Impulse Response " + std::to_string(++counter), "CreateNewImp"); }
    // The logged text carries the kind but not the caption, for example "CreateChildWindow 2"; the
    // caption is found in children.
    void CreateChildWindow(const std::string& caption, int kind) override {
        add(kind, caption, "CreateChildWindow " + std::to_string(kind));
    }
    void CascadeChildren() override { calls.push_back("Cascade"); }
    int NextWindowNumber() override { return ++counter; }
    int ActiveChildKind() const override { return active < 0 ? -1 : children[active].kind; }
    std::string ActiveChildCaption() const override { return active < 0 ? std::string() : children[active].caption; }
    void SetActiveChildCaption(const std::string& caption) override {
        if (active >= 0) children[active].caption = caption;
    }
    Spectrum_ViewState ActiveSpectrumView() const override { return spectrumView; }
    // Renames every child of the kind, not only the first or the active one.
    void SetCaptionOfKind(int kind, const std::string& caption) override {
        for (Child& c : children)
            if (c.kind == kind) c.caption = caption;
    }
    // An active child of the right kind stays active even if an older one exists. Otherwise the
    // first one opened is taken, and without any the active child does not change.
    void ActivateChildOfKind(int kind) override {
        if (ActiveChildKind() == kind) return;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].kind == kind) {
                active = static_cast<int>(i);
                return;
            }
    }
    void RefreshMainWindow() override { calls.push_back("RefreshMain"); }
    void RefreshTimeWindows() override { calls.push_back("RefreshTime"); }
    void RefreshSpectrumWindows() override { calls.push_back("RefreshSpectrum"); }
    void SelectBlocksItem(int item) override { blocksItem = item; }
    void ShowAverageMode(const std::string& text) override { averageMode = text; }
    void AddRecentFile(const std::string& fullName) override { recentFiles.push_back(fullName); }
    void MinimizePluginForms() override { calls.push_back("Minimize"); }
    void RestorePluginForms() override { calls.push_back("Restore"); }
    bool OpenPlugin(const std::string& fileName) override {
        calls.push_back("OpenPlugin " + fileName);
        return true;
    }
    // A file missing from the map answers -1, which keeps it apart from a plug-in entered with 0
    // bytes.
    int PluginGetMemoryAllocation(const std::string& fileName) override {
        const auto it = memory.find(fileName);
        return it == memory.end() ? -1 : it->second;
    }
    bool OverlayWindowShowing() const override { return overlayShowing; }
    void CheckOverlays() override { calls.push_back("CheckOverlays"); }
    void CheckEqualizationFiles() override { calls.push_back("CheckEqualizationFiles"); }
    void EnableMeasureControls(bool enable) override { controlsEnabled = enable; }
    void LiberaMouseMain() override { calls.push_back("LiberaMouseMain"); }
    void CloseMainWindow() override { calls.push_back("CloseMain"); }

    // Adds a child window as if the user had opened it, made active.
    void OpenChild(int kind, const std::string& caption) {
        children.push_back({kind, caption});
        active = static_cast<int>(children.size()) - 1;
    }
    // Compares whole entries, so a call logged with an argument must be given with it, as in
    // "OpenPlugin " followed by the file name.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    std::vector<Child> children;
    // Must be -1 or a valid index, as the queries do not check the upper end; a test that empties
    // children has to reset it too.
    int active = -1;
    int counter = 0;
    std::vector<std::string> calls;
    std::vector<std::string> recentFiles;
    std::map<std::string, int> memory;  // PluginGetMemoryAllocation answers
    int blocksItem = -1;
    std::string averageMode;
    bool overlayShowing = false;
    bool controlsEnabled = false;
    Spectrum_ViewState spectrumView;

private:
    void add(int kind, const std::string& caption, const std::string& call) {
        OpenChild(kind, caption);
        calls.push_back(call);
    }
};

inline void ClearDialogHost() { SetDialogHost(nullptr); }

}  // namespace velquor::test
