/* A plug-in written in C from the interface header alone: a "Time" plug-in
   with two banks that gives back what it received. With PC_WRITES_PARAMETERS
   its MainToPlugParam writes nonsense through every parameter it was handed,
   although all of them are the host's to read only. */
#include <string.h>

#include "plugins/common/VelquorPlugin.h"

/* Bank indices run from 0 to VQ_TIME_BANK_LAST inclusive, hence the extra element. Count caps its
   result at this same number, which keeps both copy loops inside a row. */
#define BANK_ELEMENTS (VQ_TIME_BANK_LAST + 1)

/* Static, so both rows are zero after a fresh load and keep their contents between
   ShareMainToPlugin and SharePluginToMain. */
static VqExtended banks[2][BANK_ELEMENTS];
/* The first two stay 0 until MainToPlugParam fills them, and the close request in CommandToPlug
   relies on both. */
static VqInteger hostWindow, slot, windowOpen, actions;

VqInteger GetTag(void) { return 77; }
const char* GetValidate(void) { return VQ_PLUGIN_VALIDATE; }
const char* GetName(void) { return "Plain C Plugin"; }
const char* GetType(void) { return "Time"; }
const char* GetOpenType(void) { return "OnRequest"; }
const char* GetRefreshType(void) { return "Manual"; }
const char* GetDescription(void) { return "Gives its data back"; }
/* A null pointer, not an empty string; the lifecycle test expects the host to turn it into empty
   Credits. */
const char* GetCopyright(void) { return 0; }
const char* GetVersion(void) { return "1.0.0"; }
const char* GetItemsYAxis(void) { return "C"; }
const char* GetItemsYScale(void) { return "C 0..1"; }
VqInteger GetMaxYScale(void) { return 1; }
VqInteger GetMinYScale(void) { return 0; }
VqInteger GetOffsetYScale(void) { return 0; }
VqInteger GetMemoryAllocation(void) { return (VqInteger)sizeof banks; }

/* Sets a flag rather than counting, so after two opens a single CloseLocalForm already reports the
   window as closed. */
VqInteger OpenLocalForm(void) {
    windowOpen = 1;
    return 0;
}
VqInteger CloseLocalForm(void) {
    windowOpen = 0;
    return 0;
}
VqInteger MinimizeLocalForm(void) { return 0; }
VqInteger RestoreLocalForm(void) { return 0; }

VqInteger MainToPlugParam(const VqInteger* p1, const VqInteger* p2, const VqInteger* p3, const VqInteger* p4,
                          const VqInteger* p5, const VqInteger* p6, const VqInteger* p7, const VqInteger* p8,
                          const VqInteger* p9, const VqInteger* p10, const char* const* p11, const VqExtended* p12,
                          const VqExtended* p13, const VqExtended* p14, const VqBoolean* p15, const VqInteger* p16,
                          const VqInteger* p17, const VqInteger* p18, const VqInteger* p19, const VqInteger* p20,
                          const VqInteger* p21, const VqInteger* p22, const VqInteger* p23, const VqInteger* p24,
                          const VqInteger* p25, const VqBoolean* p26, const VqBoolean* p27, const VqBoolean* p28,
                          const VqBoolean* p29, const VqBoolean* p30, const VqBoolean* p31, const VqBoolean* p32,
                          const VqInteger* p33, const VqInteger* p34, const VqInteger* p35, const VqInteger* p36,
                          const VqInteger* p37, const VqInteger* p38, const VqInteger* p39, const VqInteger* p40,
                          const VqInteger* p41, const VqInteger* p42, const VqBoolean* p43, const VqBoolean* p44,
                          const VqBoolean* p45, const VqExtended* p46, const VqExtended* p47, const VqExtended* p48,
                          const VqExtended* p49, const VqInteger* p50, const VqInteger* p51, const VqInteger* p52) {
    (void)p1;
    (void)p2;
    (void)p3;
    (void)p4;
    (void)p5;
    (void)p6;
    (void)p7;
    (void)p8;
    (void)p9;
    (void)p10;
    (void)p11;
    (void)p12;
    (void)p13;
    (void)p14;
    (void)p15;
    (void)p16;
    (void)p17;
    (void)p18;
    (void)p19;
    (void)p20;
    (void)p21;
    (void)p22;
    (void)p23;
    (void)p24;
    (void)p25;
    (void)p26;
    (void)p27;
    (void)p28;
    (void)p29;
    (void)p30;
    (void)p31;
    (void)p32;
    (void)p33;
    (void)p34;
    (void)p35;
    (void)p36;
    (void)p37;
    (void)p38;
    (void)p39;
    (void)p40;
    (void)p41;
    (void)p42;
    (void)p43;
    (void)p44;
    (void)p45;
    (void)p46;
    (void)p47;
    (void)p48;
    (void)p49;
    (void)p51;
    /* Copied by value, so later calls do not depend on the host's pointers staying valid. Both
       reads come before the optional overwriting below. */
    hostWindow = *p50;
    slot = *p52;
#ifdef PC_WRITES_PARAMETERS
    {
        /* Grouped by type so that each store has the right width. p50 and p52 are not listed and
           keep the host's values; p11 is a text pointer and is overwritten separately. */
        const VqInteger* integers[] = {p1,  p2,  p3,  p4,  p5,  p6,  p7,  p8,  p9,  p10, p16, p17, p18, p19, p20, p21,
                                       p22, p23, p24, p25, p33, p34, p35, p36, p37, p38, p39, p40, p41, p42, p51};
        const VqBoolean* flags[] = {p15, p26, p27, p28, p29, p30, p31, p32, p43, p44, p45};
        const VqExtended* numbers[] = {p12, p13, p14, p46, p47, p48, p49};
        size_t i;
        for (i = 0; i < sizeof integers / sizeof integers[0]; ++i) *(VqInteger*)integers[i] = -123456789;
        for (i = 0; i < sizeof flags / sizeof flags[0]; ++i) *(VqBoolean*)flags[i] = 0x5A;
        /* The L suffix matters: -1e4000 lies far beyond the range of a double. */
        for (i = 0; i < sizeof numbers / sizeof numbers[0]; ++i) *(VqExtended*)numbers[i] = -1e4000L;
        *(const char**)p11 = "Not the host's";
    }
#endif
    return 0;
}

