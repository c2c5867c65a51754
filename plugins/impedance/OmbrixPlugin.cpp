// Ombrix's identity and its hooks into the shared plug-in exports: the window
// follows the host's parameters and hands its selections back to them.

#include <memory>

#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginFrame.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/impedance/window/ImpedanceWindow.h"

namespace velquor::plugin {

namespace {

using ombrix::TForm1;

void PassParameters(TForm1& form) {
    const ParameterCopies& p = Params;
    form.HostParametersChanged(p.SampleRate, p.Temperature, p.ConstantMoltSpec,
                               {p.IrSelAStart, p.IrSelAEnd, p.IrSelBStart, p.IrSelBEnd, p.IrSelAExists,
                                p.IrSelBExists});
}

QWidget* CreateWindow() {
    auto form = std::make_unique<TForm1>(TimeBank, Params.SampleRate, Params.FFTLength);
    PassParameters(*form);
    form->OnCloseRequest = [] { PostCloseRequest(); };
    form->OnSelectionsChanged = [](const ombrix::Selections& s) {
        Params.IrSelAStart = s.AStart, Params.IrSelAEnd = s.AEnd, Params.IrSelAExists = s.AExists;
        Params.IrSelBStart = s.BStart, Params.IrSelBEnd = s.BEnd, Params.IrSelBExists = s.BExists;
    };
    return form.release();
}

}  // namespace

const PluginDefinition ThisPlugin{
    .tag = 14,
    .name = "Impedance Plugin",
    .description = "Impedance and Thiele/Small computation",
    .createWindow = CreateWindow,
    .action =
        [](QWidget* window, int n) {
            if (auto* form = dynamic_cast<TForm1*>(window)) form->ActionNow(ClampExchangeCount(n));
        },
    // The host's window name is not this analysis' window: the window list decides.
    .parametersStored =
        [] {
            Params.WindowName = "Rectangular";
            if (auto* form = dynamic_cast<TForm1*>(PluginWindow())) PassParameters(*form);
        },
};

}  // namespace velquor::plugin
