/*
 * Keeps one complex correction curve for each FFT size and fills the set either from a measurement
 * or from a file. CalibrateNow runs the analysis at every order and stores the scaled ratios,
 * while ReadCalFile and WriteCalFile share one little-endian layout of the half spectra. Current
 * is a working copy for the size in use, refreshed by SelectCurrent. ReadCalFile leaves Current
 * untouched, so SelectCurrent must follow it before the loaded curves show there.
 */
#include "plugins/impedance/ProbeCalibration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "plugins/impedance/ImpedanceComputation.h"

namespace velquor::ombrix {

namespace {

void PutLE(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    // Lowest byte first, whatever the byte order of the machine: 4096 in four bytes becomes 00 10
    // 00 00.
    for (int b = 0; b < bytes; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

std::uint64_t GetLE(const std::uint8_t* in, int bytes) {
    std::uint64_t v = 0;
    for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | in[b];
    return v;
}

}  // namespace

ProbeCalibration::ProbeCalibration() : Current(CurveElements) {
    // CalibrateNow writes points 0..n of a curve, so each needs at least n + 1 elements.
    for (int i = 0; i < CalibrationSizes; ++i) Curves[i].assign((4096u << i) + 33, ComplexValue{});
}

std::vector<ComplexValue>& ProbeCalibration::CurveOfSize(int n) { return Curves[FftIndexOfSize(n)]; }

// Dividing by 1 + 0i changes nothing, so this is the neutral correction.
void ProbeCalibration::ResetCurrent() { std::fill_n(Current.begin(), MaxFftSize + 1, ComplexValue{1, 0}); }

void ProbeCalibration::Clear() {
    for (auto& curve : Curves) std::fill(curve.begin(), curve.end(), ComplexValue{1, 0});
    ResetCurrent();
    Calibrated = false;
    Rate = 0;
}

void ProbeCalibration::SelectCurrent(int n) {
    const auto& curve = CurveOfSize(n);
    // Zeroing everything first keeps points of a previously selected larger size from remaining
    // above the new curve.
    std::fill(Current.begin(), Current.end(), ComplexValue{});
    std::copy_n(curve.begin(), (4096 << FftIndexOfSize(n)) + 1, Current.begin());
}

// Refuses when an impedance curve exists without samples behind it: the calibration could not be
// measured from them and would overwrite that curve.
bool CalibrationCommandAllowed(const ImpedanceAnalysis& analysis) {
    if (analysis.TimeSum450() != 0) return true;
    double curveSum = 0;
    for (int k = 1; k <= 450; ++k) curveSum += analysis.ImpedanceCurve[k].Re;
    return curveSum == 0;
}

bool CalibrateNow(ImpedanceAnalysis& analysis, ProbeCalibration& calibration, const AnalysisSettings& settings,
                  const std::function<void(const std::string&)>& progress) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values, before the division below.
    if (!CalibrationCommandAllowed(analysis) || !(calibration.Resistor > 0)) return false;
    const int numerator = settings.ConfMode == 1 ? 1 : 0;
    const Extended scale = 2.0L * settings.PartResistor / calibration.Resistor;
    std::fill(calibration.Current.begin(), calibration.Current.end(), ComplexValue{});
    // Every size is measured from the same samples, so a later change of FFT size needs only
    // SelectCurrent and no new calibration.
    for (int order = MaxFftOrder; order >= MinFftOrder; --order) {
        const int n = 1 << order;
        if (progress) progress(" Computing calibration (" + std::to_string(n) + " points) ");
        analysis.FFTOrder = order;
        analysis.FFTSize = n;
        analysis.ComputeSpectraRatio(numerator, 1 - numerator, analysis.DataLength, order,
                                     AnalysisWindowName(settings.Window));
        auto& curve = calibration.CurveOfSize(n);
        for (int k = 0; k <= n; ++k)
            curve[k] = {static_cast<double>(analysis.ImpedanceCurve[k].Re * scale),
                        static_cast<double>(analysis.ImpedanceCurve[k].Im * scale)};
    }
    if (progress) progress(" Computing calibration (current size) ");
    // The loop leaves the analysis at the smallest size, so the chosen one is put back. The
    // spectra and the impedance curve still hold the last, 4096-point pass and must be computed
    // again for any other size.
    analysis.FFTSize = FftSizeOfIndex(settings.FftIndex);
    // The size is a power of two, so its trailing zero bits are the order: 4096 gives 12.
    analysis.FFTOrder = std::countr_zero(static_cast<unsigned>(analysis.FFTSize));
    calibration.SelectCurrent(analysis.FFTSize);
    calibration.Calibrated = true;
    return true;
}

CalFileStatus ReadCalFile(const std::filesystem::path& file, int sampleRate, ProbeCalibration& calibration,
                          std::string& message) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        message = "Cannot open file " + file.string();
        return CalFileStatus::CannotOpen;
    }
    // Read one byte past the expected size, so a longer file is told apart.
    std::vector<std::uint8_t> bytes(CalFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Asking for one byte too many makes the read of a correct file end in a failed state, so the
    // byte count decides and not the stream's state.
    if (static_cast<std::size_t>(in.gcount()) != CalFileBytes) {
        message = "The file format is not recognized";
        return CalFileStatus::NotRecognized;
    }
    const auto rate = static_cast<std::int32_t>(GetLE(bytes.data(), 4));
    if (rate != sampleRate) {
        message = "Calibration file sample rate must be " + std::to_string(sampleRate) + " Hz!";
        return CalFileStatus::RateMismatch;
    }
    // The curves change only when every value is a number: one that is not
    // would turn every impedance divided by it into none.
    auto curves = calibration.Curves;
    std::size_t at = 4;
    for (int i = 0; i < CalibrationSizes; ++i) {
        // WriteCalFile puts the FFT size here. It is skipped, not checked, as the order of the
        // blocks already fixes it.
        at += 4;  // the block's leading integer
        // Each point takes two 8-byte doubles. The first block's points start at byte 8 and take
        // 2049 * 16 = 32784 bytes, so the next block begins at 32792.
        for (int k = 0; k <= (4096 << i) / 2; ++k, at += 16) {
            const ComplexValue value{std::bit_cast<double>(GetLE(&bytes[at], 8)),
                                     std::bit_cast<double>(GetLE(&bytes[at + 8], 8))};
            if (!std::isfinite(value.Re) || !std::isfinite(value.Im)) {
                message = "The calibration file holds a value that is not a number (N = " +
                          std::to_string(4096 << i) + ", point " + std::to_string(k) + ")";
                return CalFileStatus::NotRecognized;
            }
            curves[i][k] = value;
        }
    }
    // Reached only after the last value passed, so a rejected file leaves curves, rate and flag as
    // they were.
    calibration.Curves = std::move(curves);
    calibration.Calibrated = true;
    calibration.Rate = rate;
    message.clear();
    return CalFileStatus::Loaded;
}

bool WriteCalFile(const std::filesystem::path& file, int sampleRate, const ProbeCalibration& calibration) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(CalFileBytes);
    // Saved after the host changed its rate, the curves still belong to the old one.
    const int rate = calibration.Calibrated && calibration.Rate > 0 ? calibration.Rate : sampleRate;
    PutLE(bytes, static_cast<std::uint32_t>(rate), 4);
    // Must stay in step with ReadCalFile, which accepts nothing but a file of exactly
    // CalFileBytes.
    for (int i = 0; i < CalibrationSizes; ++i) {
        const int n = 4096 << i;
        PutLE(bytes, static_cast<std::uint32_t>(n), 4);
        for (int k = 0; k <= n / 2; ++k) {
            PutLE(bytes, std::bit_cast<std::uint64_t>(calibration.Curves[i][k].Re), 8);
            PutLE(bytes, std::bit_cast<std::uint64_t>(calibration.Curves[i][k].Im), 8);
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace velquor::ombrix
