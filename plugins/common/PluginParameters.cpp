/*
 * Takes the host's parameters into the global Params and writes standard answers back through
 * pointers, accepting null on both sides. Take, TakeFlag and Put carry out most transfers, each
 * with its own null check and conversion. MainToPlugParam fills Params and then lets the plug-in
 * derive its values in ParametersStored. PostCloseRequest later reads the window and slot from the
 * same copies, so it depends on an earlier MainToPlugParam having supplied them.
 * WriteStandardWindowInfo uses constants alone and needs no prior call.
 */
#include "plugins/common/PluginParameters.h"

#include "plugins/common/ExportGuard.h"

namespace velquor::plugin {

// Shared by the export, the close request and the plug-in's own code, without a lock.
ParameterCopies Params;

namespace {

// A null source keeps the value of the previous call, or the zero from loading if there was none.
template <typename T, typename P>
void Take(T& target, const P* source) {
    if (source) target = static_cast<T>(*source);
}

// Compares with 0 instead of casting, so a byte of 2 also counts as true.
void TakeFlag(bool& target, const VqBoolean* source) {
    if (source) target = *source != 0;
}

// The cast lets one helper fill both VqInteger and VqBoolean outputs from plain int constants.
template <typename T, typename V>
void Put(T* target, V value) {
    if (target) *target = static_cast<T>(value);
}

}  // namespace

}  // namespace velquor::plugin

using namespace velquor::plugin;

// The argument order is part of the binary interface and must match the declaration in the
// interface header and the host's function type. Many neighbours share a type, so the compiler
// would not notice two of them swapped.
extern "C" VqInteger MainToPlugParam(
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
    const VqInteger* hostWindow, const VqInteger* hostReserved, const VqInteger* pluginSlot) {
    ParameterCopies& p = Params;
    Take(p.DistSpMic1_AB, distSpMic1AB);
    Take(p.DistSpBarr_AC, distSpBarrAC);
    Take(p.WidthBarr_CD, widthBarrCD);
    Take(p.DistBarrMic2_DE, distBarrMic2DE);
    Take(p.HeightSp_FG, heightSpFG);
    Take(p.HeightBarr_FH, heightBarrFH);
    Take(p.DistAxis_IL, distAxisIL);
    Take(p.Temperature, temperature);
    Take(p.SampleRate, sampleRate);
    Take(p.FFTLength, fftLength);
    // Two levels of null differ here: a null windowName keeps the old name, while a null text
    // behind it sets the name to empty. The characters are copied, so the host's text need not
    // outlive the call.
    if (windowName) p.WindowName = *windowName ? *windowName : "";
    Take(p.ConstantMoltLeftScope, constantMoltLeftScope);
    Take(p.ConstantMoltRightScope, constantMoltRightScope);
    Take(p.ConstantMoltSpec, constantMoltSpec);
    TakeFlag(p.AverageRepeat, averageRepeat);
    Take(p.BlocksToBeAveraged, blocksToBeAveraged);
    // The numbered arguments are gathered into arrays so that a loop can store them; argument 1
    // lands at index 0. Null entries are still skipped one by one.
    const VqInteger* fr[5] = {customSignFr1, customSignFr2, customSignFr3, customSignFr4, customSignFr5};
    for (int i = 0; i < 5; ++i) Take(p.CustomSignFr[i], fr[i]);
    // There are four percentages for five frequencies, and six enable flags below, so the three
    // loops have different bounds.
    const VqInteger* perc[4] = {percCustomSignFr1, percCustomSignFr2, percCustomSignFr3, percCustomSignFr4};
    for (int i = 0; i < 4; ++i) Take(p.PercCustomSignFr[i], perc[i]);
    const VqBoolean* enab[6] = {enabCustomSignFr1, enabCustomSignFr2, enabCustomSignFr3,
                                enabCustomSignFr4, enabCustomSignFr5, enabCustomSignFr6};
    for (int i = 0; i < 6; ++i) TakeFlag(p.EnabCustomSignFr[i], enab[i]);
    TakeFlag(p.EnabCustomSignWAV, enabCustomSignWav);
    Take(p.BytesInBuffer, bytesInBuffer);
    Take(p.InputChannels, inputChannels);
    Take(p.StepBlocks, stepBlocks);
    Take(p.SignalType, signalType);
    Take(p.ScopeSelStart, scopeSelStart);
    Take(p.ScopeSelEnd, scopeSelEnd);
    Take(p.IrSelAStart, irSelAStart);
    Take(p.IrSelAEnd, irSelAEnd);
    Take(p.IrSelBStart, irSelBStart);
    Take(p.IrSelBEnd, irSelBEnd);
    TakeFlag(p.ScopeSelExists, scopeSelExists);
    TakeFlag(p.IrSelAExists, irSelAExists);
    TakeFlag(p.IrSelBExists, irSelBExists);
    Take(p.TotPowerPeakLeft, totPowerPeakLeft);
    Take(p.TotPowerPeakRight, totPowerPeakRight);
    Take(p.TotPowerRmsLeft, totPowerRmsLeft);
    Take(p.TotPowerRmsRight, totPowerRmsRight);
    Take(p.HostWindow, hostWindow);
    Take(p.HostReserved, hostReserved);
    Take(p.PluginSlot, pluginSlot);
    // Runs after all the copies are stored, so the plug-in's derived values see the complete new
    // set and not a mixture with the old one.
    Guarded([] { ParametersStored(); });
    return 0;
}

namespace velquor::plugin {

// The parameter numbers are positions in SetWindowInfoMode, which is why s11 to s13 are absent.
void WriteStandardWindowInfo(VqInteger* s1, VqInteger* s2, VqInteger* s3, VqInteger* s4, VqInteger* s5, VqInteger* s6,
                             VqBoolean* s7, const char** s8, VqBoolean* s9, VqBoolean* s10, VqInteger* s14,
                             VqInteger* s15, VqInteger* s16, VqInteger* s17, VqInteger* s18, VqInteger* s19) {
    for (VqInteger* bound : {s1, s2, s3, s4, s5, s6}) Put(bound, -1);
    Put(s7, 0);
    // The host receives a pointer to a string literal, which stays valid while the library is
    // loaded and must not be freed.
    if (s8) *s8 = "Right-B-H";
    Put(s9, 0);
    Put(s10, 0);
    // By position, 10 and 400 are the start and end of the subtracted FFT range, and 20 and 500
    // those of the free-field range.
    Put(s14, 10);
    Put(s15, 400);
    Put(s16, 20);
    Put(s17, 500);
    Put(s18, -1);
    Put(s19, -1);
}

// The request code goes out twice, as the message and as wParam, and lParam tells the host which
// plug-in asks: slot 12 sends 0x0420, 0x0420, 12. A true result means the message was posted, not
// that the window has closed.
bool PostCloseRequest() {
    return VqPostMessage(Params.HostWindow, VQ_CLOSE_REQUEST, VQ_CLOSE_REQUEST, Params.PluginSlot) != 0;
}

}  // namespace velquor::plugin
