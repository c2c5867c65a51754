/*
 * The plug-in interface: the 29 functions every plug-in library exports by
 * name, the constants host and plug-ins share, and the few C services of
 * plugins/common a plug-in may call.
 *
 * Calling rules (host and plug-ins alike):
 * - C linkage and the platform's C calling convention.
 * - Every argument points to the caller's variable, also where it is only read.
 * - VqInteger is 32-bit signed; VqBoolean is one byte holding 0 or 1;
 *   VqExtended is the x87 80-bit long double in memory.
 * - Texts are UTF-8, zero-terminated, owned by the plug-in and valid while it
 *   is loaded; the host copies them at once and reads a null pointer as "".
 * - No export lets an exception or a signal escape to the host.
 *
 * A plug-in exports exactly these 29 names and nothing else.
 */
#ifndef VELQUOR_PLUGIN_H
#define VELQUOR_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t VqInteger;
typedef uint8_t VqBoolean;
typedef long double VqExtended;

/* One frequency bin as the host's data banks hold it. */
typedef struct VqComplexBin {
    double re;
    double im;
} VqComplexBin;

/* ---- shared constants ------------------------------------------------- */

#define VQ_PLUGIN_VALIDATE "VelquorWinPlugin"
#define VQ_FIRST_SLOT 10
#define VQ_LAST_SLOT 255

/* The exchange block: POSIX shared memory named "/" VQ_SHARED_BLOCK_NAME "-" + the
   user id in decimal, mode 0600, created by the host. Time and Scope element k
   is at byte 10k (little-endian x87 80-bit), Frequency element k at 16k (two
   little-endian doubles, real part first). */
#define VQ_SHARED_BLOCK_NAME "mplkjj_jakxwc_______________________________VjYBbQpRo"
#define VQ_SHARED_BLOCK_SIZE 4194816
#define VQ_TIME_ELEMENT_BYTES 10
#define VQ_FREQUENCY_ELEMENT_BYTES 16

/* Plug-in exchange banks hold elements 0..VQ_TIME_BANK_LAST; N is clamped to -1..that. */
#define VQ_TIME_BANK_LAST 262176
#define VQ_SCHEME_NONE 255

/* Message posted to the host window (parameter 50) with wParam VQ_CLOSE_REQUEST
   and lParam the plug-in's slot (parameter 52). */
#define VQ_CLOSE_REQUEST 0x0420

/* The host's exchange self-test: it sends VQ_TEST_VALUE, twice it and four times
   it in elements 0, N/2 and N (real and imaginary part alike) with N = VQ_TEST_N.
   A plug-in passes when its TestActionNow multiplies the real parts of those
   elements by VQ_TEST_FACTOR_RE and the imaginary parts by VQ_TEST_FACTOR_IM.
   All three are exact binary fractions. */
#define VQ_TEST_N 262144
#define VQ_TEST_VALUE 0x1p-3
#define VQ_TEST_FACTOR_RE 0x1.8p+1
#define VQ_TEST_FACTOR_IM 0x1p-1

#if defined(__GNUC__)
#define VQ_EXPORT __attribute__((visibility("default")))
#else
#define VQ_EXPORT
#endif

/* ---- identity (no arguments) ----------------------------------------- */
VQ_EXPORT VqInteger GetTag(void);              /* slot 10..255 */
VQ_EXPORT const char* GetValidate(void);       /* VQ_PLUGIN_VALIDATE */
VQ_EXPORT const char* GetName(void);           /* display name */
VQ_EXPORT const char* GetType(void);           /* "Frequency", "Time", "Scope" or "Invisible" */
VQ_EXPORT const char* GetOpenType(void);       /* "OnRequest" or "FreqAlone" */
VQ_EXPORT const char* GetRefreshType(void);    /* "Manual" or "Auto" */
VQ_EXPORT const char* GetDescription(void);    /* one line */
VQ_EXPORT const char* GetCopyright(void);      /* credits line */
VQ_EXPORT const char* GetVersion(void);        /* version text */
VQ_EXPORT const char* GetItemsYAxis(void);     /* Y-axis item of a host window of the plug-in */
VQ_EXPORT const char* GetItemsYScale(void);    /* Y-scale item */
VQ_EXPORT VqInteger GetMaxYScale(void);        /* Y top */
VQ_EXPORT VqInteger GetMinYScale(void);        /* Y bottom */
VQ_EXPORT VqInteger GetOffsetYScale(void);     /* Y mode: 0 linear from 0, 1 symmetric, 2 dB */
VQ_EXPORT VqInteger GetMemoryAllocation(void); /* bytes the plug-in uses */

