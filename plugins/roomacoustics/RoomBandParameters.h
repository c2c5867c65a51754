#pragma once
// The room-acoustic parameters of one band (or of the unfiltered signal) of an
// impulse response, and the regression line between the plot's two cursors.
//
// Units: reverberation times, EDT and TS in ms; D50 a fraction 0..1; C50 and
// the custom clarity in dB; NoiseMargin in seconds. -1 marks a result that was
// not computed; an r of 0 marks a fit range too short to fit.

#include <string>

#include "platform/Extended.h"
#include "plugins/roomacoustics/RoomBands.h"
#include "plugins/roomacoustics/RoomDecay.h"

namespace velquor {

struct AcousticParams {
    Extended RT20 = -1, R20 = -1, RT30 = -1, R30 = -1, RTCustom = -1, RCustom = -1;
    Extended EDT = -1, D50 = -1, C50 = -1, CCustom = -1, TS = -1, NoiseMargin = -1;
};

// The chosen channel as the plug-in holds it.
struct RoomData {
    const Extended* Samples = nullptr;  // elements 0..DataLength
    int DataLength = 0;                 // N, at most TimeBankLast
    int SampleRate = 0;                 // Hz
};

struct BandRequest {
    bool FilterOn = true;             // false: the unfiltered signal (BandIndex gives the noise-margin centre)
    int BandIndex = 0;                // into the table FilterType names
    std::string FilterType = "1/1";  // "1/1" octaves, "1/3" third octaves
    Extended RTCustFrom = -10, RTCustTo = -25;  // dB
    Extended EDTFrom = -0.01L, EDTTo = -10;     // dB
    Extended CCustomMs = 80;
};

struct BandEvaluation {
    AcousticParams Params;
    std::string NoiseLabel;  // the noise-window read-out; empty when no noise estimate was made
};

// Evaluates one band. An unknown FilterType shows an information box and
// computes nothing. Data that are zero everywhere give -1 everywhere.
BandEvaluation ComputeBandParams(RoomWorkspace& work, const RoomData& data, const NoiseSettings& noise,
                                 const BandRequest& request);

// The plot's mapping from samples and levels to canvas pixels.
struct PlotGeometry {
    Extended MinTimeMs = 0, MaxTimeMs = 10;  // the displayed time window
    Extended TopGraph = 0, RangeGraph = 100;  // dB at the top edge, dB span of the height
    int PlotLeft = 40, PlotTop = 20, PlotRight = 551, PlotBottom = 253;
};

struct FitLine {
    Extended Intercept = -1, Slope = -1, R = 0;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // X from the paint box's left, Y down from PlotTop
    Extended T1 = 0, L1 = 0, T2 = 0, L2 = 0;  // ms, dB
    Extended T60 = -1;                         // ms
};

// Fits curve[start..end] (the cursor positions, taken within 0..N). When the
// time window holds a single sample (or the dB range is 0) the end points get
// X = Y = -1, outside the plot, so that no line is drawn.
FitLine SchroederFitLine(RoomWorkspace& work, const Extended* curve, int N, int sampleRate, int start, int end,
                         const PlotGeometry& plot);

}  // namespace velquor
