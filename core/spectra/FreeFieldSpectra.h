#pragma once
// Spectra that plug-ins request against the free-field reference impulse
// response (FreeFieldIrData, FreeFieldIr): the subtraction of the aligned
// reference from impulse response 1, and the transmission pair.
//
// A request that cannot be served (no reference loaded, a zero peak, a
// destination bank outside 0..4) changes no bank and is reported once: the
// same report is not shown again until a request succeeds.

#include <string>

namespace velquor {

// Weights each difference sample by its index (set at start-up, never cleared).
extern bool SubtractionIndexWeighting;

// Samples per difference work array: indices 0..4096.
constexpr int SubtractionWorkLast = 4096;

// Impulse response 1 minus the reference aligned on its peak
// (FreeFieldIr.PeakIndex + offset - IrPeakIndex1) and scaled to the same peak
// (FreeFieldIr.PeakValue / IrPeak1), over refStart..refEnd limited to
// 0..4096; reference samples outside FreeFieldIrData count as not there.
// Then the windowed transform of the difference (diffStart..diffEnd) into
// diffBank and of the aligned, scaled reference (refFftStart..refFftEnd) into
// refBank.
void SubtractionSpectra(int refStart, int refEnd, int offset, int diffStart, int diffEnd, int refFftStart,
                        int refFftEnd, int diffBank, int refBank, const std::string& windowName);

// Windowed transforms of impulse response 1 over aStart..aEnd into aBank and
// of the reference (not aligned, not scaled) over bStart..bEnd into bBank.
void TransmissionSpectra(int aStart, int aEnd, int bStart, int bEnd, int aBank, int bBank,
                         const std::string& windowName);

// Forgets what was reported (tests).
void ResetFreeFieldSpectraReports();

}  // namespace velquor
