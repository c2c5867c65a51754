/*
 * Keeps plug-ins in a table indexed by slot, beside an array of library loads that each last from
 * a slot's first open to its last close. A scan probes each file, reads its identity and fills the
 * row of the slot it names. Opening finds the row by file name, takes the load, then sends
 * parameters and window data; closing counts down and drops the load at zero. Row and load must
 * change together, since KeptLoad hands out a library only when the count is above zero and a load
 * is held.
 */
#include "mainwin/host/PluginManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "platform/AsciiCase.h"
#include "platform/MessageBox.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor {

namespace {

std::array<std::optional<PluginLibrary>, LastPluginSlot + 1> keptLoads;
WindowHandle hostWindow = NoWindow;

// Takes the wide type so that a message parameter is tested before it is narrowed: 4294967306 is
// refused here, though cut to 32 bits it would become slot 10.
bool IsSlot(long long value) { return value >= FirstPluginSlot && value <= LastPluginSlot; }

void FillRow(int slot, const std::string& fileName, const PluginIdentity& id) {
    PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
    row.FileName = fileName;
    row.Name = id.Name;
    row.OpenCount = 0;
    row.DataType = id.DataType;
    row.OpenType = id.OpenType;
    row.Description = id.Description;
    row.RefreshType = id.RefreshType;
    row.Credits = id.Credits;
    row.Version = id.Version;
    row.Validate = id.Validate;
    PluginGetItemsYAxis(fileName, row.ItemsYAxis);
    PluginGetItemsYScale(fileName, row.ItemsYScale);
    PluginGetYScale(fileName, row.MinYScale, row.MaxYScale, row.OffsetYScale);
    // Works on copies, so the row takes the scheme only after the check, which needs the DataType
    // set above.
    SchemeBytes toPlug = row.ToPlugScheme, toMain = row.ToMainScheme;
    PluginGetSharedMemoryScheme(fileName, toPlug, toMain);
    CheckSharedMemoryScheme(fileName, row.DataType, toPlug, toMain);
    row.ToPlugScheme = toPlug;
    row.ToMainScheme = toMain;
}

}  // namespace

void FindPluginFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& list) {
    std::error_code ec;
    std::vector<std::string> names;
    // A missing or unreadable folder sets ec and yields no names instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || it->is_directory(ec)) continue;
        const bool matches =
            pattern == ".so" ? IsPluginLibraryName(name) : AsciiUpper(name).find(AsciiUpper(pattern)) != std::string::npos;
        if (matches) names.push_back(name);
    }
    std::sort(names.begin(), names.end());  // the same order on every file system
    // Only the new names are sorted; what the list held before keeps its place in front.
    list.insert(list.end(), names.begin(), names.end());
}

void ScanPlugins() {
    std::vector<std::string> files;
    FindPluginFiles(PluginHostSettings().PluginFolder.string(), ".so", files);
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot)
        PluginTable[static_cast<std::size_t>(slot)].Validate.clear();

    std::array<std::string, LastPluginSlot + 1> claimedBy;
    for (const std::string& file : files) {
        // The probe must come before anything that loads the file here: one that crashes or hangs
        // on loading would take the host with it.
        if (!PluginSurvivesProbe(file)) continue;
        PluginIdentity id;
        if (!ReadPluginInfo(file, id)) continue;
        if (id.Validate != VQ_PLUGIN_VALIDATE || id.DataType == "Invisible") continue;
        const int slot = PluginGetTag(file);
        if (!IsSlot(slot)) {
            MessageDlg("Plugin " + file + ": GetTag gives slot " + std::to_string(slot) +
                           ", outside 10..255; the file is skipped",
                       MsgType::Error);
            continue;
        }
        // Files come in name order, so on a clash the later one wins: with a.so and b.so both
        // naming slot 12, b.so overwrites the row.
        std::string& owner = claimedBy[static_cast<std::size_t>(slot)];
        if (!owner.empty())
            MessageDlg("Plugins " + owner + " and " + file + " both name slot " + std::to_string(slot) + ": " + file +
                           " takes it",
                       MsgType::Error);
        owner = file;
        FillRow(slot, file, id);
    }
}

