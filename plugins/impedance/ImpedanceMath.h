#pragma once
// The small numeric routines of the impedance analysis: its weighting
// windows and the display values of one bin.
//
// Units: impedance bins hold ohms, so BinMagnitude is |Z| and BinPhaseDeg
// its phase. Only the power view of the two probe channels keeps the
// spectrum scale of the host (factor 2, ConstantMoltSpec, coherent gain):
// ChannelLevelDB.

#include <string>

#include "platform/math/ComplexValue.h"
#include "platform/math/Extended.h"

namespace velquor::ombrix {

constexpr Extended NotSet = -9999999999.0L;
constexpr int MinFftOrder = 12;
constexpr int MaxFftOrder = 16;
constexpr int MaxFftSize = 1 << MaxFftOrder;
// Elements 0..131,104 of every spectrum and curve array.
constexpr int CurveElements = 2 * MaxFftSize + 33;

inline bool IsSet(Extended v) { return v != NotSet; }

// The analysis windows in the order of the window list.
enum class AnalysisWindow { RightBlackmanHarris = 0, RightHamming = 1, Rectangular = 2 };
const char* AnalysisWindowName(AnalysisWindow w);  // "Right-B-H", "Right-Hamming", "Rectangular"

// Weight of sample I of a window of length N. Unknown names weigh 0 after
// the error box "Unknown Weighting Window"; a leading "-" gives 1 - w.
Extended WindowWeight(int I, int N, const std::string& name);
// 1 for the half windows and "Rectangular"; the full windows' coherent gains.
Extended CoherentGain(const std::string& name);
// Resolution factor of the data window (1, 2, 1.52 or 1.37); 0 for a name without one.
Extended ResolutionFactor(const std::string& name);

Extended BinMagnitude(const ComplexValue& bin);  // |bin|
Extended BinPhaseDeg(const ComplexValue& bin);   // degrees, -180..180
// Level of a probe channel's bin in dB, in the host's spectrum scale:
// 20 log10(sqrt(4 |bin|^2 / constantMoltSpec) / g); 0 for a zero bin. A
// constant that is not a positive number counts as 1.
Extended ChannelLevelDB(const ComplexValue& bin, Extended constantMoltSpec, const std::string& windowName);

// a / b by the plug-ins' complex table (code 1).
ComplexValue Divide(const ComplexValue& a, const ComplexValue& b);

}  // namespace velquor::ombrix
