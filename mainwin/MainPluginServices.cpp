/*
 * Connects the main window to the plug-in functions of the host module. The object registers
 * itself and installs the hooks when it is built, forwards its calls while it lives, and undoes
 * both on destruction. The plug-in report walks the shared PluginTable, which a scan has to fill
 * before there is something to list.
 */
#include "mainwin/MainPluginServices.h"

#include <QApplication>

#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginHostHooks.h"
#include "mainwin/host/PluginManager.h"
#include "mainwin/host/SharedMemory.h"
#include "platform/MessageBox.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor {

MainPluginServices::MainPluginServices() {
    SetPluginServices(this);
    InstallPluginHostHooks();
}

MainPluginServices::~MainPluginServices() {
    RemovePluginHostHooks();
    SetPluginHostWindow(NoWindow);
    // An object that has registered itself since then keeps its registration; only this object's
    // own pointer is cleared, so it cannot dangle.
    if (PluginServices() == this) SetPluginServices(nullptr);
}

void MainPluginServices::SetHostWindow(WindowHandle window) { SetPluginHostWindow(window); }

// The qualifier is needed here and in the forwards below: a plain ScanPlugins() would find this
// member first and call itself without end.
void MainPluginServices::ScanPlugins() { velquor::ScanPlugins(); }

void MainPluginServices::MapSharedMemory() { velquor::MapSharedMemory(); }  // a failure is reported there

void MainPluginServices::UnmapSharedMemory() { velquor::UnmapSharedMemory(); }

bool MainPluginServices::OpenPlugin(const std::string& fileName) { return velquor::OpenPlugin(fileName); }

void MainPluginServices::ClosePlugin(int slot) { velquor::ClosePlugin(slot); }

void MainPluginServices::PluginCloseRequest(int slot) { HandlePluginCloseRequest(VQ_CLOSE_REQUEST, slot); }

void MainPluginServices::ShowPluginsInfo() {
    MinimizePluginForms();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string text = PluginsInfoText();
    // The wait cursor covers only the self-tests behind the text and is gone before the box waits
    // for the user.
    QApplication::restoreOverrideCursor();
    MessageDlg(text, MsgType::Information);
    RestorePluginForms();
}

std::string PluginsInfoText() {
    std::string text = "External Plugins:";
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot) {
        const PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
        if (row.Validate != VQ_PLUGIN_VALIDATE || row.DataType == "Invisible") continue;
        const bool exchangeWorks = TestPluginDataExchange(row.FileName);  // run for every type
        text += "\r\r" + row.Name + ", Vr." + row.Version + ", Type: " + row.DataType;
        if (row.DataType == "Frequency") text += exchangeWorks ? ", Data exchange: OK" : ", Data exchange NOT Working";
        text += "\rCredits: " + row.Credits;
    }
    return text;
}

}  // namespace velquor
