#include "mainwin/MainValues.h"

namespace velquor {

bool PreviousRunInterrupted = false;
bool SplashDone = false;
int WindowCounter = 0;
int RefreshHintCount = 0;
int FreqExportAsciiCharSeparator = 44, EOLFreqExportAsciiCharSeparator = 44, FreqExportSpacesBetweenValues = 1;
std::string PDFManualFilePath;
std::array<int, 11> FullDuplexResult16bit{}, FullDuplexResult24_1bit{}, FullDuplexResult24_2bit{};

void ResetMainValues() {
    PreviousRunInterrupted = SplashDone = false;
    WindowCounter = RefreshHintCount = 0;
    SelectedMeasurementKind = -1;
    PluginSetsSelections = false;
    PluginSelectionsAllowed = true;
    MicPosition = 5;
    QualityControl = QualityControlSettings{};
    PositWeightAssocFileName.clear();
    PDFManualFilePath.clear();
    MicCompsFileManufacturer = "<none>";
    FullDuplexResult16bit.fill(-1);
    FullDuplexResult24_1bit.fill(-1);
    FullDuplexResult24_2bit.fill(-1);
}

}  // namespace velquor
