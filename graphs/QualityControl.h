#pragma once
// The quality-control mask of a frequency window: an upper and a lower bound
// spectrum, judged bin by bin over a frequency range, and the checks that
// decide whether a pair of mask files can be used at all.

#include <span>
#include <string>
#include <vector>

#include "core/shared/SharedTypes.h"
#include "graphs/FreqGraphValues.h"

namespace velquor {

// The bank elements judged for a range in Hz: FreqToBin of both ends, kept
// inside the transform's bins 1..N/2 + 1. Empty (first > last) when From >= To
// or when From lies above half the rate.
struct QcBinRange {
    int First = 1;
    int Last = 0;
};
QcBinRange QualityControlBins(int fromHz, int toHz, int fftLength);

// Upper: some bin's power is above the upper mask's (Pd > Pm; equal passes).
// Lower: some bin's power is below the lower mask's. Bins outside the range,
// or beyond a mask or the data, are never judged.
struct QcVerdict {
    bool Upper = false;
    bool Lower = false;
};
QcVerdict JudgeQualityControl(std::span<const ComplexValue> data, std::span<const ComplexValue> upper,
                              std::span<const ComplexValue> lower, QcBinRange bins);

// "QC: OK", "QC: BAD (Upper)", "QC: BAD (Lower)" or "QC: BAD (Both)   ".
std::string QcVerdictText(QcVerdict verdict);

// Checks one mask file's header against the current rate and FFT size: an
// empty text when it fits, else the message that switches quality control
// off (a wrong rate, or a value count other than N + 1, which includes a
// header of fewer than 8 bits per value).
std::string CheckMaskHeader(const std::string& fileName, int sampleRate, int fftLength);

// Both masks, read into buffers of their own (elements 0..N + 1).
struct QcMasks {
    std::vector<ComplexValue> Upper;
    std::vector<ComplexValue> Lower;
    QcBinRange Bins;
};

// At a refresh point: checks the range, then the upper file, and only after
// it passed the lower file, and reads both. On the first failure shows its
// one error message and returns false: the caller switches quality control off.
bool LoadQualityControlMasks(const QualityControlSettings& settings, QcMasks& masks);

}  // namespace velquor
