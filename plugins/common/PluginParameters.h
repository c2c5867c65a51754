#pragma once
// The plug-in's copies of the host's 52 parameters and its standard answers
// to SetWindowInfoMode, the same in every plug-in. Copies live in the
// library's globals: zero and empty at each load, kept until the next call.

#include <string>

#include "platform/math/Extended.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor::plugin {

struct ParameterCopies {
    int DistSpMic1_AB = 0, DistSpBarr_AC = 0, WidthBarr_CD = 0, DistBarrMic2_DE = 0;
    int HeightSp_FG = 0, HeightBarr_FH = 0, DistAxis_IL = 0, Temperature = 0;
    int SampleRate = 0, FFTLength = 0;
    std::string WindowName;
    Extended ConstantMoltLeftScope = 0, ConstantMoltRightScope = 0, ConstantMoltSpec = 0;
    bool AverageRepeat = false;
    int BlocksToBeAveraged = 0;
    int CustomSignFr[5] = {};
    int PercCustomSignFr[4] = {};
    bool EnabCustomSignFr[6] = {};
    bool EnabCustomSignWAV = false;
    int BytesInBuffer = 0, InputChannels = 0, StepBlocks = 0, SignalType = 0;
    int ScopeSelStart = 0, ScopeSelEnd = 0, IrSelAStart = 0, IrSelAEnd = 0, IrSelBStart = 0, IrSelBEnd = 0;
    bool ScopeSelExists = false, IrSelAExists = false, IrSelBExists = false;
    Extended TotPowerPeakLeft = 0, TotPowerPeakRight = 0, TotPowerRmsLeft = 0, TotPowerRmsRight = 0;
    int HostWindow = 0, HostReserved = 0, PluginSlot = 0;
};

extern ParameterCopies Params;

// plugins/common defines the export MainToPlugParam for every plug-in: it
// stores each argument in Params (a null pointer leaves its copy alone) and
// then calls ParametersStored, which each plug-in defines for its derived
// values. A plug-in therefore does not define MainToPlugParam itself.
void ParametersStored();

// Writes the standard window requests: no forced selection (six -1 bounds,
// false flags), window "Right-B-H", ranges 10, 400, 20, 500, banks -1.
// Outputs 11 to 13 are left as the host filled them.
void WriteStandardWindowInfo(VqInteger* s1, VqInteger* s2, VqInteger* s3, VqInteger* s4, VqInteger* s5, VqInteger* s6,
                             VqBoolean* s7, const char** s8, VqBoolean* s9, VqBoolean* s10, VqInteger* s14,
                             VqInteger* s15, VqInteger* s16, VqInteger* s17, VqInteger* s18, VqInteger* s19);

// Posts the close request of the plug-in window to the host (queued there).
bool PostCloseRequest();

}  // namespace velquor::plugin
