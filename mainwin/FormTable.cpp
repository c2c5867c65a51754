#include "mainwin/FormTable.h"

#include "core/windows/AdjAudioHard.h"
#include "core/windows/InfoWin.h"
#include "core/windows/MLSForm.h"
#include "core/windows/WeightWin.h"
#include "graphs/FreqEdit.h"
#include "graphs/FreqViewVal.h"
#include "graphs/FreqWindowForms.h"
#include "graphs/BMPDimensionForm.h"
#include "graphs/FormPrintBitmap.h"
#include "graphs/GraphColorsForm.h"
#include "graphs/GraphForms.h"
#include "graphs/LogRange.h"
#include "graphs/MiniInputForm.h"
#include "graphs/OverlayFreq.h"
#include "graphs/QualContr.h"
#include "graphs/SpecChild.h"
#include "graphs/TimeChild.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimeViewVal.h"
#include "graphs/ViewLargeBMP.h"
#include "graphs/ViewOptions.h"
#include "mainwin/BlackBoard.h"
#include "mainwin/ChildKinds.h"
#include "mainwin/MainForm.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/SmsWin.h"

namespace velquor {

namespace {

template <typename T>
QWidget* make(T*& variable, TMainForm* main) {
    variable = new T(main);
    return variable;
}

// The graph windows by kind.
QWidget* makeChildWindow(int kind) {
    if (IsTimeKind(kind)) return new TTimeChild(kind);
    return new TSpecChild;
}

QWidget* makeMain(TMainForm*) {
    MainForm = new TMainForm;
    MainForm->FormCreate();
    MainForm->SetChildWindowFactory(makeChildWindow, true);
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
        {"SplashForm", "TSplashForm", nullptr},
        {"Settings", "TSettings", nullptr},
        {"SaveWinForm", "TSaveWinForm", nullptr},
        {"MiniInputForm", "TMiniInputForm", [](TMainForm* m) -> QWidget* { return make(MiniInputForm, m); }},
        {"ViewOptions", "TViewOptions", [](TMainForm* m) -> QWidget* { return make(ViewOptions, m); }},
        {"FreqViewVal", "TFreqViewVal", [](TMainForm* m) -> QWidget* { return make(FreqViewVal, m); }},
        {"MSetup", "TMSetup", nullptr},
        {"LoadWinForm", "TLoadWinForm", nullptr},
        {"smsWin", "TsmsWin", [](TMainForm* m) -> QWidget* { return make(smsWin, m); }},
        {"TimeViewVal", "TTimeViewVal", [](TMainForm* m) -> QWidget* { return &TimeViewVal(m); }},
        {"InfoWin", "TInfoWin", makeInfoWin},
        {"BlackBoard", "TBlackBoard", makeBlackBoard},
        {"MLSform", "TMLSform", [](TMainForm* m) -> QWidget* { return make(MLSform, m); }},
        {"CuSign", "TCuSign", nullptr},
        {"MicCalibWin", "TMicCalibWin", nullptr},
        {"WeightWin", "TWeightWin", [](TMainForm* m) -> QWidget* { return make(WeightWin, m); }},
        {"HelpScreen1", "THelpScreen1", nullptr},
        {"HelpScreen2", "THelpScreen2", nullptr},
        {"Help001", "THelp001", nullptr},
        {"Help002", "THelp002", nullptr},
        {"TheoForm", "TTheoForm", nullptr},
        {"SCCheck", "TSCCheck", nullptr},
        {"OverlayFreq", "TOverlayFreq", [](TMainForm* m) -> QWidget* { return make(OverlayFreq, m); }},
        {"Tweaks", "TTweaks", nullptr},
        {"AdjAudioHard", "TAdjAudioHard", [](TMainForm* m) -> QWidget* { return make(AdjAudioHard, m); }},
        {"LogRange", "TLogRange", [](TMainForm* m) -> QWidget* { return make(LogRange, m); }},
        {"FreqEdit", "TFreqEdit", [](TMainForm* m) -> QWidget* { return make(FreqEdit, m); }},
        {"QualContr", "TQualContr", [](TMainForm* m) -> QWidget* { return make(QualContr, m); }},
        {"FreqColorsForm", "TFreqColorsForm", [](TMainForm* m) -> QWidget* { return &FreqColorsForm(m); }},
        {"TimeColorsForm", "TTimeColorsForm", [](TMainForm* m) -> QWidget* { return &TimeColorsForm(m); }},
        {"FormPrintBitmap", "TFormPrintBitmap", [](TMainForm* m) -> QWidget* { return &FormPrintBitmap(m); }},
        {"ViewLargeBMP", "TViewLargeBMP", [](TMainForm* m) -> QWidget* { return &ViewLargeBMPForm(m); }},
        {"BMPDimensionForm", "TBMPDimensionForm", [](TMainForm* m) -> QWidget* { return &BMPDimensionForm(m); }},
        {"TimeInputForm", "TTimeInputForm", [](TMainForm* m) -> QWidget* { return &TimeInputForm(m); }},
        {"ASCIIviewer", "TASCIIviewer", nullptr},
        {"FileOpForm", "TFileOpForm", nullptr},
        {"QuickSettForm", "TQuickSettForm", nullptr},
        {"WeightAssocForm", "TWeightAssocForm", nullptr},
        {"ManualSetForm", "TManualSetForm", nullptr},
        {"FormToolHelp", "TFormToolHelp", nullptr},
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
    ConnectFreqWindowImageDialogs();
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
    ForgetFreqWindowForms();
    ForgetGraphForms();
}

}  // namespace velquor
