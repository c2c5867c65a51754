#include "core/spectra/SelectionSpectra.h"

#include <algorithm>
#include <optional>

#include "core/dsp/BankShift.h"
#include "core/dsp/CompensationTables.h"
#include "core/dsp/Equalisation.h"
#include "core/dsp/WindowFunctions.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/spectra/FreeFieldSpectra.h"
#include "core/spectra/ScopeSpectrumAverage.h"
#include "core/spectra/WindowedTransform.h"

namespace velquor {

namespace {

constexpr int ScratchBank = 4;

bool InputEqSelected() { return InputEqFileSelect && !InputEqFile.empty() && InputEqFile != "<none>"; }

// Equalisation, weighting and microphone compensation of a spectrum shown in bank.
void ApplyInputCorrections(int bank) {
    const int order = FFTOrder();
    if (InputEqSelected()) CompensateInputEq(bank, ScratchBank, 1 << order, InputEqFileOp, InputEqFile);
    if (FreqWeighting) ApplyWeightingTable(bank, order, InputSampleRate());
    if (MicCompensation) ApplyMicCompensation(bank, order, InputSampleRate());
}

// Passes of the current run in the average; a call outside a run ends the run.
int averagedPasses = 0;

void ScopeSelectionSpectrum(std::optional<int> passesBefore) {
    const bool averaging = AverageRepeat && Recording;
    if (!averaging) averagedPasses = 0;
    if (!ScopeSelection.Exists) return;  // bank 0 keeps its last spectrum
    const int order = FFTOrder();
    const int n = 1 << order;
    const bool fold = averaging && passesBefore.has_value();
    const bool showAverage = fold || (averaging && averagedPasses > 0);

    if (!showAverage || fold) {
        WindowedTransform(ScopeChannel(ScopeSelection.Channel), ScopeSelection.Start, ScopeSelection.End,
                          CurrentWindowName, ScratchBank);
    }
    if (fold) {
        // Weighted by the passes really in the average: a window opened during the run
        // averages from its first pass on.
        if (*passesBefore == 0) averagedPasses = 0;
        FoldIntoScopeAverage(DataBank[ScratchBank], averagedPasses, SubModeAverage == 1, n);
        ++averagedPasses;
    }
    if (showAverage) {
        CopyScopeAverage(DataBank[0], n);
    } else {
        std::copy_n(DataBank[ScratchBank].begin(), n + 1, DataBank[0].begin());
        // Refers the phase to the first sample of the recording.
        if (!PhaseShiftSelections && !AverageRepeat) PhaseShiftBank(0, order, ScopeSelection.Start);
    }
    ApplyInputCorrections(0);
}

void ImpulseResponseSelectionSpectrum(const TimeSelection& selection, int bank) {
    const int order = FFTOrder();
    if (!selection.Exists) {
        std::fill_n(DataBank[bank].begin(), (1 << order) + 2, ComplexValue{});
        return;
    }
    WindowedTransform(ImpulseResponseChannel(selection.Channel), selection.Start, selection.End,
                      CurrentWindowName, bank);
    if (!PhaseShiftSelections) PhaseShiftBank(bank, order, selection.Start);
    ApplyInputCorrections(bank);
}

void ServePlugin(QObject* sender, int slot) {
    PluginHost* host = CurrentPluginHost();
    if (!host) return;
    const std::string file = PluginTable[slot].FileName;
    host->SendMainToPlugParam(file, slot);
    PluginWindowInfo info;
    host->PluginSetWindowInfoMode(file, info);

    // The window name comes from the plug-in: an unknown one is refused, not fatal.
    const bool usesWindowName = info.S7 || info.S9 || info.S10;
    const std::string windowName = usesWindowName ? CheckedWindowName(info.S8) : std::string();
    if (info.S7) CurrentWindowName = windowName;
    if (info.S9) {
        SubtractionSpectra(FreeFieldIr.SelStart, FreeFieldIr.SelEnd, 0, info.S14, info.S15, info.S16, info.S17,
                           info.S18, info.S19, windowName);
    }
    if (info.S10) {
        if (info.S3 != -1 && info.S4 != -1) {
            info.S14 = IrSelectionA.Start;
            info.S15 = IrSelectionA.End;
        }
        if (info.S5 != -1 && info.S6 != -1) {
            info.S16 = IrSelectionB.Start;
            info.S17 = IrSelectionB.End;
        }
        TransmissionSpectra(info.S14, info.S15, info.S16, info.S17, info.S18, info.S19, windowName);
    }
    MainWindowHost* mainWindow = CurrentMainWindowHost();
    if (info.S7 && mainWindow) mainWindow->RefreshTimeWindows(sender);

    const int bank = BankOfMeasurementKind(slot);
    host->PluginGetOctaveValues(file, slot, ThirdOctaveBandValues[bank], OctaveBandValues[bank]);
    host->RunPluginAction(file, slot);
}

void ComputeSpectra(QObject* sender, std::optional<int> passesBefore) {
    ScopeSelectionSpectrum(passesBefore);
    ImpulseResponseSelectionSpectrum(IrSelectionA, 1);
    ImpulseResponseSelectionSpectrum(IrSelectionB, 2);

    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot)
        if (PluginTable[slot].OpenCount >= 1) ServePlugin(sender, slot);

    MainWindowHost* mainWindow = CurrentMainWindowHost();
    if (!mainWindow) return;
    if (!BlindedMode) mainWindow->RefreshSpectrumWindows(sender);
    if (mainWindow->OverlayWindowShowing()) mainWindow->CheckOverlays();
}

}  // namespace

void ComputeSelectionSpectra(QObject* sender) { ComputeSpectra(sender, std::nullopt); }

void ComputeSelectionSpectraAfterPass(QObject* sender, int passesBefore) { ComputeSpectra(sender, passesBefore); }

void ResetSelectionSpectra() {
    ClearScopeAverage();
    averagedPasses = 0;
    ResetFreeFieldSpectraReports();
}

}  // namespace velquor
