/*
 * Judges a measured spectrum against an upper and a lower mask by comparing power bin by bin.
 * LoadQualityControlMasks tests the settings and both file headers, reads the values and works out
 * the bin range; JudgeQualityControl takes such masks and bins, and QcVerdictText words its
 * result. Masks and bins fit only the FFT length and input rate at loading, so a change of either
 * calls for loading again.
 */
#include "graphs/QualityControl.h"

#include <algorithm>
#include <filesystem>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileReaders.h"
#include "core/scales/AxisMapping.h"
#include "core/shared/SettingsStore.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

// The squared magnitude orders values as the magnitude does but needs no root: 3 + 4i gives 25.
Extended Power(const ComplexValue& v) {
    return static_cast<Extended>(v.Re) * v.Re + static_cast<Extended>(v.Im) * v.Im;
}

bool ReadMask(const std::string& fileName, int fftLength, std::vector<ComplexValue>& target) {
    // Room for one value more than the fftLength + 1 that CheckMaskHeader demands; places the
    // reader does not fill stay zero.
    target.assign(static_cast<std::size_t>(fftLength) + 2, ComplexValue{});
    int dataBytes = 0, rate = 0;
    std::uint8_t blockAlign = 0, bits = 0;
    std::string channels;
    return LoadSpectrumValues(target, fileName, dataBytes, rate, blockAlign, bits, channels);
}

}  // namespace

QcBinRange QualityControlBins(int fromHz, int toHz, int fftLength) {
    if (fromHz >= toHz) return {};
    // For 16384 points this is 8193. The end of the range is cut to it, and the lower limit of 1
    // keeps bin 0 out.
    const int nyquistBin = fftLength / 2 + 1;
    const int first = std::max(FreqToBin(fromHz), 1);
    // Past half the rate lie only mirror images: a range that starts there judges nothing.
    if (first > nyquistBin) return {};
    return {first, std::clamp(FreqToBin(toHz), 1, nyquistBin)};
}

QcVerdict JudgeQualityControl(std::span<const ComplexValue> data, std::span<const ComplexValue> upper,
                              std::span<const ComplexValue> lower, QcBinRange bins) {
    QcVerdict v;
    const int first = std::max(bins.First, 0);
    for (int k = first; k <= bins.Last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Data shorter than the range ends the judgement, while a mask that is too short merely
        // stops judging its own side.
        if (i >= data.size()) break;
        const Extended pd = Power(data[i]);
        // With data power 25, an upper mask of 16 or a lower mask of 30 fails, and equal power
        // passes both. The negated form matters for NaN: it fails the upper bound, whereas a plain
        // "less than" would let it pass.
        if (i < upper.size() && !(Power(upper[i]) >= pd)) v.Upper = true;
        if (i < lower.size() && Power(lower[i]) > pd) v.Lower = true;
    }
    return v;
}

std::string QcVerdictText(QcVerdict verdict) {
    // Both must be tested first, or a double failure would read as Upper only.
    if (verdict.Upper && verdict.Lower) return "QC: BAD (Both)   ";
    if (verdict.Upper) return "QC: BAD (Upper)";
    if (verdict.Lower) return "QC: BAD (Lower)";
    return "QC: OK";
}

std::string CheckMaskHeader(const std::string& fileName, int sampleRate, int fftLength) {
    const std::string fftWrong = "File: " + fileName + "\rFFT size wrong! Quality Control disabled";
    std::error_code ec;
    // With the error code the call does not throw; a folder, or a path that cannot be examined,
    // also counts as not found.
    if (!std::filesystem::is_regular_file(fileName, ec))
        return "File " + fileName + " not found. Quality Control disabled";
    WavHeaderFields h;
    if (!ReadWavHeaderFields(fileName, h)) return fftWrong;
    if (h.SampleRate != sampleRate) return "File " + fileName + "\rSample rate wrong! Quality Control disabled";
    const int bytesPerValue = h.Bits / 8;
    // 128 bits make 16 bytes per value, and 262160 data bytes / 16 = 16385 fits 16384 points.
    // Fewer than 8 bits give 0 and are refused before the division.
    if (bytesPerValue < 1 || h.DataBytes / bytesPerValue != fftLength + 1) return fftWrong;
    return {};
}

bool LoadQualityControlMasks(const QualityControlSettings& settings, QcMasks& masks) {
    if (settings.FromHz >= settings.ToHz) {
        MessageDlg("Please check frequency range. Quality Control disabled", MsgType::Error);
        return false;
    }
    const int n = FFTLength();
    const int rate = InputSampleRate();
    // Stops at the first problem, so at most one file is reported. Upper may already be replaced
    // when Lower fails: use masks only after true. The target is picked by the address of the
    // setting, not by the name, so the same file can serve as both masks.
    for (const std::string* file : {&settings.UpperFile, &settings.LowerFile}) {
        const std::string problem = CheckMaskHeader(*file, rate, n);
        if (!problem.empty()) {
            MessageDlg(problem, MsgType::Error);
            return false;
        }
        // The reader reports a payload it cannot use itself.
        if (!ReadMask(*file, n, file == &settings.UpperFile ? masks.Upper : masks.Lower)) return false;
    }
    masks.Bins = QualityControlBins(settings.FromHz, settings.ToHz, n);
    return true;
}

}  // namespace velquor
