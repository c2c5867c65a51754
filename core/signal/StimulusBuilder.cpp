#include "core/signal/StimulusBuilder.h"

#include <algorithm>

#include "core/dsp/Equalisation.h"
#include "core/dsp/PinkFilter.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/OutputSampleFormat.h"
#include "core/signal/PrelithBinding.h"
#include "core/signal/SignalBuffer.h"
#include "core/signal/StimulusFiles.h"
#include "core/signal/StimulusWaveforms.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

int WrapFormatCorrection = 0;

namespace {

constexpr int WorkBank = 4;
constexpr int EqualisationBank = 3;

// The output format of the last build, its rate as used; nothing before the first.
OutputFormat builtFor{0, 0, 0};

OutputFormat storedOutputFormat() {
    std::uint8_t channels = 0, bits = 0;
    int rate = 0, bytesInBuffer = 0;
    ReadPcmOutFormat(channels, rate, bits, bytesInBuffer);
    return {channels, ClampedSampleRate(rate), bits};
}

bool isNamed(const std::string& fileName) { return !fileName.empty() && fileName != "<none>"; }

bool outputEqualisationOn() { return OutputEqFileSelect && isNamed(OutputEqFile); }

// The largest period that the work bank (P + 2 elements) and SignalBuffer hold.
int boundedPeriod(int order, const OutputFormat& format) {
    const long period = (1L << std::clamp(order, 1, MaxBufferOrder)) - 1 + AddedSignalSamples;
    const long limit = std::min<long>(DataBankElements - 2, SignalBufferBytes / format.frameBytes());
    return static_cast<int>(std::clamp<long>(period, 1, limit));
}

StimulusShape currentShape(int type, int period, const OutputFormat& format) {
    StimulusShape s;
    s.type = type;
    s.period = period;
    s.peak = PeakAmplitude(format.bits, MLSLevel);
    s.fullScale = static_cast<std::int64_t>(OutputFullScale(format.bits));
    s.rate = ClampedSampleRate(format.rate);
    s.fftLength = FFTLength();
    s.invertPolarity = InvertMLSpol;
    CustomSignalShape& c = s.custom;
    const int frequencies[5] = {CustomSignFr1, CustomSignFr2, CustomSignFr3, CustomSignFr4, CustomSignFr5};
    const int percents[4] = {PercCustomSignFr1, PercCustomSignFr2, PercCustomSignFr3, PercCustomSignFr4};
    const bool sines[4] = {EnabCustomSignFr1, EnabCustomSignFr2, EnabCustomSignFr3, EnabCustomSignFr4};
    std::copy(std::begin(frequencies), std::end(frequencies), c.frequency);
    std::copy(std::begin(percents), std::end(percents), c.percent);
    std::copy(std::begin(sines), std::end(sines), c.sine);
    c.square = EnabCustomSignFr5;
    c.ramp = EnabCustomSignFr6;
    return s;
}

// The smallest order whose transform holds n points.
int transformOrder(int n) {
    int order = 1;
    while ((1 << order) < n && order < MaxBufferOrder) ++order;
    return order;
}

// Length and order of the output equalisation: its file holds MLSLength + 1
// bins, the spectrum of MLSLength points, so it works over a transform of that
// length. For the sweep, the sine and the custom signal MLSOrder counts both
// channels of a stereo recording; over that transform, twice as long, the
// file's bins would act at twice their frequencies.
int filterLength() { return std::clamp(MLSLength, 1, 1 << MaxBufferOrder); }
int filterOrder() { return transformOrder(filterLength()); }

// The pink filter is circular over its transform, so it runs over the period
// rounded up to a power of two: the period itself for the sweep, the sine and
// the custom sines, 2^n for an MLS of 2^n - 1. For those types MLSLength is
// the recording's length (several periods, or twice a stereo period), over
// which the looped period would start with the filter's transient.
int pinkOrder(int period) { return transformOrder(period); }

// Pink filter and output equalisation over the work bank. The filters take a
// time signal in elements 1..N, so the period moves up one element for them
// and back afterwards.
void applyOutputFilters(const OutputFormat& format, int period) {
    const bool pink = OutPinkWeight;
    const bool equalise = outputEqualisationOn();
    if (!pink && !equalise) return;

    DataBankArray& bank = DataBank[WorkBank];
    const int length = filterLength();
    const int pinkLength = 1 << pinkOrder(period);
    const int used = std::min(std::max({period + 2, length + 1, pinkLength + 1}), DataBankElements - 1);
    std::copy_backward(bank.begin(), bank.begin() + used, bank.begin() + used + 1);
    bank[0] = ComplexValue{};

    if (pink) PinkFilterBank(WorkBank, pinkLength, pinkOrder(period), ClampedSampleRate(format.rate));
    if (equalise) {
        // The equalisation is circular over its whole transform, which for the
        // sweep, the sine and the custom signal spans the recording: it must
        // see the period as it is played, in a loop, not one period and then
        // silence, or the looped period would start with the filter's transient.
        const int transform = std::min(1 << filterOrder(), DataBankElements - 1);
        for (int i = period; i < transform; ++i) bank[i + 1] = bank[i % period + 1];
        CompensateOutputEq(WorkBank, EqualisationBank, length, filterOrder(), OutputEqFileOp, OutputEqFile,
                           format.bits);
    }

    for (int i = 0; i < used; ++i) bank[i] = ComplexValue{static_cast<double>(Round(bank[i + 1].Re)), 0.0};
}

// Sample j = (i + offset) mod P receives element i; each period sample is written once.
void writePeriod(const OutputFormat& format, int period, long long offset) {
    std::fill(SignalBuffer.begin(), SignalBuffer.end(), std::uint8_t{0});
    const long long shift = ((offset % period) + period) % period;
    const DataBankArray& bank = DataBank[WorkBank];
    for (int i = 0; i < period; ++i)
        WriteOutputFrame(SignalBuffer.data(), SignalBuffer.size(), format, (i + shift) % period,
                         Round(bank[static_cast<std::size_t>(i)].Re));
}

}  // namespace

