/*
 * Processes one pass of a measurement cycle once its data window is in RecBuffer, and closes the
 * cycle after the last pass. ProcessPass runs the steps: MeasureScope turns raw samples into the
 * scope trace, levels, peaks and offset sums, and ComputeImpulseResponses uses those peaks and
 * sums to scale and centre the deconvolution input. Spectra, plug-ins, the peak check and the
 * windows follow. The steps hand results on through the engine's global state, not through return
 * values, so their order matters.
 */
#include "core/engine/PassProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/engine/AsyncRestart.h"
#include "core/engine/EngineValues.h"
#include "core/engine/MeasureWindow.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/RecordedSamples.h"
#include "core/engine/SamplingInfo.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/host/SamplingInfoHost.h"
#include "core/host/SettingsWindowHost.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/PrelithBinding.h"
#include "core/spectra/SelectionSpectra.h"
#include "platform/ColourTable.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramMessages.h"

namespace velquor {

int DeconvolutionInputShift(bool stereo, bool wide) {
    if (stereo) return wide ? 2 : 1;
    return wide ? 1 : 2;
}

namespace {

constexpr Extended DeconvolutionGainLimit = 16;

MainWindowHost* display() { return CurrentMainWindowHost(); }
SamplingInfoHost* info() { return CurrentSamplingInfoHost(); }

// Clamped to the same 2 to 4 bytes as in RecordedSamples, so sample counts made here match the
// steps of the reader.
int bytesPerSample() { return std::clamp(PcmInBits / 8, 2, 4); }

// The recording length of one channel's data window, never more than the buffers hold.
int recordedBytes() { return std::clamp(PcmInBytesInBuffer, 0, RecBufferBytes / 2); }

RecordedSamples recording() {
    return RecordedSamples(std::span<const std::uint8_t>(RecBuffer.data(), RecBuffer.size()), PcmInChannels,
                           PcmInBits);
}

struct ChannelScope {
    Extended sumOfSquares = 0;
    Extended offsetSum = 0;
    Extended peak = 0;
    int peakIndex = 0;
};

// The peak is that of a sine with the measured RMS, not the largest sample: an RMS of 0.5 gives
// -6.02 dB and a peak of -3.01 dB. Silence or an empty window reads 0 dB instead of minus
// infinity.
void totalPower(const ChannelScope& c, int count, Extended& peakDb, Extended& rmsDb) {
    const Extended rms = count > 0 ? std::sqrt(c.sumOfSquares / count) : 0;
    peakDb = rms > 0 ? 20 * Log10(rms * std::sqrt(2.0L)) : 0;
    rmsDb = rms > 0 ? 20 * Log10(rms) : 0;
}

// Index in the data window of the value a scope element or a deconvolution
// input comes from; the offsets keep each format's alignment to the period.
long scopeSource(long k, bool stereo, bool wide) { return !stereo && wide ? k + 1 : k; }
// The first input, k = 2, comes from frame 0 in 16-bit mono and wide stereo, and from frame 1 in
// the other two formats.
long deconvolutionSource(long k, bool stereo, bool wide) { return k - DeconvolutionInputShift(stereo, wide); }

// Rounded in the current mode (halves to even), as nearbyint would, by llrint:
// one x87 store instead of saving and restoring the floating-point state.
// Values beyond the bounds saturate before rounding, which gives the same
// result because the bounds are whole numbers.
std::int32_t saturatedInt32(Extended v) {
    // NaN is unequal to itself; it must not reach llrint, which has no defined result for it.
    if (!(v == v)) return 0;
    if (v > 2147483647.0L) return 2147483647;
    if (v < -2147483648.0L) return -2147483647 - 1;
    return static_cast<std::int32_t>(std::llrint(v));
}

// Passed by value, yet its references write straight into the engine's globals, which is how
// deconvolve returns its results. The scope peak, offset sum and calibration are copied inputs.
// ComputeImpulseResponses fills it by position, so the field order matters.
struct Channel {
    std::array<std::int32_t, InSamplesElements>& samples;
    Extended& scale;
    Extended scopePeak;
    Extended offsetSum;
    Extended calibration;
    int& peakIndex;
    Extended& normPeak;
    ImpulseResponseData& response;
    int channel;
};

// Scales one channel to integers, passes them through the library, converts the result to
// calibrated units and then averages or stores it. MlsWorkArea and ImpulseResponseWork are shared,
// so the channels must run one after the other.
void deconvolve(Channel c, int n, bool stereo, int passesBefore) {
    const RecordedSamples rec = recording();
    // Undoes the calibration that MeasureScope put into the peak, giving 16-bit units again. A
    // zero calibration cannot be undone and leads to the gain limit.
    const Extended peakUnits = c.calibration != 0 ? std::fabs(c.scopePeak * FullScaleValue / c.calibration) : 0;
    // Dividing by n as well as by the peak lets n samples of peak size add up within
    // DeconvolutionInputBound.
    c.scale = peakUnits > 0 ? static_cast<Extended>(DeconvolutionInputBound) / (peakUnits * n) : DeconvolutionGainLimit;
    if (!(c.scale <= DeconvolutionGainLimit)) c.scale = DeconvolutionGainLimit;
    // The offset stays in raw units, like the values it is taken from.
    const Extended offset = RemoveOffset ? c.offsetSum / n : 0;

    // Elements 0 and 1 take no sample: n - 1 values go into 2 to n, as many as the offset sum
    // covers for a full period.
    c.samples[0] = c.samples[1] = 0;
    for (int k = 2; k <= n; ++k) {
        const long source = deconvolutionSource(k, stereo, rec.wide());
        const std::int32_t raw = stereo ? rec.raw(source, c.channel) : rec.raw(source);
        c.samples[k] = saturatedInt32(rec.toUnits(raw - offset) * c.scale);
    }
    const PrelithExports& p = Prelith();
    p.ac(c.samples.data(), MlsWorkArea.data(), n);
    p.ad(c.samples.data(), n, MLSOrder);
    p.ae(c.samples.data(), MlsWorkArea.data(), n);

    for (int i = 0; i <= n; ++i) ImpulseResponseWork[i] = c.samples[i] * c.calibration / IrFullScaleValue;
    std::int32_t peakIndex = 0;
    p.af(ImpulseResponseWork.data(), n, &peakIndex, &c.normPeak, &c.scale, NormalizeCIR ? 1 : 0, NCIRValue / 100.0L);
    c.peakIndex = peakIndex;
    c.samples[0] = c.samples[1] = 0;

    if (AverageRepeat) {
        // Running mean: after 3 passes the new response counts 1/4 and the stored mean 3/4. With
        // no passes before, the stored values get weight 0 and drop out.
        const Extended passes = passesBefore;
        for (int i = 0; i <= n; ++i)
            c.response[i] = ImpulseResponseWork[i] / (passes + 1) + c.response[i] * passes / (passes + 1);
    } else {
        std::copy_n(ImpulseResponseWork.begin(), n + 1, c.response.begin());
    }
}

void refreshTimeWindowsIfOpen() {
    if ((IrWindowCount > 0 || ScopeWindowCount > 0) && display()) display()->RefreshTimeWindows(nullptr);
}

void runAutoPlugins() {
    PluginHost* host = CurrentPluginHost();
    if (!host) return;
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot) {
        const PlugInfo& row = PluginTable[slot];
        if (row.OpenCount > 0 && row.RefreshType == "Auto") host->RunPluginAction(row.FileName, slot);
    }
}

// Compares the left peak position with one learned from the first three passes. ProcessPass must
// already have counted the pass and stored its position.
void checkPeakPosition() {
    if (!(Recording && Playing && MLSType < 20)) {
        PeakCheckText.clear();
        if (display()) display()->ShowPeakCheck("", Colour::Silver);
        return;
    }
    const int n = AveragesDone;
    const int p = n <= IrPeakPositionCount ? IrPeakPositions[n] : IrPeakIndex1;
    if (n < 4) {
        // A weighted mean, here starting from 0: positions 100, 100 and 103 give 100, then (100 +
        // 200) / 3 = 100, then (100 + 309) / 4 = 102.25. From pass 4 on the expectation stays
        // fixed.
        ExpectedPeakPosition += static_cast<Extended>(n) * p;
        if (n > 1) ExpectedPeakPosition /= n + 1;
    }
    // The flag is not cleared here, so one pass more than 4 samples off keeps ERROR showing for
    // later ones.
    if (std::fabs(p - ExpectedPeakPosition) > 4) PeakPositionError = true;
    PeakCheckText = IntToStr(p) + " [Exp.: " + IntToStr(Round(ExpectedPeakPosition)) + "]" +
                    (PeakPositionError ? " ERROR" : " OK");
    if (display()) display()->ShowPeakCheck(PeakCheckText, PeakPositionError ? Colour::Red : Colour::Lime);
}

std::string passWord() { return AverageRepeat ? "Averaged " : "Repeated "; }

std::string peakAtText(int pass) {
    const int position = pass >= 1 && pass <= IrPeakPositionCount ? IrPeakPositions[pass] : IrPeakIndex1;
    return "I.R. peak found at sample n." + IntToStr(position);
}

void updateInfoWindow(std::int64_t inputBytePosition) {
    SamplingInfoHost* w = info();
    if (!w) return;
    const int n = AveragesDone;
    const std::string kbytes = IntToStr(inputBytePosition / 1024);
    const std::string blocks = "/" + IntToStr(BlocksPerCycle) + " Blocks";
    w->UpdateCycleInfo(IrPeakIndex1, IrPeakIndex2);
    w->AppendLogLine(InfoDashLine, Colour::White);
    w->AppendLogLine(passWord() + IntToStr(n) + blocks + " - Processed " + kbytes + " Kbytes", Colour::Lime);
    w->SetLabel(9, "Sampled Data: " + kbytes + " Kbytes");
    // Bytes in 1024 frames, so the label counts K of frames, not bytes: 262144 bytes of 16-bit
    // stereo show as 64K.
    const Extended frameBytes = static_cast<Extended>(bytesPerSample()) * std::max(1, PcmInChannels) * 1024;
    w->SetLabel(8, "Buffer size: " + IntToStr(Round(PcmInBytesInBuffer / frameBytes)) + "K - ");
    w->AppendLogLine("I.R. peak (L) found at sample n." + IntToStr(IrPeakIndex1), Colour::Lime);
    w->EnableLog(w->Visible() && !BlindedMode);
    w->DisableLog();
    // Label numbers for the last three passes, oldest first: pass line, peak line and dash line,
    // where 0 means no dash line. After pass 1 only the last row is written; after pass 5 the rows
    // show 3, 4 and 5.
    const int rows[3][3] = {{12, 14, 15}, {16, 17, 18}, {19, 20, 0}};
    for (int back = 2; back >= 0; --back) {
        const int pass = n - back;
        if (pass < 1) continue;
        const int* row = rows[2 - back];
        w->SetLabel(row[0], passWord() + IntToStr(pass) + blocks);
        w->SetLabel(row[1], peakAtText(pass));
        if (row[2]) w->SetLabel(row[2], InfoDashLine);
    }
    for (int label = 21; label <= 23; ++label) w->SetLabel(label, "");
}

}  // namespace

