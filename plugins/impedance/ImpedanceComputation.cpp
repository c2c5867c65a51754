#include "plugins/impedance/ImpedanceComputation.h"

#include <algorithm>
#include <cmath>

#include "platform/math/ComplexFFT.h"

namespace velquor::ombrix {

namespace {

constexpr int MinDataLength = 4096;
constexpr int AlignedPeakIndex = 100;  // where the R1 channel's peak is put
constexpr int ProbeSumSamples = 450;

}  // namespace

int FftSizeOfIndex(int index) { return 1 << (MinFftOrder + std::clamp(index, 0, MaxFftOrder - MinFftOrder)); }

int FftIndexOfSize(int size) {
    int index = 0;
    while (index < MaxFftOrder - MinFftOrder && FftSizeOfIndex(index) < size) ++index;
    return index;
}

ImpedanceAnalysis::ImpedanceAnalysis(TimeBanks& banks)
    : Banks(banks),
      SpectrumA(CurveElements),
      SpectrumB(CurveElements),
      ImpedanceCurve(CurveElements),
      scratch_(plugin::BankElements) {}

void ImpedanceAnalysis::TakeNewData(int n) {
    n = std::clamp(n, 0, plugin::BankElements - 1);
    int last = n;
    for (int i = n; i >= 1; --i) {
        if (Banks[0][i] != 0) {
            last = i;
            break;
        }
    }
    // The host's data ends at n: a longer length would rotate samples it never sent.
    DataLength = std::min(std::max(last, MinDataLength), n);
}

Extended ImpedanceAnalysis::TimeSum450() const {
    Extended sum = 0;
    for (int i = 1; i <= ProbeSumSamples; ++i) sum += Banks[0][i] + Banks[1][i];
    return sum;
}

bool ImpedanceAnalysis::HasData() const { return DataLength != 0 && TimeSum450() != 0; }

ChannelPeaks ImpedanceAnalysis::FindChannelPeaks() const {
    ChannelPeaks p;
    p.Peak0 = p.Peak1 = 1e-18L;
    const int last = std::clamp(DataLength, -1, plugin::BankElements - 1);
    for (int i = 0; i <= last; ++i) {
        const Extended a = std::fabs(Banks[0][i]), b = std::fabs(Banks[1][i]);
        if (a > p.Peak0) p.Peak0 = a, p.Index0 = i;
        if (b > p.Peak1) p.Peak1 = b, p.Index1 = i;
    }
    return p;
}

ImpedanceAnalysis::Period ImpedanceAnalysis::CircularPeriod() const {
    Period p;
    p.First = Banks[0][0] == 0 && Banks[1][0] == 0 ? 1 : 0;
    // DataLength is at least 4096: a shorter period (MLS order 12) ends before it.
    p.Last = std::clamp(DataLength, p.First, plugin::BankElements - 1);
    while (p.Last > p.First && Banks[0][p.Last] == 0 && Banks[1][p.Last] == 0) --p.Last;
    return p;
}

void ImpedanceAnalysis::ShiftChannels(const Period& period, int s) {
    const int first = std::max(period.First, 0);
    const int length = std::min(period.Last, plugin::BankElements - 1) - first + 1;
    if (length <= 1 || s % length == 0) return;
    for (auto& bank : Banks) {
        for (int i = 0; i < length; ++i)
            scratch_[static_cast<std::size_t>(((i + s) % length + length) % length)] = bank[first + i];
        std::copy_n(scratch_.begin(), length, bank.begin() + first);
    }
}

void ImpedanceAnalysis::Transform(Curve& spectrum, int bank, int count, int order, const std::string& windowName) {
    const int n = 1 << order;
    std::fill(spectrum.begin(), spectrum.end(), ComplexValue{});
    // ComplexFFT reads time sample i from element i + 1 and leaves bin k in
    // element k + 1; moving the result down one element puts bin k in element k.
    const int last = std::min({count, n - 1, plugin::BankElements - 1});
    for (int i = 0; i <= last; ++i)
        spectrum[i + 1].Re = static_cast<double>(WindowWeight(i, count, windowName) * Banks[bank][i]);
    ComplexFFT(spectrum.data(), order);
    std::copy(spectrum.begin() + 1, spectrum.begin() + n + 1, spectrum.begin());
    spectrum[n] = spectrum[0];
    spectrum[n + 1] = ComplexValue{};
}

void ImpedanceAnalysis::ComputeSpectraRatio(int bankA, int bankB, int count, int order, const std::string& windowName) {
    Transform(SpectrumA, bankA, count, order, windowName);
    Transform(SpectrumB, bankB, count, order, windowName);
    std::fill(ImpedanceCurve.begin(), ImpedanceCurve.end(), ComplexValue{});
    const int n = 1 << order;
    for (int k = 0; k <= n; ++k)
        ImpedanceCurve[k] = BinMagnitude(SpectrumB[k]) != 0 ? Divide(SpectrumA[k], SpectrumB[k]) : ComplexValue{};
}

bool ImpedanceAnalysis::ComputeImpedance(const AnalysisSettings& settings, ProbeCalibration& calibration) {
    if (ImpedanceComputed || Loaded) return false;
    LoadedFFTSize = -1;
    if (!HasData()) return false;
    // Without a peak in the R1 channel (silent, or a mono measurement) there is nothing
    // to align to; the host takes the banks back, so a shift would move its response
    // at every refresh.
    const ChannelPeaks peaks = FindChannelPeaks();
    if (peaks.Index1 >= 0) ShiftChannels(CircularPeriod(), AlignedPeakIndex - peaks.Index1);

    FFTSize = FftSizeOfIndex(settings.FftIndex);
    FFTOrder = MinFftOrder + std::clamp(settings.FftIndex, 0, MaxFftOrder - MinFftOrder);
    const int numerator = settings.ConfMode == 1 ? 1 : 0;
    ComputeSpectraRatio(numerator, 1 - numerator, DataLength, FFTOrder, AnalysisWindowName(settings.Window));

    calibration.SelectCurrent(FFTSize);
    const Extended r1 = settings.PartResistor;
    for (int k = 0; k <= FFTSize; ++k) {
        ComplexValue& z = ImpedanceCurve[k];
        const ComplexValue& entry = calibration.Current[k];
        // A calibration entry holds the resistor's ratio x 2 R1 / Rcal.
        if (calibration.Calibrated && BinMagnitude(entry) != 0) {
            z = Divide(z, entry);
            z = {static_cast<double>(z.Re * 2 * r1), static_cast<double>(z.Im * 2 * r1)};
        } else {
            z = {static_cast<double>(z.Re * r1), static_cast<double>(z.Im * r1)};
        }
        // An impedance beyond the double range (a huge channel over a faint one) is no
        // reading, as a silent denominator is not: infinities would reach the T/S values.
        if (!std::isfinite(z.Re) || !std::isfinite(z.Im)) z = {};
    }
    for (int pass = 0; pass < std::clamp(settings.Smooth, 0, 4); ++pass)
        for (int k = 0; k <= FFTSize; ++k) {
            ImpedanceCurve[k].Re = (ImpedanceCurve[k].Re + ImpedanceCurve[k + 1].Re) / 2;
            ImpedanceCurve[k].Im = (ImpedanceCurve[k].Im + ImpedanceCurve[k + 1].Im) / 2;
        }
    ImpedanceComputed = true;
    return true;
}

}  // namespace velquor::ombrix
