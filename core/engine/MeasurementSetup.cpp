/*
 * Turns the current settings into the shared values a measurement runs on, with results left in
 * globals. ApplyMeasurementSettings drives the chain, and PrepareMLS calls LagZeroOfFormat twice
 * to compare the input format with the latency test's. Sequence data come from Prelith when it is
 * loaded; without it the order still comes from the signal type, but no sequence is generated.
 */
#include "core/engine/MeasurementSetup.h"

#include <algorithm>

#include "core/dsp/CompensationTables.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/PassProcessing.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/signal/PrelithBinding.h"
#include "core/signal/StimulusBuilder.h"
#include "platform/NumberFormat.h"

namespace velquor {

int LagZeroOfFormat(int bytesInBuffer, int channels, int bits, int mlsOrder) {
    const InputBufferLayout plan = ComputeInputBufferPlan(bytesInBuffer, channels, bits, 1, 0, 0, mlsOrder);
    const int frameBytes = channels * (bits / 8);
    // An order below 1 would make the period zero and the remainder below undefined.
    if (plan.count < 0 || frameBytes <= 0 || mlsOrder < 1) return 0;
    const long long period = (1LL << mlsOrder) - 1;
    // Buffers 1 and 2 come before the data window, so their frames are its lead-in.
    const long long leadIn = (static_cast<long long>(plan.size[1]) + plan.size[2]) / frameBytes;
    const long long lag = DeconvolutionInputShift(channels == 2, bits > 16) - leadIn;
    // C++ remainders keep the dividend's sign, so the period is added before the second one. For
    // order 12 the period is 4095: a lag of -3000 becomes 1095 and stays, while -1000 becomes
    // 3095, above 2047, and returns as -1000.
    const long long r = (lag % period + period) % period;
    return static_cast<int>(r > period / 2 ? r - period : r);
}

void DeriveAddedSamples() {
    const bool mls = MLSType < FirstNonMlsSignalType;
    const bool longCustom =
        MLSType == CustomSignalType && (EnabCustomSignWAV || EnabCustomSignFr5 || EnabCustomSignFr6);
    AddedInputSamples = mls || longCustom ? 0 : 2;
    AddedSignalSamples = mls || longCustom ? 0 : 1;
}

void PrepareMLS() {
    InSamplesScale1 = InSamplesScale2 = 1.0L;
    const int type = ClampedSignalType(MLSType);
    const bool bound = PrelithLoaded();
    MLSOrderIndex = 1;
    if (bound) Prelith().ag(type, &MLSOrderIndex, MLSOrderTable.data(), MLSParamTable.data());
    // The index counts from 1 and the table from 0; clamping keeps the lookup inside the table
    // whatever the library returned.
    const int index = std::clamp<int>(MLSOrderIndex, 1, MLSTableEntries) - 1;
    MLSOrder = bound ? MLSOrderTable[index] : SignalOrderOfType(type);
    MLSStart = 0;
    MLSLimit = MLSArrayCapacity;
    WrapFormatCorrection = 0;
    if (type >= FirstNonMlsSignalType) {
        const int bytesPerSample = std::max(1, PcmInBits / 8);
        // Counts samples of all channels together. If clamping leaves 16384 bytes of 16-bit stereo
        // unchanged, this is 8192, giving order 13, while MLSLength is per channel: 4096.
        const int frames = ClampedBytesInBuffer(PcmInBytesInBuffer, PcmInChannels, PcmInBits) / bytesPerSample;
        MLSOrder = static_cast<int>(Round(Log2(frames)));
        MLSLength = static_cast<int>(Round(static_cast<Extended>(frames) / std::max(1, PcmInChannels) / 1024)) * 1024;
        return;
    }
    MLSOrder = std::clamp(MLSOrder, MinMLSOrder, MaxMLSOrder);
    MLSLength = 1 << MLSOrder;
    // Zero when the input format and order equal the latency test's, since both calls then get the
    // same arguments.
    WrapFormatCorrection = LagZeroOfFormat(LatencyTestBytes, CalibrationChannels, CalibrationBits, LatencyTestOrder) -
                           LagZeroOfFormat(PcmInBytesInBuffer, ClampedChannels(PcmInChannels), PcmInBits, MLSOrder);
    if (!bound) return;
    Prelith().aa(&MLSOrderIndex, MLSOrderTable.data(), &MLSStart, MLSParamTable.data(), MLSSequence.data(),
                 MlsWorkArea.data(), &MLSLimit);
    Prelith().ab(MLSSequence.data(), MLSLength);
}

void BuildCompensationTables() {
    // Both tables are cleared first, so one that is switched off keeps no values from earlier
    // settings.
    ClearCompensationTable(WeightingCurve);
    ClearCompensationTable(MicCompCurve);
    const int order = FFTOrder();
    if (FreqWeighting) BuildWeightingTable(WeightType, order, OutputSampleRate());
    const int degree = Settings().ReadInteger("CalibComp", "MicCompsDegree", 4);
    const int gain = Settings().ReadInteger("CalibComp", "MicCompsGain", 0);
    if (MicCompensation)
        BuildMicCompensation(order, InputSampleRate(), std::span<const int>(MicCompsFreq, 16),
                             std::span<const int>(MicCompsGain, 16), degree, gain);
}

void ApplyMeasurementSettings() {
    DeriveAddedSamples();
    if (PcmInSamplingFrequency > MaxSampleRate) {
        PcmInSamplingFrequency = PcmOutSamplingFrequency = MaxSampleRate;
        Settings().WriteInteger("PCM_IN", "Sampling Frequency", MaxSampleRate);
        Settings().WriteInteger("PCM_OUT", "Sampling Frequency", MaxSampleRate);
    }
    SetWeighWindowName(WeighWind, WeighWindType);
    PrepareMLS();
    BuildCompensationTables();
    BuildOutputSignal();
    PlanInputBuffers(PcmInBytesInBuffer, PcmInChannels, PcmInBits, StepBlocks);
    // The planner takes StepBlocks by reference and may change it, so it is stored only
    // afterwards.
    Settings().WriteInteger("General", "StepBlocks", StepBlocks);
    // Limiting the length to half the buffer keeps the doubled size within RecBufferBytes.
    ClearBuffer(RecBuffer, 2 * std::clamp(PcmInBytesInBuffer, 0, RecBufferBytes / 2));
}

}  // namespace velquor
