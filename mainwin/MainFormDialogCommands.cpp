// TMainForm: the commands that show the dialogs of the File, Options and
// Processing menus (the forms are given with SetDialogs).

#include "core/engine/MeasurementState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"
#include "core/spectra/SelectionSpectra.h"
#include "graphs/TimePlotModel.h"
#include "graphs/TimeSelectionEdit.h"
#include "mainwin/ChildKinds.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainValues.h"
#include "mainwin/PluginHostServices.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

// Only the Scope selection changes: the impulse-response selections stay as they are.
void selectScopeForAnalysis(bool all, const TimeDataRange& data, int fftLength) {
    // When the user declines, the scope is left with a placeholder range of 0 to 1 marked as not
    // existing, to be selected by hand.
    if (!all) {
        ScopeSelection.Start = 0;
        ScopeSelection.End = 1;
        ScopeSelection.Exists = false;
        return;
    }
    ScopeSelection.Start = data.First;
    ScopeSelection.End = data.Length;
    ScopeSelection.Exists = true;
    // End is the last selected index, hence the minus 1: with 100000 samples from 0 and an FFT
    // length of 32768 the selection becomes 0 to 32767.
    if (ScopeSelection.End - ScopeSelection.Start > fftLength) ScopeSelection.End = ScopeSelection.Start + fftLength - 1;
    const auto limit = [&data](int v) {
        if (v <= data.First) v = data.First;
        if (v >= data.Length) v = data.Length - 1;
        return v;
    };
    // Data shorter than the FFT still has End equal to its length, one past the last sample: for
    // 1000 samples the limit turns 1000 into 999.
    ScopeSelection.Start = limit(ScopeSelection.Start);
    ScopeSelection.End = limit(ScopeSelection.End);
}

}  // namespace

void TMainForm::QuickSettings1Click() {
    if (dialogs_.QuickSettings) runQuickSettings();
}

// Unlike the menu command, this goes on to recompute and redraw even without a dialog, which
// RTAbuttonClick relies on.
void TMainForm::runQuickSettings() {
    MinimizePluginFormsIfHost();
    if (dialogs_.QuickSettings) dialogs_.QuickSettings();
    // Whichever button closed it: the values took effect at once.
    SetWeighWindowName(WeighWind, WeighWindType);
    RefreshTimeWindows(nullptr);
    // Must run between the two refreshes: the spectrum windows draw what is computed here, with
    // the window name set above.
    ComputeSelectionSpectra(nullptr);
    RefreshSpectrumWindows(nullptr);
    RestorePluginFormsIfHost();
}

// Opens a scope and a scope spectrum with consecutive numbers: a counter at 4 gives 5 and 6.
void TMainForm::RTAbuttonClick() {
    CreateNewTime();
    ++WindowCounter;
    if (CreateChildWindow(MeasurementCaptionPrefix(ScopeSpectrumKind) + std::to_string(WindowCounter),
                          ScopeSpectrumKind))
        ++SpecWindowCount;
    const bool all = MessageDlg("Click Yes to select all data for spectrum analysis,\r"
                                "otherwise the data can be selected manually.\r\r"
                                "- Frequency analysis is performed only on the selected data -",
                                MsgType::Confirmation, MsgButtons::YesNo) == MsgResult::Yes;
    // The selection has to be in place before runQuickSettings, which computes the spectra from
    // it.
    selectScopeForAnalysis(all, TimeDataRange{0, TimeDataLengthNow()}, FFTLength());
    WindowTileItemClick();
    runQuickSettings();
}

void TMainForm::FileOperations1Click() {
    if (!dialogs_.FileOperations) return;
    MinimizePluginFormsIfHost();
    dialogs_.FileOperations();
    RestorePluginFormsIfHost();
}

void TMainForm::SaveGeneratedSignal1Click() {
    if (dialogs_.SaveGeneratedSignal) dialogs_.SaveGeneratedSignal();
}

void TMainForm::VelquorTweak1Click() {
    if (dialogs_.Tweaks) dialogs_.Tweaks();
}

}  // namespace velquor
