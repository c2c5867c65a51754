// Tessaly's identity and its hooks into the shared plug-in exports. Its banks
// go back to the host as they came.

#include "plugins/common/PluginFrame.h"
#include "plugins/waterfall/TessalyForm.h"
#include "plugins/waterfall/TessalyParameters.h"

namespace velquor::plugin {

const PluginDefinition ThisPlugin{
    131,
    "Waterfall Plugin",
    "Waterfall Plot of Impulse Response Data",
    []() -> QWidget* { return new tessaly::TForm1; },
    [](QWidget* window, int) {
        if (auto* form = dynamic_cast<tessaly::TForm1*>(window)) form->ActionNow();
    },
    [] { tessaly::LimitSelectionA(Params); },
};

}  // namespace velquor::plugin
