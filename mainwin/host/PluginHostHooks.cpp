/*
 * Puts one stateless object between the measurement core and the plug-in functions, so the core
 * reaches them through an interface and a function pointer. Each override forwards its arguments
 * unchanged to the free function of the same name. The core has this route only between install
 * and remove.
 */
#include "mainwin/host/PluginHostHooks.h"

#include "core/host/PluginHost.h"
#include "core/scales/BinDisplayValue.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginManager.h"

namespace velquor {

namespace {

class CorePluginHost final : public PluginHost {
public:
    void SendMainToPlugParam(const std::string& fileName, int slot) override {
        // The qualifier is needed: unqualified, the name would find this member and recurse
        // without end.
        velquor::SendMainToPlugParam(fileName, slot);
    }
    void PluginSetWindowInfoMode(const std::string& fileName, PluginWindowInfo& info) override {
        velquor::PluginSetWindowInfoMode(fileName, info);
    }
    void PluginGetOctaveValues(const std::string& fileName, int slot, Extended* thirdOctaveBands,
                               Extended* octaveBands) override {
        velquor::PluginGetOctaveValues(fileName, slot, thirdOctaveBands, octaveBands);
    }
    void RunPluginAction(const std::string& fileName, int slot) override { velquor::RunPluginAction(fileName, slot); }
    void MinimizePluginForms() override { velquor::MinimizePluginForms(); }
    void RestorePluginForms() override { velquor::RestorePluginForms(); }
};

CorePluginHost services;

}  // namespace

void InstallPluginHostHooks() {
    SetPluginHost(&services);
    PlugViewValueHook = PluginGetPlugViewValue;
}

void RemovePluginHostHooks() {
    // Takes back only its own registration; another host set since then stays.
    if (CurrentPluginHost() == &services) SetPluginHost(nullptr);
    PlugViewValueHook = nullptr;
}

}  // namespace velquor