bool OpenPlugin(const std::string& fileName) {
    int slot = -1;
    // Searches from the top, so a file name held by two rows opens the higher slot.
    for (int s = LastPluginSlot; s >= FirstPluginSlot; --s) {
        if (PluginTable[static_cast<std::size_t>(s)].FileName == fileName) {
            slot = s;
            break;
        }
    }
    if (slot < 0) {
        MessageDlg("OpenPlugin - Plugin <" + fileName + "> not found", MsgType::Error);
        return false;
    }
    PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
    auto& kept = keptLoads[static_cast<std::size_t>(slot)];
    // Only the first open probes and loads; later ones reuse the held load but still send fresh
    // parameters.
    if (row.OpenCount == 0 || !kept) {
        const std::string path = PluginLibraryPath(fileName);
        // LibPath may be cut to fit its buffer; the load below uses the full path.
        std::snprintf(row.LibPath, sizeof row.LibPath, "%s", path.c_str());
        if (!PluginSurvivesProbe(fileName)) return false;
        PluginLibrary library(path);
        if (!library.Loaded()) {
            MessageDlg("OpenPlugin - Plugin <" + fileName + "> not found\r" + library.Error(), MsgType::Error);
            return false;
        }
        kept.emplace(std::move(library));
        row.LibHandle = static_cast<std::intptr_t>(slot) + 32;  // a marker of the held load, never dereferenced
    }
    // Raised only once a load is held, so a failed open leaves the count as it was.
    row.OpenCount += 1;
    SendMainToPlugParam(fileName, slot);
    PluginWindowInfo info;
    PluginSetWindowInfoMode(fileName, info);
    if (row.OpenType == "OnRequest" || row.OpenType == "FreqAlone") PluginOpenLocalForm(fileName);
    return true;
}

// Each call undoes one open: after two opens the first call leaves the load in place and the
// second releases it.
void ClosePlugin(int slot) {
    if (!IsSlot(slot)) return;
    PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
    if (row.OpenCount > 0) {
        row.OpenCount -= 1;
        if (row.OpenCount == 0) keptLoads[static_cast<std::size_t>(slot)].reset();
    }
    if (row.OpenType == "OnRequest" && !row.FileName.empty()) PluginCloseLocalForm(row.FileName);
}

void MinimizePluginForms() {
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot) {
        const PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
        if (row.OpenCount > 0) PluginMinimizeLocalForm(row.FileName);
    }
}

void RestorePluginForms() {
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot) {
        const PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
        if (row.OpenCount > 0) PluginRestoreLocalForm(row.FileName);
    }
}

// The pointer aims into keptLoads and dies with the slot's last close, so fetch it again after a
// call during which the plug-in may be closed.
const PluginLibrary* KeptLoad(int slot) {
    if (!IsSlot(slot) || PluginTable[static_cast<std::size_t>(slot)].OpenCount <= 0) return nullptr;
    const auto& kept = keptLoads[static_cast<std::size_t>(slot)];
    return kept ? &*kept : nullptr;
}

// Binds through the held load, so no library is loaded per value; a call that fails also gives 0.
Extended PluginGetPlugViewValue(const std::string& fileName, ComplexValue bin, int slot) {
    const PluginLibrary* library = KeptLoad(slot);
    if (!library) return 0;
    auto f = library->Function<VqViewValueFunction>("GetPlugViewValue");
    if (!f) return 0;
    VqComplexBin copy{bin.Re, bin.Im};
    Extended value = 0;
    if (!CallExport(fileName, "GetPlugViewValue", [&] { value = f(&copy); })) return 0;
    return value;
}

void SetPluginHostWindow(WindowHandle handle) { hostWindow = handle; }
WindowHandle PluginHostWindow() { return hostWindow; }

bool HandlePluginCloseRequest(std::intptr_t wParam, std::intptr_t lParam) {
    if (wParam != VQ_CLOSE_REQUEST || !IsSlot(lParam)) return false;
    // Once the slot is closed, a repeated request finds the count at 0 and is reported as not
    // handled.
    if (PluginTable[static_cast<std::size_t>(lParam)].OpenCount <= 0) return false;
    ClosePlugin(static_cast<int>(lParam));
    return true;
}

// Drops the loads whatever the open counts are; no form is asked to close first.
void ResetPluginTable() {
    for (auto& kept : keptLoads) kept.reset();
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot)
        PluginTable[static_cast<std::size_t>(slot)] = PlugInfo{};
    ClearReportedOnce();
}

}  // namespace velquor
