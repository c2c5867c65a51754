/*
 * Wraps each plug-in export in a short-lived PluginCall, which probes the file, loads it, binds
 * the export by name and drops its load when the wrapper returns. Calls run through CallExport, so
 * an exception becomes a report and a false result. Most wrappers collect outputs in locals and
 * hand them over only after a call that succeeded, so the caller's defaults survive a missing or
 * failing export. Boxes that could repeat are held back by one set of file and topic pairs, which
 * lasts until ClearReportedOnce empties it.
 */
#include "mainwin/host/PluginCalls.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "mainwin/host/PluginHostValues.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor {

namespace {

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// One set serves the whole program and is created on first use; the pair is file name and topic.
std::set<std::pair<std::string, std::string>>& Reported() {
    static std::set<std::pair<std::string, std::string>> reported;
    return reported;
}

// Calls a text export when present; missing or failed leaves the target alone.
void ReadText(const PluginCall& call, const char* exportName, std::string& target) {
    // The result goes into a local first, so an export that throws leaves target as it was. The
    // copy is made while call still holds the library, since the pointer may lie in its memory.
    if (auto f = call.Bind<VqTextFunction>(exportName)) {
        std::string text;
        if (CallExport(call.FileName(), exportName, [&] { text = Text(f()); })) target = text;
    }
}

// Works as ReadText does: target keeps the caller's default, such as the -1 of PluginGetTag,
// unless the export exists and returns.
void ReadInteger(const PluginCall& call, const char* exportName, int& target) {
    if (auto f = call.Bind<VqIntegerFunction>(exportName)) {
        int value = target;
        if (CallExport(call.FileName(), exportName, [&] { value = f(); })) target = value;
    }
}

// Accepts 0 to ImpulseResponseElements - 1; any other value leaves the host's index untouched, so
// it can still be used to address the responses.
void TakePeakIndex(int written, int& peakIndex) {
    if (written >= 0 && written < ImpulseResponseElements) peakIndex = written;
}

// The returned integer is dropped, and a missing export is passed over without a box.
void CallWindowExport(const std::string& fileName, const char* exportName) {
    PluginCall call(fileName);
    if (auto f = call.Bind<VqIntegerFunction>(exportName)) CallExport(fileName, exportName, [&] { (void)f(); });
}

}  // namespace

PluginHostOptions& PluginHostSettings() {
    static PluginHostOptions options{ExecutableFolder() / "plugins", {ExecutableFolder() / "VelquorPluginProbe", 5000}};
    return options;
}

std::string PluginLibraryPath(const std::string& fileName) {
    return (PluginHostSettings().PluginFolder / fileName).string();
}

bool PluginSurvivesProbe(const std::string& fileName) {
    const std::string path = PluginLibraryPath(fileName);
    std::error_code ec;
    // A missing file is the loader's to report; a loaded one runs no code of the file again.
    if (!std::filesystem::exists(path, ec) || PluginLibraryResident(path)) return true;
    // Only an answer lets the file be loaded into this process. A missing probe program counts as
    // a refusal too, because nothing then shows that the load would return.
    switch (ProbePluginFile(path, PluginHostSettings().Probe)) {
        case ProbeOutcome::Answered: return true;
        case ProbeOutcome::Crashed:
            MessageDlg("Plugin " + fileName + " crashed while loading and is left out", MsgType::Error);
            return false;
        case ProbeOutcome::Hung:
            MessageDlg("Plugin " + fileName + " did not answer while loading and is left out", MsgType::Error);
            return false;
        case ProbeOutcome::NoProbe:
            MessageDlg("Plugin " + fileName + " could not be checked (probe program missing) and is left out",
                       MsgType::Error);
            return false;
    }
    return false;
}

// After a refused probe library_ stays empty and no second box appears, as PluginSurvivesProbe has
// already named the reason.
PluginCall::PluginCall(const std::string& fileName) : fileName_(fileName) {
    if (!PluginSurvivesProbe(fileName)) return;
    library_ = PluginLibrary(PluginLibraryPath(fileName));
    if (!library_.Loaded()) MessageDlg("Plugin " + fileName + " not found\r" + library_.Error(), MsgType::Error);
}

void PluginCall::ReportMissing(const char* exportName) const {
    MessageDlg(fileName_ + " " + exportName + "?", MsgType::Error);
}

