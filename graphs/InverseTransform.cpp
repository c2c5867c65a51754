/*
 * Turns a spectrum from the data bank back into a time signal and stores it over the measurement's
 * global buffers. InverseTransformSelection checks the bank, clears the selections, transforms a
 * copy and passes the real parts to one of two writers, for the scope or for the impulse
 * responses. The writers index ScopeData and the impulse responses unchecked, so the element count
 * must be limited before they are called; raw samples are checked against RecBuffer one by one.
 */
#include "graphs/InverseTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "platform/NumberFormat.h"
#include "platform/math/ComplexFFT.h"

namespace velquor {

namespace {

// The result is a divisor in WriteRawSample: zero could not be divided by, and a negative value
// would turn the signal over.
Extended ScopeMultiplier(Extended k) { return k > 0 ? k : 1; }

// One raw sample in the recorder's layout: 16-bit words, or the 16-bit units
// times 65536 as 32-bit words (32-bit input) or as their three high bytes
// (24-bit input, packed as the card delivers it).
void WriteRawSample(int index, Extended value, Extended multiplier) {
    // Takes the scope calibration out again and rounds to whole 16-bit units. The wide clamp keeps
    // the rounding within range; the sample format's own limits are applied below. Since rounding
    // comes before the factor 65536, the wider formats gain no finer steps.
    const Extended s = Round(std::clamp<Extended>(value / multiplier * FullScaleValue, -1e9L, 1e9L));
    if (PcmInBits == 16) {
        const auto v = static_cast<std::int16_t>(std::clamp<Extended>(s, -32768, 32767));
        const std::size_t at = static_cast<std::size_t>(index) * 2;
        // A sample that would end past the buffer is dropped, here and in the wider formats.
        if (at + 2 <= RecBuffer.size()) std::memcpy(&RecBuffer[at], &v, 2);
        return;
    }
    const auto word = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::clamp<Extended>(s * 65536, -2147483648.0L, 2147483647.0L)));
    const std::size_t bytes = PcmInBits == 24 ? 3 : 4;
    const std::size_t at = static_cast<std::size_t>(index) * bytes;
    if (at + bytes > RecBuffer.size()) return;
    // Low byte first. With 3 bytes the shifts are 8, 16 and 24, with 4 bytes 0, 8, 16 and 24. For
    // s = 1 the word is 0x00010000, and the 24-bit sample becomes 00 01 00.
    for (std::size_t b = 0; b < bytes; ++b) RecBuffer[at + b] = static_cast<std::uint8_t>(word >> (8 * (b + 4 - bytes)));
}

void WriteScope(const std::vector<Extended>& time, int count) {
    const bool stereo = PcmInChannels == 2;
    const Extended left = ScopeMultiplier(AmpliCalibration.ConstantMoltLeftScope);
    const Extended right = ScopeMultiplier(AmpliCalibration.ConstantMoltRightScope);
    ScopePeakIndexLeft = ScopePeakIndexRight = 0;
    ScopePeakLeft = ScopePeakRight = 0;
    for (int i = 0; i <= count; ++i) {
        const Extended v = time[static_cast<std::size_t>(i)];
        // The magnitude decides but the signed value is kept; of two equal peaks the first stays.
        if (std::fabs(v) > std::fabs(ScopePeakLeft)) ScopePeakLeft = v;
        if (!stereo) {
            ScopeData[static_cast<std::size_t>(i)] = v;
            WriteRawSample(i, v, left);
            continue;
        }
        // Stereo data are interleaved: element 3 goes to places 6 and 7. The trace is the same in
        // both, while the raw samples differ if the channels' multipliers do.
        ScopeData[static_cast<std::size_t>(2 * i)] = v;
        ScopeData[static_cast<std::size_t>(2 * i + 1)] = v;
        WriteRawSample(2 * i, v, left);
        WriteRawSample(2 * i + 1, v, right);
        if (std::fabs(v) > std::fabs(ScopePeakRight)) ScopePeakRight = v;
    }
}

void WriteImpulseResponses(const std::vector<Extended>& time, int count) {
    for (int i = 0; i <= count; ++i) {
        ImpulseResponse1[static_cast<std::size_t>(i)] = time[static_cast<std::size_t>(i)];
        ImpulseResponse2[static_cast<std::size_t>(i)] = time[static_cast<std::size_t>(i)];
    }
    int index = 0;
    FindPeak(ImpulseResponse1.data(), count, index, IrPeak1);
    FindPeak(ImpulseResponse2.data(), count, index, IrPeak2);
    IrNormPeak1 = IrPeak1;
    IrNormPeak2 = IrPeak2;
}

}  // namespace

bool InverseTransformSelection(int kind) {
    const int n = FFTLength();
    const auto& bank = DataBank[static_cast<std::size_t>(BankOfMeasurementKind(kind))];
    // A spectrum window whose selection is gone holds an empty bank after its refresh: its
    // transform would write zeros over the whole measurement.
    if (IsSelectionSpectrumKind(kind) && BankSilent(bank, n)) return false;
    // Comes after the test for a silent bank and before the test of the kind. A false result
    // therefore does not tell whether the selections were cleared: for a kind without a selection
    // spectrum they are.
    for (TimeSelection* s : {&ScopeSelection, &IrSelectionA, &IrSelectionB}) *s = TimeSelection{};
    if (!IsSelectionSpectrumKind(kind)) return false;

    const int order = FFTOrder();
    // Copies n + 1 elements, because the loop below reads up to and including work[n].
    std::vector<ComplexValue> work(bank.begin(), bank.begin() + n + 1);
    InverseComplexFFT(work.data(), order);

    // Time elements 0..MLSLength; past the transform's N they are 0.
    const int count = std::clamp(MLSLength, 0, ImpulseResponseElements - 1);
    std::vector<Extended> time(static_cast<std::size_t>(count) + 1, 0);
    for (int i = 0; i <= std::min(count, n); ++i) time[static_cast<std::size_t>(i)] = work[static_cast<std::size_t>(i)].Re;

    // The scope gets half of ScopeDataElements because stereo uses two places per element: with
    // 1000 places the last element is 499, which fills 998 and 999. Mono keeps the same limit.
    if (kind == ScopeSpectrumKind) WriteScope(time, std::min(count, ScopeDataElements / 2 - 1));
    else WriteImpulseResponses(time, count);
    return true;
}

}  // namespace velquor
