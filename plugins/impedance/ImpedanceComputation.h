#pragma once
// The impedance of a probe: the load in series with R1, one channel across
// the load and the other across R1. New data is scanned for its length, the
// channels are aligned on the R1 channel's peak, windowed over the data
// length, transformed and divided; the calibration and R1 turn the ratio
// into ohms.
//
// Index conventions: bank element i holds sample i; element k of every
// spectrum and curve holds bin k (k x rate / FFTSize Hz), 0..FFTSize (bin
// FFTSize repeats bin 0). Impedance curves hold ohms.
// GUI thread only; all arrays are allocated once with the object.

#include <array>
#include <string>
#include <vector>

#include "plugins/common/PluginExchange.h"
#include "plugins/impedance/ImpedanceMath.h"
#include "plugins/impedance/ProbeCalibration.h"

namespace velquor::ombrix {

using TimeBanks = std::array<std::array<Extended, plugin::BankElements>, 2>;
using Curve = std::vector<ComplexValue>;  // CurveElements entries

// The analysis controls as the window shows them.
struct AnalysisSettings {
    int FftIndex = 0;  // item of the FFT size list: 2^(12 + index) points
    AnalysisWindow Window = AnalysisWindow::RightBlackmanHarris;
    int PartResistor = 1000;  // R1, ohms
    int Smooth = 0;           // passes, 0..4
    int ConfMode = 0;         // 0: bank 0 over bank 1; 1: the reverse
};

struct ChannelPeaks {
    Extended Peak0 = 0, Peak1 = 0;
    int Index0 = -1, Index1 = -1;
};

class ImpedanceAnalysis {
public:
    explicit ImpedanceAnalysis(TimeBanks& banks);

    TimeBanks& Banks;
    int DataLength = 0;
    int FFTOrder = MinFftOrder, FFTSize = 1 << MinFftOrder;
    Curve SpectrumA, SpectrumB, ImpedanceCurve;
    bool ImpedanceComputed = false;
    bool Loaded = false;     // the curve came from an impedance file
    int LoadedFFTSize = -1;  // its FFT size; -1 while computed

    // The host pushed samples 0..n (its data length n): DataLength becomes
    // the index of bank 0's last non-zero sample (n when all are zero), at
    // least 4096 and at most n.
    void TakeNewData(int n);
    // Samples 1..450 of both banks do not sum to 0 and DataLength is not 0.
    bool HasData() const;
    Extended TimeSum450() const;

    // Brings ImpedanceCurve up to date; false when nothing was computed
    // (already up to date, a loaded curve, or no data).
    bool ComputeImpedance(const AnalysisSettings& settings, ProbeCalibration& calibration);
    // Windows banks A and B over 0..count, transforms both at 2^order points
    // and fills ImpedanceCurve[0..N] with A / B ((0, 0) where B is 0).
    void ComputeSpectraRatio(int bankA, int bankB, int count, int order, const std::string& windowName);

    ChannelPeaks FindChannelPeaks() const;
    // One period of the circular responses, elements First..Last. The host's
    // MLS responses leave element 0 unused (0 in both banks) and hold their
    // period in elements 1..P, the last one that carries a sample; data with
    // a sample in element 0 (a loaded file) starts there. Last is the last
    // element up to DataLength that carries a sample in either bank.
    struct Period {
        int First = 0, Last = 0;
    };
    Period CircularPeriod() const;
    // Rotates the period of both banks by s samples:
    // new[First + (i - First + s) mod length] = old[i] for i = First..Last.
    void ShiftChannels(const Period& period, int s);

private:
    void Transform(Curve& spectrum, int bank, int count, int order, const std::string& windowName);
    std::vector<Extended> scratch_;
};

int FftSizeOfIndex(int index);  // 4096 .. 65536; the index is limited to 0..4
int FftIndexOfSize(int size);   // the item of the smallest size not below `size`, 0..4

}  // namespace velquor::ombrix
