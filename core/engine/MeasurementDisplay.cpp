/*
 * Keeps the engine's current display, info window and hooks, and passes the transport its share of
 * them. The display and the hooks can be set in either order, because each setter rebuilds the
 * transport's hooks from both. The pointers are only borrowed, so a window must stay alive while
 * it is registered.
 */
#include "core/engine/MeasurementDisplay.h"

#include "core/shared/SharedTypes.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {
MeasurementDisplay* measurementDisplay = nullptr;
InfoDisplay* infoDisplay = nullptr;
EngineHooks engineHooks;

// The transport reaches the same window and host through its own hooks.
void connectTransport() {
    SetTransportDisplay(measurementDisplay);
    TransportHooks t;
    if (measurementDisplay) {
        t.refreshTimeWindows = [] { if (measurementDisplay) measurementDisplay->RefreshTimeWindows(); };
        // Reads the global at call time, so a cleared display is skipped. A load of 50 shows Lime,
        // 51 shows Red.
        t.setCpuGauge = [](int value) {
            if (measurementDisplay)
                measurementDisplay->ShowCpuLoad(value, value < 51 ? EngineColour::Lime : EngineColour::Red);
        };
    }
    t.minimizePluginForms = engineHooks.MinimizePluginForms;
    t.restorePluginForms = engineHooks.RestorePluginForms;
    SetTransportHooks(std::move(t));
}
}  // namespace

void SetMeasurementDisplay(MeasurementDisplay* display) {
    measurementDisplay = display;
    connectTransport();
}

MeasurementDisplay* CurrentMeasurementDisplay() { return measurementDisplay; }

void SetInfoDisplay(InfoDisplay* display) { infoDisplay = display; }

InfoDisplay* CurrentInfoDisplay() { return infoDisplay; }

void SetEngineHooks(EngineHooks hooks) {
    engineHooks = std::move(hooks);
    // The transport holds copies of the plug-in hooks, so new ones reach it only by connecting
    // again.
    connectTransport();
}

const EngineHooks& CurrentEngineHooks() { return engineHooks; }

void ReleaseMeasureWindow() {
    if (measurementDisplay) {
        measurementDisplay->EnableMeasureControls(true);
        measurementDisplay->LiberaMouseMain();
    }
    UnlockTaskSwitch();
}

void ShowEngineMessage(const std::string& text, bool warning) {
    // Each hook is tested first because calling an empty std::function throws.
    if (engineHooks.MinimizePluginForms) engineHooks.MinimizePluginForms();
    MessageDlg(text, warning ? MsgType::Warning : MsgType::Error);
    if (engineHooks.RestorePluginForms) engineHooks.RestorePluginForms();
}

}  // namespace velquor