// Keeps only the peak values. The index goes to a local that is dropped, so IrPeakIndex1 and
// IrPeakIndex2 stay as deconvolve set them.
void FindResponsePeaks() {
    const int n = std::clamp(MLSLength, 0, ImpulseResponseElements - 1);
    int index = 0;
    FindPeak(ImpulseResponse1.data(), n, index, IrPeak1);
    FindPeak(ImpulseResponse2.data(), n, index, IrPeak2);
}

void MeasureScope() {
    const int s = bytesPerSample();
    const int bytes = recordedBytes();
    const bool stereo = PcmInChannels == 2;
    const int values = std::min(bytes / s, ScopeDataElements);

    std::fill_n(ScopeData.begin(), values, 0);
    // When averaging, the stored responses are the running mean and must survive. Otherwise they
    // are cleared, even if no deconvolution follows in this pass.
    if (!AverageRepeat) {
        const int cleared = std::min(values, ImpulseResponseElements);
        std::fill_n(ImpulseResponse1.begin(), cleared, 0);
        std::fill_n(ImpulseResponse2.begin(), cleared, 0);
    }
    InSamples1.fill(0);
    InSamples2.fill(0);
    if (SoundCardLoop && PlayBuffer)
        std::memcpy(RecBuffer.data(), PlayBuffer, std::min({bytes + 1, PlayBufferBytes, RecBufferBytes}));

    const RecordedSamples rec = recording();
    const Extended calLeft = AmpliCalibration.ConstantMoltLeftScope;
    const Extended calRight = AmpliCalibration.ConstantMoltRightScope;
    ChannelScope left, right;
    // Stores one calibrated value and updates the channel's totals. The strict comparison keeps
    // the first of equal peaks. The offset sum takes the raw value because deconvolve subtracts
    // the offset before converting units.
    auto take = [&](ChannelScope& c, std::int32_t raw, Extended calibration, int index, int store, bool inPeriod) {
        const Extended v = rec.toUnits(raw) / FullScaleValue * calibration;
        ScopeData[store] = v;
        c.sumOfSquares += v * v;
        if (inPeriod) c.offsetSum += raw;
        if (std::fabs(v) > std::fabs(c.peak)) {
            c.peak = v;
            c.peakIndex = index;
        }
    };
    const int count = stereo ? values / 2 : values;
    // The offset sums cover one period of the sequence: a shorter MLS repeats
    // within the recording, and a sum over all of it would hold several
    // periods and a few stray samples.
    const int period = MLSType < FirstNonMlsSignalType ? std::min(count, MLSLength) : count;
    if (!stereo) {
        for (int k = 0; k < count; ++k)
            take(left, rec.raw(scopeSource(k, false, rec.wide())), calLeft, k, k, k <= period - 2);
    } else {
        for (int k = 0; k < count; ++k) {
            take(left, rec.raw(k, 0), calLeft, k, 2 * k, k <= period - 2);
            take(right, rec.raw(k, 1), calRight, k, 2 * k + 1, k <= period - 2);
        }
    }
    totalPower(left, count, TotPowerPeakLeft, TotPowerRmsLeft);
    if (stereo) {
        totalPower(right, count, TotPowerPeakRight, TotPowerRmsRight);
    } else {
        TotPowerPeakRight = TotPowerRmsRight = 0;
    }
    // A silent channel, or the absent right one in mono, gets a peak of 1, so deconvolve has a
    // non-zero peak to divide by.
    ScopePeakLeft = left.peak != 0 ? left.peak : 1.0L;
    ScopePeakRight = right.peak != 0 ? right.peak : 1.0L;
    ScopePeakIndexLeft = left.peakIndex;
    ScopePeakIndexRight = right.peakIndex;
    OffsetSumLeft = left.offsetSum;
    OffsetSumRight = right.offsetSum;
    if (SoundCardLoop) {
        OffsetSumLeft -= FullScaleValue;
        OffsetSumRight -= FullScaleValue;
    }
}