/* ---- windows (result 0, ignored) -------------------------------------- */
VQ_EXPORT VqInteger OpenLocalForm(void);     /* create and show the window */
VQ_EXPORT VqInteger CloseLocalForm(void);    /* free the windows; nothing when none is open */
VQ_EXPORT VqInteger MinimizeLocalForm(void); /* disable, then hide */
VQ_EXPORT VqInteger RestoreLocalForm(void);  /* show, then enable */

/* ---- parameters ------------------------------------------------------- */
/* The host's measurement values, in this order; all read-only for the plug-in. */
VQ_EXPORT VqInteger MainToPlugParam(
    const VqInteger* distSpMic1AB, const VqInteger* distSpBarrAC, const VqInteger* widthBarrCD,
    const VqInteger* distBarrMic2DE, const VqInteger* heightSpFG, const VqInteger* heightBarrFH,
    const VqInteger* distAxisIL, const VqInteger* temperature, const VqInteger* sampleRate, const VqInteger* fftLength,
    const char* const* windowName, const VqExtended* constantMoltLeftScope, const VqExtended* constantMoltRightScope,
    const VqExtended* constantMoltSpec, const VqBoolean* averageRepeat, const VqInteger* blocksToBeAveraged,
    const VqInteger* customSignFr1, const VqInteger* customSignFr2, const VqInteger* customSignFr3,
    const VqInteger* customSignFr4, const VqInteger* customSignFr5, const VqInteger* percCustomSignFr1,
    const VqInteger* percCustomSignFr2, const VqInteger* percCustomSignFr3, const VqInteger* percCustomSignFr4,
    const VqBoolean* enabCustomSignFr1, const VqBoolean* enabCustomSignFr2, const VqBoolean* enabCustomSignFr3,
    const VqBoolean* enabCustomSignFr4, const VqBoolean* enabCustomSignFr5, const VqBoolean* enabCustomSignFr6,
    const VqBoolean* enabCustomSignWav, const VqInteger* bytesInBuffer, const VqInteger* inputChannels,
    const VqInteger* stepBlocks, const VqInteger* signalType, const VqInteger* scopeSelStart,
    const VqInteger* scopeSelEnd, const VqInteger* irSelAStart, const VqInteger* irSelAEnd,
    const VqInteger* irSelBStart, const VqInteger* irSelBEnd, const VqBoolean* scopeSelExists,
    const VqBoolean* irSelAExists, const VqBoolean* irSelBExists, const VqExtended* totPowerPeakLeft,
    const VqExtended* totPowerPeakRight, const VqExtended* totPowerRmsLeft, const VqExtended* totPowerRmsRight,
    const VqInteger* hostWindow, const VqInteger* hostReserved, const VqInteger* pluginSlot);

/* The plug-in's requests about its data; outputs 11..13 come filled by the host. */
VQ_EXPORT void SetWindowInfoMode(VqInteger* forcedScopeSelStart, VqInteger* forcedScopeSelEnd,
                                 VqInteger* forcedIrSelAStart, VqInteger* forcedIrSelAEnd, VqInteger* forcedIrSelBStart,
                                 VqInteger* forcedIrSelBEnd, VqBoolean* forcedDataSelection,
                                 const char** dataWindowType, VqBoolean* forcedDataSubtraction,
                                 VqBoolean* transmissionMeasurement, VqInteger* irPeakIndex1, VqInteger* irPeakIndex2,
                                 VqInteger* micPosition, VqInteger* subtractedFftStart, VqInteger* subtractedFftEnd,
                                 VqInteger* freeFieldFftStart, VqInteger* freeFieldFftEnd, VqInteger* infoReserved18,
                                 VqInteger* infoReserved19);

