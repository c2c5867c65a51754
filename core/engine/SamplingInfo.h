#pragma once
// What the "Sampling Info" window shows, computed without widgets: the
// peak/noise-floor ratio of the impulse responses, the remaining time of an
// averaging sequence, the peak-position check, the length warning and the
// sampling-settings texts. GUI thread only.
//
// Levels are in dB of the impulse-response value: 10 log10(x^2); a zero
// sample counts as SilentSampleLevel, so silence never looks like 0 dB.

#include <cstdint>
#include <optional>
#include <string>

#include "core/shared/SharedTypes.h"

namespace velquor {

// The separator of the window's history rows and log: 72 hyphens.
constexpr const char* InfoDashLine = "------------------------------------------------------------------------";

// ---- text helpers ---------------------------------------------------------------
std::string TrimTrailingSpaces(const std::string& text);
std::string TrimLeadingSpaces(const std::string& text);
std::string TrimSpaces(const std::string& text);
// value in fixed notation with `decimals` decimals, left-padded with '0' to at
// least `width` characters; a minus sign stays in front of the zeros ("-05").
std::string ZeroPadNumber(int width, int decimals, Extended value);
// "hh:mm:ss", two digits each (hours grow when needed); below 0 counts as 0.
std::string SecondsToHMS(std::int64_t seconds);

// ---- sampling settings ----------------------------------------------------------
// Samples per channel in one input buffer: round(bytes / (channels x bits div 8));
// 0 when the format has no whole byte per sample or no channel.
int SamplesPerChannel(int bytesInBuffer, int channels, int bits);
// "48000 Hz/16Bit/STEREO" (Label7).
std::string SamplingSettingsText(int sampleRate, int bits, int channels);
// "Buffer size: 2K - " (Label8): the buffer in K samples per channel.
std::string BufferSizeText(int bytesInBuffer, int bits, int channels);

// ---- peak/noise-floor ratio -----------------------------------------------------
enum class NoiseFloorMode { ImpulseBeginning = 0, ImpulseEnd = 1 };

constexpr Extended SilentSampleLevel = -999.0L;
constexpr Extended NoiseFloorStart = -500.0L;  // floor of a window without louder samples
constexpr int NoiseLevelPositions = 32768;      // a noise window spans at most this many samples
constexpr int MinNoiseWindowPositions = 22;     // a shorter noise window is too short to judge
constexpr int MinEndNoisePercent = 1;
constexpr int MaxEndNoisePercent = 50;

// 10 log10(x^2) dB, SilentSampleLevel for 0.
Extended SampleLevel(Extended x);

// One channel's noise window, as sample indices first..last of its impulse
// response; empty (last < first) when there is none.
struct NoiseWindow {
    int first = 1;
    int last = 0;
    int positions() const { return last - first + 1; }
};

// "Impulse Beginning": from sample 1 up to 20 samples before the onset (the
// first sample above 1 % of the peak's magnitude), never past sample
// min(N, 32767), the last one this mode takes levels of.
NoiseWindow BeginningNoiseWindow(const ImpulseResponseData& ir, int peakIndex, int samplesPerChannel);
// "Impulse End": the last round(endPercent % of N) samples, at most 32768.
NoiseWindow EndNoiseWindow(int samplesPerChannel, int endPercent);
// Largest level in the window, starting from NoiseFloorStart.
Extended NoiseFloor(const ImpulseResponseData& ir, const NoiseWindow& window);

// The ratio text of one channel: "45.70" (3 significant digits, 2 decimals),
// or "N/A" when the window holds fewer than MinNoiseWindowPositions samples,
// the peak index lies outside the response or the peak sample is 0.
std::string PeakNoiseRatioText(const ImpulseResponseData& ir, int peakIndex, int samplesPerChannel,
                               NoiseFloorMode mode, int endPercent);

struct PeakNoiseTexts {
    std::string left;
    std::string right;  // "N/A" for a mono input
};
PeakNoiseTexts PeakNoiseRatios(const ImpulseResponseData& ir1, const ImpulseResponseData& ir2, int peakIndex1,
                               int peakIndex2, int samplesPerChannel, bool stereo, NoiseFloorMode mode,
                               int endPercent);

// ---- remaining time of an averaging sequence ------------------------------------
// Tick (ms, TickCountMs of Transport.h) of the first processed pass and the
// sequence's estimated duration from there, taken at the second pass; the
// cycle control resets both at a start.
extern std::int64_t AverageStartTick;
extern std::int64_t AverageTimeEstimate;

struct RemainingTime {
    int gaugePercent = 0;          // 0..100
    std::optional<std::string> text;  // StaticText1; unset at the first pass of several
};
// Pass n = averagesDone of blocksPerCycle at nowMs; nothing before the first pass.
std::optional<RemainingTime> UpdateRemainingTime(int averagesDone, int blocksPerCycle, std::int64_t nowMs);

// ---- the whole per-pass update --------------------------------------------------
extern const char* const LengthWarningText;

// True for an MLS type whose period order differs from the recording's length.
bool LengthWarning(int samplesPerChannel, int mlsType);

struct CycleInfoInput {
    int peakIndex1 = 0, peakIndex2 = 0;
    int bytesInBuffer = 0, channels = 1, bits = 16;
    // Samples the impulse responses were computed over (MLSLength); a shorter
    // test signal leaves the rest of the recording's length empty. 0: all of N.
    int responseLength = 0;
    int mlsType = 0;
    bool ratioEnabled = true;
    NoiseFloorMode mode = NoiseFloorMode::ImpulseEnd;
    int endPercent = 5;
    bool recording = false, playing = false;
    int blocksPerCycle = 0, averagesDone = 0;
    std::string peakCheckText;
    bool peakPositionError = false;
    std::int64_t nowMs = 0;
};

enum class PeakCheckState { Hidden, Ok, Error };

struct CycleInfoView {
    std::optional<PeakNoiseTexts> ratios;  // unset while the ratio is disabled
    PeakCheckState peakCheck = PeakCheckState::Hidden;
    std::string peakCheckText;
    std::optional<RemainingTime> remaining;
    bool lengthWarning = false;
};

// Updates AverageStartTick and AverageTimeEstimate as the pass requires.
CycleInfoView ComputeCycleInfo(const CycleInfoInput& in, const ImpulseResponseData& ir1,
                               const ImpulseResponseData& ir2);

}  // namespace velquor