/* s11 to s13 are left as the caller set them. The text handed out through s8 is a literal inside
   this library, so its pointer is good only while the library stays loaded. */
void SetWindowInfoMode(VqInteger* s1, VqInteger* s2, VqInteger* s3, VqInteger* s4, VqInteger* s5, VqInteger* s6,
                       VqBoolean* s7, const char** s8, VqBoolean* s9, VqBoolean* s10, VqInteger* s11, VqInteger* s12,
                       VqInteger* s13, VqInteger* s14, VqInteger* s15, VqInteger* s16, VqInteger* s17, VqInteger* s18,
                       VqInteger* s19) {
    (void)s11;
    (void)s12;
    (void)s13;
    *s1 = *s2 = *s3 = *s4 = *s5 = *s6 = -1;
    *s7 = *s9 = *s10 = 0;
    *s8 = "Right-B-H";
    *s14 = 10;
    *s15 = 400;
    *s16 = 20;
    *s17 = 500;
    *s18 = *s19 = -1;
}

/* The array sizes in the parameter list are not enforced by C; the caller must provide room for
   five bytes in each. */
void GetSharedMemoryScheme(uint8_t toPlug[5], uint8_t toMain[5]) {
    static const uint8_t plug[5] = {255, 0, 1, 255, 255}, main[5] = {1, 2, 255, 255, 255};
    memcpy(toPlug, plug, 5);
    memcpy(toMain, main, 5);
}

/* Turns a last index into an element count: 3 gives 4 elements (0 to 3), and -1 or anything lower
   gives 0. Clamping comes before the addition, so a huge n cannot overflow. */
static VqInteger Count(VqInteger n) {
    if (n < -1) n = -1;
    if (n > VQ_TIME_BANK_LAST) n = VQ_TIME_BANK_LAST;
    return n + 1;
}

void ShareMainToPlugin(const VqInteger* n, const VqInteger* bank) {
    unsigned char* block = VqSharedBlock();
    VqInteger k, count = Count(*n);
    /* The bank must be checked before it indexes a row. Too high a number shows a box, a negative
       one returns silently, and neither changes stored data. */
    if (*bank > 1) {
        VqErrorBox("ShareMainToPlugin: Illegal Bank call ERROR");
        return;
    }
    if (*bank < 0) return;
    for (k = 0; k < count; ++k) {
        /* Cleared first so that without a shared block the element reads 0 instead of a value from
           an earlier exchange. Elements from count onwards keep their old contents. */
        banks[*bank][k] = 0;
        /* Elements are packed at VQ_TIME_ELEMENT_BYTES intervals, which need not suit the
           alignment of VqExtended; memcpy copes with that. Widening k first makes the offset a
           long calculation. */
        if (block) memcpy(&banks[*bank][k], block + (long)k * VQ_TIME_ELEMENT_BYTES, VQ_TIME_ELEMENT_BYTES);
    }
}

void SharePluginToMain(const VqInteger* n, const VqInteger* bank) {
    unsigned char* block = VqSharedBlock();
    VqInteger k, count = Count(*n);
    /* Bank 2 passes this check without a box but is turned away below, since only rows 0 and 1
       exist. */
    if (*bank > 2) {
        VqErrorBox("SharePluginToMain: Illegal Bank call ERROR");
        return;
    }
    /* Without a block there is nowhere to write, so the call ends with the banks unchanged. */
    if (*bank < 0 || *bank > 1 || !block) return;
    for (k = 0; k < count; ++k)
        memcpy(block + (long)k * VQ_TIME_ELEMENT_BYTES, &banks[*bank][k], VQ_TIME_ELEMENT_BYTES);
}

void ActionNow(const VqInteger* n) {
    (void)n;
    /* Only counts the run and leaves the banks alone, which is why the host gets back exactly the
       values it sent. */
    ++actions;
}
void TestActionNow(const VqInteger* n, const VqInteger* bank) {
    (void)n;
    (void)bank;
}

/* A = 100: B = window open, C = actions, D = slot; A = 101 posts the close request. */
void CommandToPlug(VqInteger* a, VqInteger* b, VqInteger* c, VqInteger* d) {
    /* Any code other than 100 and 101 leaves b, c and d as the caller passed them. */
    if (*a == 100) {
        *b = windowOpen;
        *c = actions;
        *d = slot;
    }
    /* Needs an earlier MainToPlugParam for the window and slot. windowOpen does not change here;
       it is cleared only when CloseLocalForm is called. */
    if (*a == 101) *b = VqPostMessage(hostWindow, VQ_CLOSE_REQUEST, VQ_CLOSE_REQUEST, slot);
}

VqExtended GetPlugViewValue(const VqComplexBin* bin) { return bin->re; }

void GetOctaveValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands) {
    (void)thirdOctaveBands;
    (void)octaveBands;
}
