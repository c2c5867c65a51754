/*
 * Defines the values shared by the dialogs and the main window, with their defaults.
 */
#include "dialogs/DialogValues.h"

namespace velquor {

std::string MicCompsFileManufacturer = "<none>";
std::string MicCompsFile = "<none>";
bool MRUFilesShowOpenDialog1Checked = false;
std::string PositWeightAssocFileName;
int SelectedMeasurementKind = -1;

}  // namespace velquor
