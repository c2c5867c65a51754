// The exports of the impedance plug-in: identity, window, parameters and data.

#include <cstring>

#include "plugins/common/OwnedWindow.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/common/VelquorPlugin.h"
#include "plugins/impedance/window/ImpedanceWindow.h"

namespace {

using namespace velquor;
using namespace velquor::plugin;

OwnedWindow<ombrix::TForm1> window;

template <typename F>
void Guarded(F f) {
    try {
        f();
    } catch (...) {}
}

void ShowWindow(bool shown) {
    if (!window) return;
    if (!shown) window->setEnabled(false);
    window->setVisible(shown);
    if (shown) window->setEnabled(true);
}

// Block <-> bank of 80-bit samples.
void Exchange(bool toPlugin, const VqInteger* n, const VqInteger* bank) {
    if (!n || !bank) return;
    if (toPlugin) velquor::plugin::ShareMainToPlugin(DataKind::Time, *n, *bank);
    else velquor::plugin::SharePluginToMain(DataKind::Time, *n, *bank);
}

void PassParameters() {
    const ParameterCopies& p = Params;
    window->HostParametersChanged(p.SampleRate, p.Temperature, p.ConstantMoltSpec,
                                  {p.IrSelAStart, p.IrSelAEnd, p.IrSelBStart, p.IrSelBEnd, p.IrSelAExists,
                                   p.IrSelBExists});
}

}  // namespace

// The host's window name is not this analysis' window: the window list decides.
void velquor::plugin::ParametersStored() {
    Params.WindowName = "Rectangular";
    if (window) PassParameters();
}

extern "C" {

VqInteger GetTag(void) { return 14; }
const char* GetValidate(void) { return VQ_PLUGIN_VALIDATE; }
const char* GetName(void) { return "Impedance Plugin"; }
const char* GetType(void) { return "Time"; }
const char* GetOpenType(void) { return "OnRequest"; }
const char* GetRefreshType(void) { return "Manual"; }
const char* GetDescription(void) { return "Impedance and Thiele/Small computation"; }
const char* GetCopyright(void) { return "Velquor"; }
const char* GetVersion(void) { return "1.0.0"; }
const char* GetItemsYAxis(void) { return "Boh"; }
const char* GetItemsYScale(void) { return "Boh 0..1"; }
VqInteger GetMaxYScale(void) { return 1; }
VqInteger GetMinYScale(void) { return -1; }
VqInteger GetOffsetYScale(void) { return 1; }
VqInteger GetMemoryAllocation(void) { return 8389632; }

VqInteger OpenLocalForm(void) {
    Guarded([] {
        if (!window) {
            window.Reset(new ombrix::TForm1(TimeBank, Params.SampleRate, Params.FFTLength));
            PassParameters();
            window->OnCloseRequest = [] { PostCloseRequest(); };
            window->OnSelectionsChanged = [](const ombrix::Selections& s) {
                Params.IrSelAStart = s.AStart, Params.IrSelAEnd = s.AEnd, Params.IrSelAExists = s.AExists;
                Params.IrSelBStart = s.BStart, Params.IrSelBEnd = s.BEnd, Params.IrSelBExists = s.BExists;
            };
        }
        window->show();
    });
    return 0;
}

VqInteger CloseLocalForm(void) {
    Guarded([] { window.Reset(); });
    return 0;
}

// Hidden windows are disabled first and enabled last, so that no input reaches a hidden one.
VqInteger MinimizeLocalForm(void) {
    Guarded([] { ShowWindow(false); });
    return 0;
}

VqInteger RestoreLocalForm(void) {
    Guarded([] { ShowWindow(true); });
    return 0;
}

void SetWindowInfoMode(VqInteger* s1, VqInteger* s2, VqInteger* s3, VqInteger* s4, VqInteger* s5, VqInteger* s6,
                       VqBoolean* s7, const char** s8, VqBoolean* s9, VqBoolean* s10, VqInteger*, VqInteger*,
                       VqInteger*, VqInteger* s14, VqInteger* s15, VqInteger* s16, VqInteger* s17, VqInteger* s18,
                       VqInteger* s19) {
    Guarded([&] { WriteStandardWindowInfo(s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s14, s15, s16, s17, s18, s19); });
}

void GetSharedMemoryScheme(uint8_t toPlug[5], uint8_t toMain[5]) {
    const uint8_t plug[5] = {255, 0, 1, 255, 255}, main[5] = {1, 2, 255, 255, 255};
    if (toPlug) std::memcpy(toPlug, plug, 5);
    if (toMain) std::memcpy(toMain, main, 5);
}

void ShareMainToPlugin(const VqInteger* n, const VqInteger* bank) {
    Guarded([&] { Exchange(true, n, bank); });
}

void SharePluginToMain(const VqInteger* n, const VqInteger* bank) {
    Guarded([&] { Exchange(false, n, bank); });
}

void ActionNow(const VqInteger* n) {
    Guarded([&] {
        if (n && window) window->ActionNow(ClampExchangeCount(*n));
    });
}

void TestActionNow(const VqInteger*, const VqInteger*) {}
void CommandToPlug(VqInteger*, VqInteger*, VqInteger*, VqInteger*) {}
VqExtended GetPlugViewValue(const VqComplexBin* bin) { return bin ? bin->re : 0; }

void GetOctaveValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands) {
    WriteNoBandValues(thirdOctaveBands, octaveBands);
}

}  // extern "C"