void BuildOutputSignal() {
    std::uint8_t channels = 0, bits = 0;
    int rate = 0, bytesInBuffer = 0;
    ReadPcmOutFormat(channels, rate, bits, bytesInBuffer);
    const OutputFormat format{channels, rate, bits};
    builtFor = {channels, ClampedSampleRate(rate), bits};
    if (!IsSupportedOutputFormat(channels, bits)) {
        MessageDlg("OUTPUT format not supported: " + IntToStr(channels) + " channels, " + IntToStr(bits) +
                       " bits.\rPlease check the OUTPUT settings",
                   MsgType::Error);
        SignalBytes = 0;
        return;
    }

    const int type = ClampedSignalType(MLSType);
    const int period = boundedPeriod(SignalOrderOfType(type), format);
    const StimulusShape shape = currentShape(type, period, format);
    ComputeStimulus(shape, std::span<const std::int32_t>(MLSSequence), DataBank[WorkBank],
                    std::max(filterLength(), 1 << pinkOrder(period)) + 1);

    SignalBytes = format.frameBytes() * period;
    WritePcmOutFormat(channels, rate, bits, SignalBytes);

    applyOutputFilters(format, period);
    const long long startOffset = LatencyTimeCalibManual ? static_cast<long long>(Wrap) + WrapFormatCorrection : 0;
    writePeriod(format, period, startOffset);

    if (type == CustomSignalType && EnabCustomSignWAV) CopyCustomWavSignal(SignNameWAV, format, SignalBytes);
    // The user's file stands in for the generated sequence; the sweep, the
    // sine and the custom signal have none, and keep their own period.
    if (UseCustomMLS && type < FirstNonMlsSignalType)
        CopyUserMlsFile(CustomMLSFileName, format, SignalBytes, startOffset);
}

bool OutputSignalIsStale() {
    const OutputFormat now = storedOutputFormat();
    return now.channels != builtFor.channels || now.rate != builtFor.rate || now.bits != builtFor.bits;
}

void RebuildOutputSignalIfFormatChanged() {
    if (OutputSignalIsStale()) BuildOutputSignal();
}

}  // namespace velquor