bool ResponseWantedByRemote = false;

bool ImpulseResponseNeeded() {
    // Frequency windows show the spectra of the responses' selections and feed the plug-ins: they need them too.
    const bool shown = IrWindowCount > 0 || SpecWindowCount > 0 || (info() && info()->Visible()) ||
                       LatencyCalibrationRunning;
    return MLSType < 20 && (shown || ResponseWantedByRemote);
}

void ComputeImpulseResponses() {
    const int n = MLSLength;
    if (n < 4 || n >= InSamplesElements || n >= ImpulseResponseElements || !PrelithLoaded()) return;
    const bool stereo = PcmInChannels == 2;
    // A run's first pass starts the mean, whatever the arrays still hold.
    if (AveragesDone == 0) ResponsePasses = 0;
    deconvolve({InSamples1, InSamplesScale1, ScopePeakLeft, OffsetSumLeft, AmpliCalibration.ConstantMoltLeftScope,
                IrPeakIndex1, IrNormPeak1, ImpulseResponse1, 0},
               n, stereo, ResponsePasses);
    if (stereo)
        deconvolve({InSamples2, InSamplesScale2, ScopePeakRight, OffsetSumRight,
                    AmpliCalibration.ConstantMoltRightScope, IrPeakIndex2, IrNormPeak2, ImpulseResponse2, 1},
                   n, stereo, ResponsePasses);
    // Raised once, after both channels, so left and right are averaged with the same weight.
    ++ResponsePasses;
    FindResponsePeaks();
}

