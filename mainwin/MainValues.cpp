/*
 * Defines start-up and window values shared across the program and puts them, with several defined
 * elsewhere, back to their starting state.
 */
#include "mainwin/MainValues.h"

#include "core/engine/DeviceTables.h"

namespace velquor {

bool PreviousRunInterrupted = false;
bool SplashDone = false;
int WindowCounter = 0;
int RefreshHintCount = 0;
std::string PDFManualFilePath;

void ResetMainValues() {
    PreviousRunInterrupted = SplashDone = false;
    WindowCounter = RefreshHintCount = 0;
    SelectedMeasurementKind = -1;
    // ResetSelections sets the same values for these three; keep both in step.
    PluginSetsSelections = false;
    PluginSelectionsAllowed = true;
    MicPosition = 5;
    QualityControl = QualityControlSettings{};
    PositWeightAssocFileName.clear();
    PDFManualFilePath.clear();
    MicCompsFileManufacturer = "<none>";
    ResetDuplexResults();
}

}  // namespace velquor
