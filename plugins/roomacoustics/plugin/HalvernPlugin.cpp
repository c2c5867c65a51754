// Halvern: the room-acoustics plug-in. Its window analyses the impulse
// response the host pushes; the chosen channel goes back with its first
// seven samples zeroed (the curve computation zeroes them in the bank).
// The shared exports come from the plug-in frame; Halvern adds the copy
// window, which lives as long as its analysis window.

#include "plugins/common/CopClipUnit.h"
#include "plugins/common/OwnedWindow.h"
#include "plugins/common/PluginFrame.h"
#include "plugins/roomacoustics/window/RoomAcousticsForm.h"

namespace velquor::plugin {

namespace {

using halvern::TForm1;

// Destroyed with the library: an unload never leaves a window behind.
OwnedWindow<TCopClip> CopClip;

}  // namespace

const PluginDefinition ThisPlugin{
    .tag = 132,
    .name = "Room Acoustics Plugin",
    .description = "Room Acoustics functions",
    .createWindow = []() -> QWidget* { return new TForm1; },
    .action =
        [](QWidget* window, int n) {
            if (auto* form = dynamic_cast<TForm1*>(window)) form->ActionNow(n);
        },
    .copyright = "Velquor room acoustics",
    .opened =
        [](QWidget* window) {
            if (!CopClip) CopClip.Reset(new TCopClip(TCopClip::Layout::WithScrollBars));
            if (auto* form = dynamic_cast<TForm1*>(window)) form->SetCopyWindow(CopClip.get());
        },
    .closed = [] { CopClip.Reset(); },
};

}  // namespace velquor::plugin