// The scope supplies peaks and offsets to the deconvolution, and the spectra read the responses it
// renews. ComputeImpulseResponses recognises a run's first pass by AveragesDone still being 0, so
// the count rises only afterwards; the peak check and the info window then use it as the number of
// this pass.
void ProcessPass(std::int64_t inputBytePosition) {
    if (display()) display()->SetBusyCursor(true);
    MeasureScope();
    if (ImpulseResponseNeeded()) ComputeImpulseResponses();
    if (SpecWindowCount > 0) ComputeSelectionSpectraAfterPass(nullptr, AveragesDone);
    runAutoPlugins();
    ++AveragesDone;
    if (AveragesDone <= IrPeakPositionCount) IrPeakPositions[AveragesDone] = IrPeakIndex1;
    checkPeakPosition();
    updateInfoWindow(inputBytePosition);
    if (!BlindedMode) refreshTimeWindowsIfOpen();
    if (display()) display()->SetBusyCursor(false);
}

// Unlike ProcessPass, this refreshes open time windows in blinded mode too. The remote program is
// told last, after the input is closed and the responses and calibrations have been dealt with.
void EndMeasurementCycle() {
    StopCloseWaveIn(WaveInHandle);
    ResponseWantedByRemote = false;  // its passes are done; a calibration started next must not inherit it
    FindResponsePeaks();
    refreshTimeWindowsIfOpen();
    Recording = false;

    if (display()) {
        display()->ShowStatus("ENDED         ", Colour::Lime);
        display()->ShowProgress("Done", 0);
        display()->ShowChannelMeter(1, 0, Colour::Navy);
        display()->ShowChannelMeter(2, 0, Colour::Navy);
    }
    UpdateTransportIndicators();
    if (AsyncMode) SetAsyncRestartEnabled(false);

    if (SamplingInfoHost* w = info()) {
        w->SetLabel(10, "ENDED         ");
        w->EnableCloseButton();
        w->AppendLogLine("", Colour::Red);
        w->AppendLogLine("End of Measurement Cycle", Colour::Red);
        w->EnableLog(w->Visible() && !BlindedMode);
        w->SetLabel(21, InfoDashLine);
        w->SetLabel(22, "");
        w->SetLabel(23, "End of Measurement Cycle");
    }
    ReleaseMeasureWindow();
    if (info()) info()->ConfinaMouseFinestra();

    SettingsWindowHost* settings = CurrentSettingsWindowHost();
    LevelCalibrationPending = false;
    if (settings) settings->DisableCalibrationButtons();
    if (LevelCalibrationRunning && settings) settings->AmpliCalibrationDone();
    LatencyCalibrationPending = false;
    if (LatencyCalibrationRunning && settings) settings->LatencyCalibrationDone();

    NotifyRemoteProgram(MeasurementFinishedCode);
}

// Returns at once when no calibration was running, so it can follow any stopped cycle. The flags
// are already clear when the settings window is told.
void EndStoppedCalibration() {
    if (!LevelCalibrationRunning && !LatencyCalibrationRunning) return;
    LevelCalibrationRunning = LatencyCalibrationRunning = false;
    LevelCalibrationPending = LatencyCalibrationPending = false;
    if (SettingsWindowHost* settings = CurrentSettingsWindowHost()) settings->CalibrationStopped();
}

void NotifyRemoteProgram(std::int64_t code) {
    const int remote = Settings().ReadInteger("Shared", "RemoteHandle", -1);
    if (remote != -1) PostProgramMessage(remote, MeasurementFinishedMessage, MeasurementFinishedMessage, code);
}

}  // namespace velquor
