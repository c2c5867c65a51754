#pragma once
// The plug-in manager: finds the plug-in libraries, files them in
// PluginTable by the slot their GetTag names, opens and closes their windows
// and holds the kept load of every open slot. GUI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/shared/SharedTypes.h"
#include "platform/WindowMessages.h"

namespace velquor {

// Names in Folder (not beginning with ".", not folders) whose upper-cased
// form contains the upper-cased Pattern, or, for the pattern ".so", that
// qualify as libraries; appended to List in name order.
void FindPluginFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& list);

// Fills PluginTable from the plug-in folder. Files that crash or hang the
// probe, do not load, do not validate, are "Invisible" or name a slot outside
// 10..255 are left out (with a message, except the two silent refusals).
void ScanPlugins();

bool OpenPlugin(const std::string& fileName);
void ClosePlugin(int slot);
void MinimizePluginForms();
void RestorePluginForms();

// GetPlugViewValue through the slot's kept load; 0 when the slot is closed,
// was never opened or lacks the export.
Extended PluginGetPlugViewValue(const std::string& fileName, ComplexValue bin, int slot);

// The kept load of an open slot, for calls bound through it (nullptr when closed).
class PluginLibrary;
const PluginLibrary* KeptLoad(int slot);

// The application window that plug-ins post their close request to
// (parameter 50). The main window sets it; 0 when none.
void SetPluginHostWindow(WindowHandle handle);
WindowHandle PluginHostWindow();

// The close-request branch of the application-message handler: wParam $0420
// and a slot 10..255 whose open count is above 0 closes that slot. Runs from
// the message queue, never inside the plug-in's own call. True when handled.
bool HandlePluginCloseRequest(std::intptr_t wParam, std::intptr_t lParam);

// Releases every kept load and empties the table (tests; a second scan).
void ResetPluginTable();

}  // namespace velquor
