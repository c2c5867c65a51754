// TMainForm: the commands that show the dialogs of the File, Options and
// Processing menus (the forms are given with SetDialogs).

#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/spectra/SelectionSpectra.h"
#include "mainwin/MainForm.h"
#include "mainwin/PluginHostServices.h"

namespace velquor {

void TMainForm::QuickSettings1Click() {
    if (!dialogs_.QuickSettings) return;
    MinimizePluginFormsIfHost();
    dialogs_.QuickSettings();
    // Whichever button closed it: the values took effect at once.
    SetWeighWindowName(WeighWind, WeighWindType);
    RefreshTimeWindows(nullptr);
    ComputeSelectionSpectra(nullptr);
    RefreshSpectrumWindows(nullptr);
    RestorePluginFormsIfHost();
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
