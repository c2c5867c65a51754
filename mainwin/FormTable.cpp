#include "mainwin/FormTable.h"

#include "core/windows/AdjAudioHard.h"
#include "core/windows/InfoWin.h"
#include "core/windows/MLSForm.h"
#include "core/windows/WeightWin.h"
#include "mainwin/AboutWindows.h"
#include "mainwin/BlackBoard.h"
#include "mainwin/HelpWindows.h"
#include "mainwin/MainForm.h"
#include "mainwin/ManualSetForm.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/SmsWin.h"

namespace velquor {

namespace {

template <typename T>
QWidget* make(T*& variable, TMainForm* main) {
    variable = new T(main);
    return variable;
}

QWidget* makeMain(TMainForm*) {
    MainForm = new TMainForm;
    MainForm->FormCreate();
    return MainForm;
}

// Stay-on-top windows of their own, not children of the main window.
QWidget* makeMiniSplash(TMainForm*) { return MiniSplash = new TMiniSplash; }
QWidget* makeBlackBoard(TMainForm*) { return BlackBoard = new TBlackBoard; }
QWidget* makeInfoWin(TMainForm* main) { return &CreateInfoWin(main); }

}  // namespace

const std::vector<FormRow>& FormCreationTable() {
    static const std::vector<FormRow> table = {
        {"MainForm", "TMainForm", makeMain},
        {"ChoiceMeasType", "TChoiceMeasType", nullptr},
        {"MiniSplash", "TMiniSplash", makeMiniSplash},
        {"SplashForm", "TSplashForm", [](TMainForm* m) -> QWidget* { return make(SplashForm, m); }},
        {"Settings", "TSettings", nullptr},
        {"SaveWinForm", "TSaveWinForm", nullptr},
        {"MiniInputForm", "TMiniInputForm", nullptr},
        {"ViewOptions", "TViewOptions", nullptr},
        {"FreqViewVal", "TFreqViewVal", nullptr},
        {"MSetup", "TMSetup", nullptr},
        {"LoadWinForm", "TLoadWinForm", nullptr},
        {"smsWin", "TsmsWin", [](TMainForm* m) -> QWidget* { return make(smsWin, m); }},
        {"TimeViewVal", "TTimeViewVal", nullptr},
        {"InfoWin", "TInfoWin", makeInfoWin},
        {"BlackBoard", "TBlackBoard", makeBlackBoard},
        {"MLSform", "TMLSform", [](TMainForm* m) -> QWidget* { return make(MLSform, m); }},
        {"CuSign", "TCuSign", nullptr},
        {"MicCalibWin", "TMicCalibWin", nullptr},
        {"WeightWin", "TWeightWin", [](TMainForm* m) -> QWidget* { return make(WeightWin, m); }},
        {"HelpScreen1", "THelpScreen1", [](TMainForm* m) -> QWidget* { return CreateHelpScreen1(m); }},
        {"HelpScreen2", "THelpScreen2", [](TMainForm* m) -> QWidget* { return CreateHelpScreen2(m); }},
        {"Help001", "THelp001", [](TMainForm* m) -> QWidget* { return CreateHelp001(m); }},
        {"Help002", "THelp002", [](TMainForm* m) -> QWidget* { return CreateHelp002(m); }},
        {"TheoForm", "TTheoForm", [](TMainForm* m) -> QWidget* { return CreateTheoForm(m); }},
        {"SCCheck", "TSCCheck", nullptr},
        {"OverlayFreq", "TOverlayFreq", nullptr},
        {"Tweaks", "TTweaks", nullptr},
        {"AdjAudioHard", "TAdjAudioHard", [](TMainForm* m) -> QWidget* { return make(AdjAudioHard, m); }},
        {"LogRange", "TLogRange", nullptr},
        {"FreqEdit", "TFreqEdit", nullptr},
        {"QualContr", "TQualContr", nullptr},
        {"FreqColorsForm", "TFreqColorsForm", nullptr},
        {"TimeColorsForm", "TTimeColorsForm", nullptr},
        {"FormPrintBitmap", "TFormPrintBitmap", nullptr},
        {"ViewLargeBMP", "TViewLargeBMP", nullptr},
        {"BMPDimensionForm", "TBMPDimensionForm", nullptr},
        {"TimeInputForm", "TTimeInputForm", nullptr},
        {"ASCIIviewer", "TASCIIviewer", nullptr},
        {"FileOpForm", "TFileOpForm", nullptr},
        {"QuickSettForm", "TQuickSettForm", nullptr},
        {"WeightAssocForm", "TWeightAssocForm", nullptr},
        {"ManualSetForm", "TManualSetForm", [](TMainForm* m) -> QWidget* { return make(ManualSetForm, m); }},
        {"FormToolHelp", "TFormToolHelp", [](TMainForm* m) -> QWidget* { return CreateFormToolHelp(m); }},
    };
    return table;
}

TMainForm* CreateForms() {
    TMainForm* main = nullptr;
    for (const FormRow& row : FormCreationTable()) {
        if (!row.create) continue;
        QWidget* form = row.create(main);
        if (!main) main = static_cast<TMainForm*>(form);
    }
    // The main window's creation ran before the Sampling Info window existed: connect it now.
    if (main) main->ConnectForms();
    return main;
}

void DestroyForms() {
    // Children of the main window go with it; the others first.
    delete MiniSplash;
    MiniSplash = nullptr;
    delete BlackBoard;
    BlackBoard = nullptr;
    delete MainForm;
    InfoWin = nullptr;
    smsWin = nullptr;
    MLSform = nullptr;
    WeightWin = nullptr;
    AdjAudioHard = nullptr;
    SplashForm = nullptr;
    ManualSetForm = nullptr;
    ForgetHelpWindows();
}

}  // namespace velquor