// Each text is read on its own, so one missing export does not stop the others: without
// GetRefreshType a fresh identity keeps "Manual". The result tells only whether the library was
// loaded.
bool ReadPluginInfo(const std::string& fileName, PluginIdentity& identity) {
    PluginCall call(fileName);
    if (!call.Loaded()) return false;
    ReadText(call, "GetName", identity.Name);
    ReadText(call, "GetVersion", identity.Version);
    ReadText(call, "GetType", identity.DataType);
    ReadText(call, "GetOpenType", identity.OpenType);
    ReadText(call, "GetDescription", identity.Description);
    ReadText(call, "GetRefreshType", identity.RefreshType);
    ReadText(call, "GetCopyright", identity.Credits);
    ReadText(call, "GetValidate", identity.Validate);
    return true;
}

int PluginGetTag(const std::string& fileName) {
    PluginCall call(fileName);
    int tag = -1;
    ReadInteger(call, "GetTag", tag);
    return tag;
}

int PluginGetMemoryAllocation(const std::string& fileName) {
    PluginCall call(fileName);
    int bytes = -1;
    ReadInteger(call, "GetMemoryAllocation", bytes);
    return bytes;
}

void PluginGetItemsYAxis(const std::string& fileName, std::string& text) {
    PluginCall call(fileName);
    ReadText(call, "GetItemsYAxis", text);
}

void PluginGetItemsYScale(const std::string& fileName, std::string& text) {
    PluginCall call(fileName);
    ReadText(call, "GetItemsYScale", text);
}

void PluginGetYScale(const std::string& fileName, int& minY, int& maxY, int& offsetY) {
    PluginCall call(fileName);
    ReadInteger(call, "GetMinYScale", minY);
    ReadInteger(call, "GetMaxYScale", maxY);
    ReadInteger(call, "GetOffsetYScale", offsetY);
}

// A missing export or an unloaded library also gives true, with both arrays unchanged; only a call
// that threw gives false. The plug-in writes into copies, so a call that fails halfway cannot
// leave a mixed scheme.
bool PluginGetSharedMemoryScheme(const std::string& fileName, SchemeBytes& toPlug, SchemeBytes& toMain) {
    PluginCall call(fileName);
    if (auto f = call.BindReported<VqSchemeFunction>("GetSharedMemoryScheme")) {
        SchemeBytes plug = toPlug, main = toMain;
        if (!CallExport(fileName, "GetSharedMemoryScheme", [&] { f(plug.data(), main.data()); })) return false;
        toPlug = plug;
        toMain = main;
    }
    return true;
}

void PluginOpenLocalForm(const std::string& fileName) { CallWindowExport(fileName, "OpenLocalForm"); }
void PluginCloseLocalForm(const std::string& fileName) { CallWindowExport(fileName, "CloseLocalForm"); }
void PluginMinimizeLocalForm(const std::string& fileName) { CallWindowExport(fileName, "MinimizeLocalForm"); }
void PluginRestoreLocalForm(const std::string& fileName) { CallWindowExport(fileName, "RestoreLocalForm"); }

// The plug-in gets the addresses of the caller's own integers, so its answers come back through
// the same four arguments.
void PluginCommandToPlug(const std::string& fileName, int& a, int& b, int& c, int& d) {
    PluginCall call(fileName);
    if (auto f = call.BindReported<VqCommandFunction>("CommandToPlug"))
        CallExport(fileName, "CommandToPlug", [&] { f(&a, &b, &c, &d); });
}

