#include "mainwin/SettingsApplication.h"

#include <algorithm>

#include "core/engine/EngineValues.h"
#include "core/engine/InputBufferPlan.h"
#include "core/engine/MeasurementSetup.h"
#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "graphs/TimeMapping.h"
#include "mainwin/MainStartup.h"

namespace velquor {

RecordingFormat CurrentRecordingFormat() {
    return {PcmInSamplingFrequency, PcmInChannels, PcmInBytesInBuffer};
}

void RederiveAfterSettings() {
    DeriveAddedSamples();
    ClampSampleRates();
    CheckEqualizationFiles();
    SetWeighWindowName(WeighWind, WeighWindType);
    PrepareMLS();  // also sets both deconvolution gains to 1
    BuildCompensationTables();
}

void ClearMeasurementData() {
    // The whole arrays: the data of the old format may reach beyond the new lengths.
    ScopeData.fill(0);
    std::fill_n(ImpulseResponse1.begin(), ImpulseResponseClearCount, Extended{0});
    std::fill_n(ImpulseResponse2.begin(), ImpulseResponseClearCount, Extended{0});
    InSamples1.fill(0);
    InSamples2.fill(0);
    IrPeakIndex1 = IrPeakIndex2 = 0;
    ScopePeakIndexLeft = ScopePeakIndexRight = 0;
    IrNormPeak1 = IrNormPeak2 = IrPeak1 = IrPeak2 = 0;
    ScopePeakLeft = ScopePeakRight = 0;
}

void FitSelections() {
    // Frames per channel of the recording, with the real bytes per sample, of the
    // format as the time windows read it: a damaged store may hold any width,
    // channel count or length, and their product or n - 1 overflowed.
    const int n = CurrentTimeFormat().DataLength();
    for (TimeSelection* s : {&ScopeSelection, &IrSelectionA, &IrSelectionB}) {
        if (s->End > n - 1) s->End = n - 1;
        if (s->End - s->Start > FFTLength()) s->End = s->Start + FFTLength() - 1;
    }
}

void RefitAfterSettings(const RecordingFormat& before) {
    PlanInputBuffers(PcmInBytesInBuffer, PcmInChannels, PcmInBits, StepBlocks);
    Settings().WriteInteger("General", "StepBlocks", StepBlocks);
    ClearBuffer(RecBuffer, 2 * std::clamp(PcmInBytesInBuffer, 0, RecBufferBytes / 2));
    if (!(CurrentRecordingFormat() == before)) {
        ClearMeasurementData();
        if (PcmInChannels == 1) {
            for (const StoredSelectionChannel& s : StoredSelectionChannels()) s.selection.Channel = 0;
            // Stored as well: the Settings window and the quick settings show the stored
            // channels, and would otherwise bring back a channel the input no longer has.
            StoreSelectionChannels(Settings());
        }
    }
    // Also after a change of the FFT length alone: no selection is longer than one transform.
    FitSelections();
}

}  // namespace velquor
