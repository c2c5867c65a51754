#pragma once
// The host's wrappers of the plug-in exports. Each wrapper loads the library
// by path, binds the export by name, calls it and releases the load (the
// library stays loaded while a window of it keeps its own load). A library
// that does not load: error box "Plugin <file> not found" with the loader's
// reason below, and the wrapper's default. A missing export: the default of
// its row, with the box "<file> <export>?" where the host reports it.
// Texts from the plug-in are copied at once; null reads as "".
// GUI thread only.

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "core/host/PluginHost.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginLibrary.h"
#include "mainwin/host/PluginProbe.h"

namespace velquor {

struct PluginHostOptions {
    std::filesystem::path PluginFolder;  // executable folder + "plugins"
    ProbeOptions Probe;                  // the probe program beside the executable
};
// The options in use; the defaults are set on first use.
PluginHostOptions& PluginHostSettings();

std::string PluginLibraryPath(const std::string& fileName);

// False (with a box naming the file) when a load of the file would run code
// that crashed or hung in the probe; a file replaced while the program runs
// is probed afresh. A library already loaded needs no probe.
bool PluginSurvivesProbe(const std::string& fileName);

// Says once per file and export: "Plugin <file>: <export> failed (<reason>)".
void ReportFailedExport(const std::string& fileName, const char* exportName, const std::string& reason);

// Runs one call of a plug-in's export. An exception that the export lets out
// ends here instead of unwinding through the host's event loop: it is
// reported and the result is false.
template <typename Call>
bool CallExport(const std::string& fileName, const char* exportName, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        ReportFailedExport(fileName, exportName, e.what());
    } catch (...) {
        ReportFailedExport(fileName, exportName, "an exception of unknown type");
    }
    return false;
}

// A per-call load of a plug-in, after PluginSurvivesProbe; shows "Plugin
// <file> not found" when the load fails.
class PluginCall {
public:
    explicit PluginCall(const std::string& fileName);
    bool Loaded() const { return library_.Loaded(); }
    const std::string& FileName() const { return fileName_; }
    template <typename F>
    F Bind(const char* exportName) const {
        return library_.Function<F>(exportName);
    }
    // Binds, and reports a missing export with the box "<file> <export>?".
    template <typename F>
    F BindReported(const char* exportName) const {
        F f = Bind<F>(exportName);
        if (!f && Loaded()) ReportMissing(exportName);
        return f;
    }
    void ReportMissing(const char* exportName) const;

private:
    std::string fileName_;
    PluginLibrary library_;
};

using SchemeBytes = std::array<std::uint8_t, 5>;

struct PluginIdentity {
    std::string Name, Version, DataType, OpenType, Description, RefreshType = "Manual", Credits, Validate;
};

// Fields whose export is missing keep what they held. False when not loaded.
bool ReadPluginInfo(const std::string& fileName, PluginIdentity& identity);
int PluginGetTag(const std::string& fileName);               // -1 missing or not loaded
int PluginGetMemoryAllocation(const std::string& fileName);  // -1 missing or not loaded
void PluginGetItemsYAxis(const std::string& fileName, std::string& text);
void PluginGetItemsYScale(const std::string& fileName, std::string& text);
void PluginGetYScale(const std::string& fileName, int& minY, int& maxY, int& offsetY);
// False when the export failed (the arrays are unchanged then).
bool PluginGetSharedMemoryScheme(const std::string& fileName, SchemeBytes& toPlug, SchemeBytes& toMain);
void PluginOpenLocalForm(const std::string& fileName);
void PluginCloseLocalForm(const std::string& fileName);
void PluginMinimizeLocalForm(const std::string& fileName);
void PluginRestoreLocalForm(const std::string& fileName);
void PluginCommandToPlug(const std::string& fileName, int& a, int& b, int& c, int& d);

// S13 := MicPosition before the call; S11 and S12 are the host's IrPeakIndex1
// and IrPeakIndex2 (copied into info afterwards); a value the plug-in writes
// into them is taken only when it names an element of the impulse responses.
// A forced selection (S7) applies each pair without -1 when
// PluginSelectionsAllowed; PluginSetsSelections := S7. False when the export
// failed: then nothing of its outputs is taken.
bool PluginSetWindowInfoMode(const std::string& fileName, PluginWindowInfo& info);

// Scheme entries that are no bank of the data type count as 255; reported
// once per file. Sources (toPlug) are plug-in banks 0..4; destinations
// (toMain) are DataBank 0..4 for "Frequency", 1 or 2 otherwise.
void CheckSharedMemoryScheme(const std::string& fileName, const std::string& dataType, SchemeBytes& toPlug,
                             SchemeBytes& toMain);

// Forgets which files were reported once (tests; a new scan).
void ClearReportedOnce();
// True the first time (file, topic) is seen.
bool FirstReport(const std::string& fileName, const std::string& topic);

}  // namespace velquor
