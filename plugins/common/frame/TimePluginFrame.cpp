// The shared exports of the program's "Time" plug-ins (see PluginFrame.h),
// apart from the window requests (PluginWindowExports.cpp).

#include <cstring>

#include "plugins/common/ExportGuard.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginFrame.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor::plugin {

void ParametersStored() {
    if (ThisPlugin.parametersStored) ThisPlugin.parametersStored();
}

}  // namespace velquor::plugin

using namespace velquor::plugin;

extern "C" {

VqInteger GetTag(void) { return ThisPlugin.tag; }
const char* GetValidate(void) { return VQ_PLUGIN_VALIDATE; }
const char* GetName(void) { return ThisPlugin.name; }
const char* GetType(void) { return "Time"; }
const char* GetOpenType(void) { return "OnRequest"; }
const char* GetRefreshType(void) { return "Manual"; }
const char* GetDescription(void) { return ThisPlugin.description; }
const char* GetCopyright(void) { return ThisPlugin.copyright; }
const char* GetVersion(void) { return "1.0.0"; }
const char* GetItemsYAxis(void) { return "Boh"; }
const char* GetItemsYScale(void) { return "Boh 0..1"; }
VqInteger GetMaxYScale(void) { return 1; }
VqInteger GetMinYScale(void) { return -1; }
VqInteger GetOffsetYScale(void) { return 1; }
VqInteger GetMemoryAllocation(void) { return StandardMemoryAllocation; }

void SetWindowInfoMode(VqInteger* s1, VqInteger* s2, VqInteger* s3, VqInteger* s4, VqInteger* s5, VqInteger* s6,
                       VqBoolean* s7, const char** s8, VqBoolean* s9, VqBoolean* s10, VqInteger* s11, VqInteger* s12,
                       VqInteger* s13, VqInteger* s14, VqInteger* s15, VqInteger* s16, VqInteger* s17, VqInteger* s18,
                       VqInteger* s19) {
    (void)s11, (void)s12, (void)s13;  // the host's own values, not written
    Guarded([&] { WriteStandardWindowInfo(s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s14, s15, s16, s17, s18, s19); });
}

void GetSharedMemoryScheme(uint8_t toPlug[5], uint8_t toMain[5]) {
    const uint8_t plug[5] = {VQ_SCHEME_NONE, 0, 1, VQ_SCHEME_NONE, VQ_SCHEME_NONE};
    const uint8_t main[5] = {1, 2, VQ_SCHEME_NONE, VQ_SCHEME_NONE, VQ_SCHEME_NONE};
    if (toPlug) std::memcpy(toPlug, plug, 5);
    if (toMain) std::memcpy(toMain, main, 5);
}

void ShareMainToPlugin(const VqInteger* n, const VqInteger* bank) {
    Guarded([&] {
        if (n && bank) velquor::plugin::ShareMainToPlugin(DataKind::Time, *n, *bank);
    });
}

void SharePluginToMain(const VqInteger* n, const VqInteger* bank) {
    Guarded([&] {
        if (n && bank) velquor::plugin::SharePluginToMain(DataKind::Time, *n, *bank);
    });
}

void ActionNow(const VqInteger* n) {
    Guarded([&] {
        if (n) ThisPlugin.action(PluginWindow(), *n);
    });
}

void TestActionNow(const VqInteger* n, const VqInteger* bank) { (void)n, (void)bank; }

void CommandToPlug(VqInteger* a, VqInteger* b, VqInteger* c, VqInteger* d) { (void)a, (void)b, (void)c, (void)d; }

VqExtended GetPlugViewValue(const VqComplexBin* bin) { return bin ? bin->re : 0; }

void GetOctaveValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands) {
    Guarded([&] { WriteNoBandValues(thirdOctaveBands, octaveBands); });
}

}  // extern "C"
