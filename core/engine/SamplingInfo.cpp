/*
 * Works out the figures and texts of the Sampling Info window: recording length, peak-to-noise
 * ratios, peak check, remaining time and length warning. ComputeCycleInfo gathers the results of a
 * pass into one view. They follow from the arguments alone, except the remaining time: its start
 * tick and estimate are kept in two globals between calls, so UpdateRemainingTime has to see
 * passes 1 and 2, in that order, before its later answers mean anything.
 */
#include "core/engine/SamplingInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/shared/SignalOrder.h"
#include "platform/NumberFormat.h"

namespace velquor {

std::int64_t AverageStartTick = 0;
std::int64_t AverageTimeEstimate = 0;

const char* const LengthWarningText = "WARNING: Different MLS length and INPUT length!";

namespace {

constexpr int LastIrIndex = ImpulseResponseElements - 1;

// N limited to what an impulse-response array holds.
int usableSamples(int samplesPerChannel) { return std::clamp(samplesPerChannel, 0, LastIrIndex); }

}  // namespace

// ---- text helpers ---------------------------------------------------------------

std::string TrimTrailingSpaces(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TrimLeadingSpaces(const std::string& text) {
    const auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string TrimSpaces(const std::string& text) { return TrimLeadingSpaces(TrimTrailingSpaces(text)); }

// The sign counts towards the width and stays in front of the zeros: -2.5 with width 5 and one
// decimal gives -02.5. A number longer than the width is kept whole, up to the 127 characters the
// buffer holds.
std::string ZeroPadNumber(int width, int decimals, Extended value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", std::clamp(decimals, 0, 18), value);
    std::string digits = TrimSpaces(buffer);
    std::string sign;
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const int pad = width - static_cast<int>(sign.size() + digits.size());
    if (pad > 0) digits.insert(0, static_cast<std::size_t>(pad), '0');
    return sign + digits;
}

// Hours are not wrapped into days, so 360000 seconds read 100:00:00. Negative times read as zero.
std::string SecondsToHMS(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const auto part = [](std::int64_t v) { return ZeroPadNumber(2, 0, static_cast<Extended>(v)); };
    return part(seconds / 3600) + ":" + part(seconds % 3600 / 60) + ":" + part(seconds % 60);
}

// ---- sampling settings ----------------------------------------------------------

int SamplesPerChannel(int bytesInBuffer, int channels, int bits) {
    // 64 bits: a settings file may hold any channel count and width.
    const std::int64_t frameBytes = std::int64_t{channels} * (bits / 8);
    // Fewer than 8 bits make bits / 8 zero, so this test also guards the division below.
    if (frameBytes <= 0 || bytesInBuffer <= 0) return 0;
    return static_cast<int>(Round(static_cast<Extended>(bytesInBuffer) / frameBytes));
}

std::string SamplingSettingsText(int sampleRate, int bits, int channels) {
    return IntToStr(sampleRate) + " Hz/" + IntToStr(bits) + "Bit/" + (channels == 1 ? "MONO" : "STEREO");
}

std::string BufferSizeText(int bytesInBuffer, int bits, int channels) {
    const std::int64_t frameBytes = std::int64_t{bits / 8} * channels;
    // Counts K of frames, not of bytes: 262144 bytes of 16-bit stereo are 64K.
    const std::int64_t kilo =
        frameBytes > 0 ? Round(static_cast<Extended>(bytesInBuffer) / (static_cast<Extended>(frameBytes) * 1024)) : 0;
    return "Buffer size: " + IntToStr(kilo) + "K - ";
}

// ---- peak/noise-floor ratio -----------------------------------------------------

Extended SampleLevel(Extended x) {
    // 20 log10 |x| equals 10 log10 x^2 without the square underflowing.
    return x == 0 ? SilentSampleLevel : 20.0L * std::log10(std::fabs(x));
}

// Takes the quiet stretch before the impulse. The onset is the first sample above 1% of the peak,
// 40 dB below it, and the window ends 20 samples earlier: an onset at 100 gives 1 to 80.
NoiseWindow BeginningNoiseWindow(const ImpulseResponseData& ir, int peakIndex, int samplesPerChannel) {
    const int peak = std::clamp(peakIndex, 0, LastIrIndex);
    const Extended threshold = std::fabs(ir[peak]) / 100;
    int onset = peak;
    for (int i = 0; i < peak; ++i) {
        if (std::fabs(ir[i]) > threshold) {
            onset = i;
            break;
        }
    }
    int last = onset - 20;
    if (last < 1) last = 2;
    // Only samples 0..min(N, 32767) have levels in this mode.
    last = std::min(last, std::min(usableSamples(samplesPerChannel), NoiseLevelPositions - 1));
    return {1, last};
}

NoiseWindow EndNoiseWindow(int samplesPerChannel, int endPercent) {
    const int n = usableSamples(samplesPerChannel);
    const std::int64_t e = Round(static_cast<Extended>(endPercent) / 100 * n);
    const int positions = static_cast<int>(std::clamp<std::int64_t>(e, 0, std::min(n, NoiseLevelPositions)));
    // With n = 16384 and 10 percent, 1638 positions give 14747 to 16384, so the window ends on n
    // itself. At 0 percent first is n + 1, an empty window.
    return {n - positions + 1, n};
}

// The floor is the loudest sample in the window, not an average, so a single click can set it. An
// empty window gives NoiseFloorStart.
Extended NoiseFloor(const ImpulseResponseData& ir, const NoiseWindow& window) {
    Extended floor = NoiseFloorStart;
    const int first = std::max(window.first, 0);
    const int last = std::min(window.last, LastIrIndex);
    for (int i = first; i <= last; ++i) floor = std::max(floor, SampleLevel(ir[i]));
    return floor;
}

std::string PeakNoiseRatioText(const ImpulseResponseData& ir, int peakIndex, int samplesPerChannel,
                               NoiseFloorMode mode, int endPercent) {
    // A silent peak is no impulse (a silent channel, a test signal without a
    // response): its level against a floor of silence would read -499 dB.
    if (peakIndex < 0 || peakIndex > LastIrIndex || ir[peakIndex] == 0) return "N/A";
    const NoiseWindow window = mode == NoiseFloorMode::ImpulseBeginning
                                   ? BeginningNoiseWindow(ir, peakIndex, samplesPerChannel)
                                   : EndNoiseWindow(samplesPerChannel, endPercent);
    if (window.positions() < MinNoiseWindowPositions) return "N/A";
    // Subtracting levels gives the ratio in dB: a peak of 1 (0 dB) over noise of 0.001 (-60 dB) is
    // 60 dB.
    return FloatToStrF(SampleLevel(ir[peakIndex]) - NoiseFloor(ir, window), FloatFormat::Fixed, 3, 2);
}

PeakNoiseTexts PeakNoiseRatios(const ImpulseResponseData& ir1, const ImpulseResponseData& ir2, int peakIndex1,
                               int peakIndex2, int samplesPerChannel, bool stereo, NoiseFloorMode mode,
                               int endPercent) {
    PeakNoiseTexts texts;
    texts.left = PeakNoiseRatioText(ir1, peakIndex1, samplesPerChannel, mode, endPercent);
    texts.right = stereo ? PeakNoiseRatioText(ir2, peakIndex2, samplesPerChannel, mode, endPercent) : "N/A";
    return texts;
}

// ---- remaining time -------------------------------------------------------------

std::optional<RemainingTime> UpdateRemainingTime(int averagesDone, int blocksPerCycle, std::int64_t nowMs) {
    const int n = averagesDone;
    if (n < 1) return std::nullopt;
    RemainingTime result;
    if (n == 1) {
        // The first pass only starts the clock; the time per pass is known when the second one
        // arrives.
        AverageStartTick = nowMs;
        // A single-block cycle is complete now; the text would otherwise keep an earlier run's time.
        if (blocksPerCycle == 1) {
            result.gaugePercent = 100;
            result.text = std::string(16, ' ') + SecondsToHMS(0);
        }
        return result;
    }
    // The interval between passes 1 and 2 stands for all later ones, counted from pass 1. With 10
    // blocks and ticks 1000 and 3000 the estimate is 2000 x 9 = 18000 ms, so 16 s remain now, and
    // 10 s at tick 9000 after pass 5.
    if (n == 2) AverageTimeEstimate = (nowMs - AverageStartTick) * (blocksPerCycle - n + 1);
    if (blocksPerCycle > 0) {
        const std::int64_t percent = Round(static_cast<Extended>(n) / blocksPerCycle * 100);
        result.gaugePercent = static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
    }
    std::int64_t seconds = 0;
    if (n != blocksPerCycle) {
        // The estimate is not corrected later, so a run slower than expected stays at zero instead
        // of going negative.
        seconds = std::max<std::int64_t>(
            Round(static_cast<Extended>(AverageTimeEstimate + AverageStartTick - nowMs) / 1000), 0);
    }
    result.text = std::string(16, ' ') + SecondsToHMS(seconds);
    return result;
}

// ---- the whole per-pass update --------------------------------------------------

bool LengthWarning(int samplesPerChannel, int mlsType) {
    if (mlsType >= FirstNonMlsSignalType) return false;
    if (samplesPerChannel <= 0) return true;
    // Rounding accepts lengths near the power of two: 16383 and 16384 samples both give order 14,
    // and so does 20000 (14.29).
    return Round(Log2(samplesPerChannel)) != SignalOrderOfType(mlsType);
}

CycleInfoView ComputeCycleInfo(const CycleInfoInput& in, const ImpulseResponseData& ir1,
                               const ImpulseResponseData& ir2) {
    CycleInfoView view;
    const int n = SamplesPerChannel(in.bytesInBuffer, in.channels, in.bits);
    if (in.ratioEnabled) {
        // A noise window past the response's end would hold only silence.
        const int ratioSamples = in.responseLength > 0 ? std::min(n, in.responseLength) : n;
        view.ratios = PeakNoiseRatios(ir1, ir2, in.peakIndex1, in.peakIndex2, ratioSamples, in.channels == 2,
                                      in.mode, in.endPercent);
    }
    if (in.recording && in.playing && in.mlsType < FirstNonMlsSignalType) {
        view.peakCheck = in.peakPositionError ? PeakCheckState::Error : PeakCheckState::Ok;
        view.peakCheckText = in.peakCheckText;
    }
    // More than a query: in passes 1 and 2 it rewrites the stored timing, so a second call in the
    // same pass would shift the estimate.
    view.remaining = UpdateRemainingTime(in.averagesDone, in.blocksPerCycle, in.nowMs);
    // Judges the full recording length, not the one shortened for the ratios.
    view.lengthWarning = LengthWarning(n, in.mlsType);
    return view;
}

}  // namespace velquor
