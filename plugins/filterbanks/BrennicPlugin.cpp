// Brennic's identity and its hooks into the shared plug-in exports.

#include "plugins/common/PluginFrame.h"
#include "plugins/filterbanks/BrennicForm.h"

namespace velquor::plugin {

namespace {

brennic::TForm1* Form() { return dynamic_cast<brennic::TForm1*>(PluginWindow()); }

}  // namespace

const PluginDefinition ThisPlugin{
    130,
    "Filter Banks Plugin",
    "Filter Banks - BUTTERWORTH and CHEBYSHEV digital filter, IEC 1260 Octave and 1/3 Octave Filter Banks",
    [] () -> QWidget* { return new brennic::TForm1; },
    [](QWidget* window, int n) {
        if (auto* form = dynamic_cast<brennic::TForm1*>(window)) form->ActionNow(n);
    },
    // New host parameters (a new sample rate): the design follows before ActionNow.
    [] {
        if (brennic::TForm1* form = Form()) form->FilterChange();
    },
};

}  // namespace velquor::plugin
