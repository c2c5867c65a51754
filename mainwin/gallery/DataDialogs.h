#pragma once
// The load, save and file-operation dialogs, the microphone window and the
// small dialogs, filled from the last measurement where they show data.

#include <QString>

namespace velquor {
class TMainForm;
}

namespace velquor::gallery {

// LoadWinForm, SaveWinForm, WeightAssocForm, FileOpForm, MicCalibWin-1/-2,
// ASCIIviewer, CuSign, MSetup, QuickSettForm, ChoiceMeasType and Tweaks. Files
// they show are written under dataFolder. True when every picture was written.
bool SaveDataDialogs(TMainForm& main, const QString& folder, const QString& dataFolder);

}  // namespace velquor::gallery
