#include "dialogs/settings/CalibrationRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/engine/EngineValues.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/MeasurementCycle.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/PrelithBinding.h"

namespace velquor {

bool CalibrationBusy() {
    return LatencyCalibrationPending || LatencyCalibrationRunning || LevelCalibrationPending || LevelCalibrationRunning;
}

SavedMeasurementState TakeMeasurementState() {
    SavedMeasurementState s;
    ReadPcmInFormat(s.inChannels, s.inRate, s.inBits, s.inBytes);
    ReadPcmOutFormat(s.outChannels, s.outRate, s.outBits, s.outBytes);
    IniFile& store = Settings();
    s.stepBlocks = store.ReadInteger("General", "StepBlocks", 2);
    s.signalType = store.ReadInteger("MLS", "Type", 2);
    s.blocksToBeAveraged = store.ReadInteger("General", "BlocksToBeAveraged", 4);
    s.wrap = store.ReadInteger("MLS", "Wrap", 0);
    return s;
}

namespace {

void writeRunKeys(int signalType, int stepBlocks, int blocks) {
    IniFile& store = Settings();
    store.WriteInteger("MLS", "Type", signalType);
    store.WriteInteger("General", "StepBlocks", stepBlocks);
    store.WriteInteger("General", "BlocksToBeAveraged", blocks);
}

}  // namespace

void RestoreMeasurementState(const SavedMeasurementState& s) {
    IniFile& store = Settings();
    store.BeginUpdate();
    WritePcmInFormat(s.inChannels, s.inRate, s.inBits, s.inBytes);
    WritePcmOutFormat(s.outChannels, s.outRate, s.outBits, s.outBytes);
    writeRunKeys(s.signalType, s.stepBlocks, s.blocksToBeAveraged);
    store.WriteInteger("MLS", "Wrap", s.wrap);
    store.EndUpdate();
    LoadSettings();
    ApplyMeasurementSettings();
    // The test's data must not pass for a measurement of the user's format.
    std::fill_n(DataBank[0].begin(), std::min<std::size_t>(DataBank[0].size(), LevelTestBytes / 4 + 2), ComplexValue{});
    std::fill_n(ScopeData.begin(), std::clamp(PcmInBytesInBuffer / 2, 0, static_cast<int>(ScopeData.size())),
                Extended{0});
}

void ApplyCalibrationFormat(int sampleRate, int bytesInBuffer, int signalType, bool withOutput, bool wrapZero) {
    IniFile& store = Settings();
    store.BeginUpdate();
    WritePcmInFormat(CalibrationChannels, sampleRate, CalibrationBits, bytesInBuffer);
    if (withOutput) WritePcmOutFormat(CalibrationChannels, sampleRate, CalibrationBits, bytesInBuffer);
    writeRunKeys(signalType, 1, 1);
    if (wrapZero) store.WriteInteger("MLS", "Wrap", 0);
    store.EndUpdate();
    LoadSettings();
    // A calibration records its block and ends: the asynchronous mode would
    // restart it for ever. The next LoadSettings brings the stored mode back.
    AsyncMode = false;
    // The same derivation a measurement of this format gets, so the
    // latency found is the one such a measurement sees. The test plays its
    // own sequence: a user MLS file stands in for the measurements' one, and
    // stays chosen for them.
    const bool userMls = UseCustomMLS;
    UseCustomMLS = false;
    ApplyMeasurementSettings();
    UseCustomMLS = userMls;
}

void CloseCalibrationDevices() {
    if (Playing) StopPlaying();
    if (Recording) StopRecording();
    CloseDevicesAfterFailedStart();
}

CalibrationOpen OpenCalibrationDevices(bool withOutput, bool playNow) {
    CloseCalibrationDevices();
    ReleaseInput();
    AllocateInput();
    if (!OpenInput()) {
        CloseCalibrationDevices();
        return CalibrationOpen::InputFailed;
    }
    if (!withOutput) return CalibrationOpen::Opened;
    ReleaseOutput();
    AllocateOutput();
    if (!OpenOutput()) {
        CloseCalibrationDevices();
        return CalibrationOpen::OutputFailed;
    }
    if (playNow) {
        PlayWaveOut(WaveOutHandle, WaveOutHeader);
        if (WaveIOStatus != "OK") {
            CloseCalibrationDevices();
            return CalibrationOpen::OutputFailed;
        }
        Playing = true;
        UpdateTransportIndicators();
    }
    return CalibrationOpen::Opened;
}

bool StartCalibrationCycle(bool withOutput) {
    ResetAveraging();
    if (withOutput) StartPlayAndRecord(WaveOutHandle, WaveOutHeader, WaveInHandle);
    else StartWaveIn(WaveInHandle);
    if (WaveIOStatus != "OK") {
        CloseCalibrationDevices();
        return false;
    }
    Recording = CycleRunning = true;
    if (withOutput) Playing = true;
    UpdateTransportIndicators();
    return true;
}

int LevelTestRate(int savedInputRate) { return savedInputRate == 48000 ? 48000 : 44100; }

std::optional<int> LatencyProposal() {
    int index = 0;
    Extended peak = 0;
    constexpr int points = LatencyTestBytes / 4;
    FindPeak(ImpulseResponse1.data(), points, index, peak);
    IrPeak1 = peak;
    int index2 = 0;
    FindPeak(ImpulseResponse2.data(), points, index2, IrPeak2);
    Extended energy = 0;
    for (int i = 1; i <= points; ++i) energy += ImpulseResponse1[i] * ImpulseResponse1[i];
    if (!(peak > 0) || peak * peak * points < LoopBackPeakToRms * LoopBackPeakToRms * energy) return std::nullopt;
    // A loop-back of almost no latency peaks in the last elements of the
    // circular response (the format's own offset puts lag 0 a sample or two
    // before the period's end). 1 - p would then be nearly a whole period
    // back, right only for this period's length: every longer sequence would
    // show its peak thousands of samples late. Such a peak is an early lag.
    constexpr int period = (1 << LatencyTestOrder) - 1;
    if (index > period - EarlyLagSamples) index -= period;
    return 1 - index;
}

StereoPeaks RecordedPeaks() {
    StereoPeaks peaks;
    constexpr int frames = LevelTestBytes / 4;
    for (int f = 0; f < frames; ++f) {
        std::int16_t sample[2];
        std::memcpy(sample, RecBuffer.data() + 4 * f, sizeof sample);
        peaks.left = std::max(peaks.left, std::abs(static_cast<int>(sample[0])));
        peaks.right = std::max(peaks.right, std::abs(static_cast<int>(sample[1])));
        peaks.leftRms += static_cast<double>(sample[0]) * sample[0];
        peaks.rightRms += static_cast<double>(sample[1]) * sample[1];
    }
    peaks.leftRms = std::sqrt(peaks.leftRms / frames);
    peaks.rightRms = std::sqrt(peaks.rightRms / frames);
    return peaks;
}

}  // namespace velquor