bool PluginSetWindowInfoMode(const std::string& fileName, PluginWindowInfo& info) {
    info.S13 = MicPosition;
    PluginCall call(fileName);
    auto f = call.BindReported<VqSetWindowInfoModeFunction>("SetWindowInfoMode");
    // Without the export there is nothing to take over, which is no failure; info has changed only
    // in S13.
    if (!f) return true;
    // The outputs land in a copy: a call that fails takes none of them.
    PluginWindowInfo out = info;
    // The flags pass through VqBoolean locals because the export takes pointers to that type and
    // not to bool. They start from the current values, so a flag the plug-in leaves alone keeps
    // its state.
    VqBoolean s7 = out.S7, s9 = out.S9, s10 = out.S10;
    const char* s8 = nullptr;
    int peak1 = IrPeakIndex1, peak2 = IrPeakIndex2;
    if (!CallExport(fileName, "SetWindowInfoMode", [&] {
            f(&out.S1, &out.S2, &out.S3, &out.S4, &out.S5, &out.S6, &s7, &s8, &s9, &s10, &peak1, &peak2, &out.S13,
              &out.S14, &out.S15, &out.S16, &out.S17, &out.S18, &out.S19);
            out.S8 = Text(s8);  // copied while the library is still loaded
        }))
        return false;
    // From here on the call has succeeded. S7, S9 and S10 still hold their old values in the copy
    // and are converted from the locals below.
    info = out;
    // The host's own peak indices: a value written back counts only when it names an element of the responses.
    TakePeakIndex(peak1, IrPeakIndex1);
    TakePeakIndex(peak2, IrPeakIndex2);
    info.S7 = s7 != 0;
    info.S9 = s9 != 0;
    info.S10 = s10 != 0;
    // Read back from the host after the range check, so info never carries a rejected index.
    info.S11 = IrPeakIndex1;
    info.S12 = IrPeakIndex2;
    if (info.S7) {
        const std::pair<int, int> pairs[3] = {{info.S1, info.S2}, {info.S3, info.S4}, {info.S5, info.S6}};
        TimeSelection* selections[3] = {&ScopeSelection, &IrSelectionA, &IrSelectionB};
        for (int i = 0; i < 3; ++i) {
            // A -1 in either bound means the pair is not set and is skipped silently: (-1, 300)
            // does nothing, while (-5, 300) goes on to the report below.
            if (pairs[i].first == -1 || pairs[i].second == -1 || !PluginSelectionsAllowed) continue;
            // A bound below -1 names no sample; the spectra would compute with it.
            if (pairs[i].first < 0 || pairs[i].second < 0) {
                if (FirstReport(fileName, "selection"))
                    MessageDlg("Plugin " + fileName + ": a selection from sample " + std::to_string(pairs[i].first) +
                                   " to " + std::to_string(pairs[i].second) + " names no samples and is not applied",
                               MsgType::Error);
                continue;
            }
            // Only the bounds and the Exists flag are written; other fields of the selection keep
            // their values.
            selections[i]->Start = pairs[i].first;
            selections[i]->End = pairs[i].second;
            selections[i]->Exists = true;
        }
    }
    PluginSetsSelections = info.S7;
    return true;
}

void CheckSharedMemoryScheme(const std::string& fileName, const std::string& dataType, SchemeBytes& toPlug,
                             SchemeBytes& toMain) {
    // The data type decides only which destinations are valid; sources follow the same range for
    // both.
    const bool frequency = dataType == "Frequency";
    bool bad = false;
    for (auto& entry : toPlug) {
        // Entries are unsigned, so only the upper limit needs a test: 4 stays, 7 becomes 255.
        if (entry != VQ_SCHEME_NONE && entry > 4) {
            entry = VQ_SCHEME_NONE;
            bad = true;
        }
    }
    for (auto& entry : toMain) {
        // Outside "Frequency" bank 0 is refused as well: destinations 0, 1, 2, 3, 255 become 255,
        // 1, 2, 255, 255.
        const bool valid = frequency ? entry <= 4 : (entry == 1 || entry == 2);
        if (entry != VQ_SCHEME_NONE && !valid) {
            entry = VQ_SCHEME_NONE;
            bad = true;
        }
    }
    // bad is tested first, so a valid scheme does not use up the file's single report.
    if (bad && FirstReport(fileName, "scheme"))
        MessageDlg("Plugin " + fileName + ": exchange scheme entries that name no " + dataType +
                       " bank are taken as 255 (none)",
                   MsgType::Error);
}

// The "failed " prefix keeps these topics apart from "scheme" and "selection", so each export of a
// file gets its own report.
void ReportFailedExport(const std::string& fileName, const char* exportName, const std::string& reason) {
    if (FirstReport(fileName, std::string("failed ") + exportName))
        MessageDlg("Plugin " + fileName + ": " + exportName + " failed (" + reason + ")", MsgType::Error);
}

void ClearReportedOnce() { Reported().clear(); }

bool FirstReport(const std::string& fileName, const std::string& topic) {
    // insert tells in second whether the pair was new, so asking also records it: the same
    // question gives false the next time.
    return Reported().insert({fileName, topic}).second;
}

}  // namespace velquor
