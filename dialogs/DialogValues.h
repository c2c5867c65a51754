#pragma once
// Program-wide values that the dialogs own and the main window reads at
// start: the microphone maker's file, the recent-file dialog option and the
// position/weight list. GUI thread only.

#include <string>

namespace velquor {

extern std::string MicCompsFileManufacturer;      // CalibComp/"MicCompsFileManufacturer", "<none>"
extern std::string MicCompsFile;                  // CalibComp/"MicCompsFile", the point-set file
extern bool MRUFilesShowOpenDialog1Checked;       // FOptions/"MRUFilesShowOpenDialog1Checked"
extern std::string PositWeightAssocFileName;      // FOptions/"PositWeightAssocFileName"
extern int SelectedMeasurementKind;               // the measurement-type dialog's answer, -1 none

}  // namespace velquor