/* ---- data exchange ---------------------------------------------------- */
/* toPlug[p]: plug-in bank receiving host source p; toMain[b]: host destination of bank b. */
VQ_EXPORT void GetSharedMemoryScheme(uint8_t toPlug[5], uint8_t toMain[5]);
VQ_EXPORT void ShareMainToPlugin(const VqInteger* n, const VqInteger* bank); /* block -> bank, 0..N */
VQ_EXPORT void SharePluginToMain(const VqInteger* n, const VqInteger* bank); /* bank -> block, 0..N */
VQ_EXPORT void ActionNow(const VqInteger* n);                                /* new data is there */
VQ_EXPORT void TestActionNow(const VqInteger* n, const VqInteger* bank);     /* the host's self-test */
VQ_EXPORT void CommandToPlug(VqInteger* a, VqInteger* b, VqInteger* c, VqInteger* d);
VQ_EXPORT VqExtended GetPlugViewValue(const VqComplexBin* bin); /* plotted value of a bin */
/* Element 0 of the host's rows: third-octave bands 0..43 and octave bands 0..16. */
VQ_EXPORT void GetOctaveValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands);

/* ---- services of plugins/common (not exports) -------------------------- */
/* Posts a message to a window of the host process; 0 when the window is gone. */
int VqPostMessage(VqInteger window, uint32_t message, intptr_t wParam, intptr_t lParam);
/* The host's error box with one OK button ("\r" breaks lines). */
void VqErrorBox(const char* text);
/* The exchange block, mapped read/write and kept until the library unloads;
   null when the host holds none (or one of another owner or size). */
unsigned char* VqSharedBlock(void);

/* Function types the host binds by name. */
typedef VqInteger (*VqIntegerFunction)(void);
typedef const char* (*VqTextFunction)(void);
typedef void (*VqSchemeFunction)(uint8_t*, uint8_t*);
typedef void (*VqExchangeFunction)(const VqInteger*, const VqInteger*);
typedef void (*VqActionFunction)(const VqInteger*);
typedef void (*VqCommandFunction)(VqInteger*, VqInteger*, VqInteger*, VqInteger*);
typedef VqExtended (*VqViewValueFunction)(const VqComplexBin*);
typedef void (*VqOctaveFunction)(VqExtended*, VqExtended*);
typedef VqInteger (*VqMainToPlugParamFunction)(
    const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*,
    const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*, const char* const*, const VqExtended*,
    const VqExtended*, const VqExtended*, const VqBoolean*, const VqInteger*, const VqInteger*, const VqInteger*,
    const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*,
    const VqInteger*, const VqBoolean*, const VqBoolean*, const VqBoolean*, const VqBoolean*, const VqBoolean*,
    const VqBoolean*, const VqBoolean*, const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*,
    const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*, const VqInteger*,
    const VqBoolean*, const VqBoolean*, const VqBoolean*, const VqExtended*, const VqExtended*, const VqExtended*,
    const VqExtended*, const VqInteger*, const VqInteger*, const VqInteger*);
typedef void (*VqSetWindowInfoModeFunction)(VqInteger*, VqInteger*, VqInteger*, VqInteger*, VqInteger*, VqInteger*,
                                            VqBoolean*, const char**, VqBoolean*, VqBoolean*, VqInteger*, VqInteger*,
                                            VqInteger*, VqInteger*, VqInteger*, VqInteger*, VqInteger*, VqInteger*,
                                            VqInteger*);

#ifdef __cplusplus
}
#endif

#endif /* VELQUOR_PLUGIN_H */
