#include "mainwin/host/PluginHostHooks.h"

#include "core/engine/MeasurementDisplay.h"
#include "core/scales/BinDisplayValue.h"
#include "core/spectra/SpectraHostHooks.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginManager.h"

namespace velquor {

void InstallPluginHostHooks() {
    SpectraHooks.SendMainToPlugParam = SendMainToPlugParam;
    SpectraHooks.PluginSetWindowInfoMode = PluginSetWindowInfoMode;
    SpectraHooks.PluginGetOctaveValues = PluginGetOctaveValues;
    SpectraHooks.RunPluginAction = RunPluginAction;
    SpectraHooks.MinimizePluginForms = MinimizePluginForms;
    SpectraHooks.RestorePluginForms = RestorePluginForms;

    EngineHooks engine = CurrentEngineHooks();
    engine.RunPluginAction = RunPluginAction;
    engine.MinimizePluginForms = MinimizePluginForms;
    engine.RestorePluginForms = RestorePluginForms;
    SetEngineHooks(engine);

    PlugViewValueHook = PluginGetPlugViewValue;
}

}  // namespace velquor
