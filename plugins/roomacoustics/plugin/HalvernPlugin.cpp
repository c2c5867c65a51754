// Halvern: the room-acoustics plug-in. Its window analyses the impulse
// response the host pushes; the chosen channel goes back with its first
// seven samples zeroed (the curve computation zeroes them in the bank).

#include <cstring>

#include "plugins/common/CopClipUnit.h"
#include "plugins/common/OwnedWindow.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/common/VelquorPlugin.h"
#include "plugins/roomacoustics/window/RoomAcousticsForm.h"

namespace {

using namespace velquor::plugin;
using velquor::halvern::TForm1;

// Destroyed with the library: an unload never leaves a window behind.
OwnedWindow<TForm1> Form1;
OwnedWindow<TCopClip> CopClip;

template <typename F>
void Guarded(F f) {
    try {
        f();
    } catch (...) {}
}

}  // namespace

void velquor::plugin::ParametersStored() {}

extern "C" {

VqInteger GetTag(void) { return 132; }
const char* GetValidate(void) { return VQ_PLUGIN_VALIDATE; }
const char* GetName(void) { return "Room Acoustics Plugin"; }
const char* GetType(void) { return "Time"; }
const char* GetOpenType(void) { return "OnRequest"; }
const char* GetRefreshType(void) { return "Manual"; }
const char* GetDescription(void) { return "Room Acoustics functions"; }
const char* GetCopyright(void) { return "Velquor room acoustics"; }
const char* GetVersion(void) { return "1.0.0"; }
const char* GetItemsYAxis(void) { return "Boh"; }
const char* GetItemsYScale(void) { return "Boh 0..1"; }
VqInteger GetMaxYScale(void) { return 1; }
VqInteger GetMinYScale(void) { return -1; }
VqInteger GetOffsetYScale(void) { return 1; }
VqInteger GetMemoryAllocation(void) { return 8389632; }

VqInteger OpenLocalForm(void) {
    Guarded([] {
        if (!Form1) Form1.Reset(new TForm1);
        Form1->show();
        if (!CopClip) CopClip.Reset(new TCopClip(TCopClip::Layout::WithScrollBars));
        Form1->SetCopyWindow(CopClip.get());
    });
    return 0;
}

VqInteger CloseLocalForm(void) {
    Guarded([] {
        Form1.Reset();
        CopClip.Reset();
    });
    return 0;
}

VqInteger MinimizeLocalForm(void) {
    Guarded([] {
        if (!Form1) return;
        Form1->setEnabled(false);
        Form1->hide();
    });
    return 0;
}

VqInteger RestoreLocalForm(void) {
    Guarded([] {
        if (!Form1) return;
        Form1->show();
        Form1->setEnabled(true);
    });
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
    std::memcpy(toPlug, plug, 5);
    std::memcpy(toMain, main, 5);
}

void ShareMainToPlugin(const VqInteger* n, const VqInteger* bank) {
    Guarded([&] { velquor::plugin::ShareMainToPlugin(DataKind::Time, *n, *bank); });
}

void SharePluginToMain(const VqInteger* n, const VqInteger* bank) {
    Guarded([&] { velquor::plugin::SharePluginToMain(DataKind::Time, *n, *bank); });
}

void ActionNow(const VqInteger* n) {
    Guarded([&] {
        if (Form1) Form1->ActionNow(*n);
    });
}

void TestActionNow(const VqInteger*, const VqInteger*) {}

void CommandToPlug(VqInteger*, VqInteger*, VqInteger*, VqInteger*) {}

VqExtended GetPlugViewValue(const VqComplexBin* bin) { return bin ? bin->re : 0; }

void GetOctaveValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands) {
    WriteNoBandValues(thirdOctaveBands, octaveBands);
}

}  // extern "C"
