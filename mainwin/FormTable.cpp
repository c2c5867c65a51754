/*
 * Creates the program's windows from one ordered table and takes them down again. CreateForms
 * walks the table: the first row makes the main window, which is then handed to the later
 * creators, and the connections between windows are made after the last row. DestroyForms deletes
 * the windows that stand alone, disconnects the dialogs, deletes the main window and then clears
 * global pointers to forms. The two share those globals, so a form added to the table must also be
 * covered on the way down.
 */
#include "mainwin/FormTable.h"

#include "core/windows/AdjAudioHard.h"
#include "core/windows/InfoWin.h"
#include "core/windows/MLSForm.h"
#include "core/windows/WeightWin.h"
#include "dialogs/ASCIIviewer.h"
#include "dialogs/ChoiceMeasType.h"
#include "dialogs/CuSign.h"
#include "dialogs/FileOpForm.h"
#include "dialogs/LoadWinForm.h"
#include "dialogs/MSetup.h"
#include "dialogs/MicCalibWin.h"
#include "dialogs/QuickSettForm.h"
#include "dialogs/SaveWinForm.h"
#include "dialogs/Tweaks.h"
#include "dialogs/WeightAssocForm.h"
#include "dialogs/settings/SettingsWin.h"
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
#include "graphs/FreqChild.h"
#include "graphs/TimeChild.h"
#include "graphs/TimeInputForm.h"
#include "graphs/TimeViewVal.h"
#include "graphs/ViewLargeBMP.h"
#include "graphs/ViewOptions.h"
#include "mainwin/AboutWindows.h"
#include "mainwin/BlackBoard.h"
#include "mainwin/ChildKinds.h"
#include "mainwin/HelpWindows.h"
#include "mainwin/MainDialogHost.h"
#include "mainwin/MainForm.h"
#include "mainwin/ManualSetForm.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/SettingsFormHooks.h"
#include "mainwin/SmsWin.h"

namespace velquor {

namespace {

// Creates a form with the main window as its constructor argument and stores it in the form's
// global pointer. T is deduced from that pointer, so a table row names only the variable. The
// variable is assigned after the constructor has finished, so code run by the constructor can't
// reach the new form through it.
template <typename T>
QWidget* make(T*& variable, TMainForm* main) {
    variable = new T(main);
    return variable;
}

// The graph windows by kind.
QWidget* makeChildWindow(int kind) {
    // The kind is passed on only to time windows, which serve both time kinds; frequency windows
    // are constructed without it.
    if (IsTimeKind(kind)) return new TTimeChild(kind);
    return new TSpecChild;
}

// The parameter is unused, since no main window exists yet when this row runs.
QWidget* makeMain(TMainForm*) {
    MainForm = new TMainForm;
    // Called after the global is assigned, so that code run by FormCreate can already reach the
    // window through MainForm.
    MainForm->FormCreate();
    MainForm->SetChildWindowFactory(makeChildWindow, true);
    return MainForm;
}

// Stay-on-top windows of their own, not children of the main window.
QWidget* makeMiniSplash(TMainForm*) { return MiniSplash = new TMiniSplash; }
QWidget* makeBlackBoard(TMainForm*) { return BlackBoard = new TBlackBoard; }
// CreateInfoWin returns a reference, while a table row has to deliver a pointer.
QWidget* makeInfoWin(TMainForm* main) { return &CreateInfoWin(main); }

}  // namespace

// The table is built on the first call and the same one is returned afterwards, so the reference
// stays valid until the program ends.
const std::vector<FormRow>& FormCreationTable() {
    // Rows run from top to bottom and MainForm must stay first, because the others receive the
    // window it creates. Creators come in three styles: make fills a global pointer, the Create
    // functions return a pointer, and functions that return a reference have its address taken. A
    // null creator, as for SCCheck, keeps the row in the table without creating a window.
    static const std::vector<FormRow> table = {
        {"MainForm", "TMainForm", makeMain},
        {"ChoiceMeasType", "TChoiceMeasType", [](TMainForm* m) -> QWidget* { return make(ChoiceMeasType, m); }},
        {"MiniSplash", "TMiniSplash", makeMiniSplash},
        {"SplashForm", "TSplashForm", [](TMainForm* m) -> QWidget* { return make(SplashForm, m); }},
        {"Settings", "TSettings", [](TMainForm* m) -> QWidget* { return CreateSettingsForm(m); }},
        {"SaveWinForm", "TSaveWinForm", [](TMainForm* m) -> QWidget* { return make(SaveWinForm, m); }},
        {"MiniInputForm", "TMiniInputForm", [](TMainForm* m) -> QWidget* { return make(MiniInputForm, m); }},
        {"ViewOptions", "TViewOptions", [](TMainForm* m) -> QWidget* { return make(ViewOptions, m); }},
        {"FreqViewVal", "TFreqViewVal", [](TMainForm* m) -> QWidget* { return make(FreqViewVal, m); }},
        {"MSetup", "TMSetup", [](TMainForm* m) -> QWidget* { return make(MSetup, m); }},
        {"LoadWinForm", "TLoadWinForm", [](TMainForm* m) -> QWidget* { return make(LoadWinForm, m); }},
        {"smsWin", "TsmsWin", [](TMainForm* m) -> QWidget* { return make(smsWin, m); }},
        {"TimeViewVal", "TTimeViewVal", [](TMainForm* m) -> QWidget* { return &TimeViewVal(m); }},
        {"InfoWin", "TInfoWin", makeInfoWin},
        {"BlackBoard", "TBlackBoard", makeBlackBoard},
        {"MLSform", "TMLSform", [](TMainForm* m) -> QWidget* { return make(MLSform, m); }},
        {"CuSign", "TCuSign", [](TMainForm* m) -> QWidget* { return make(CuSign, m); }},
        {"MicCalibWin", "TMicCalibWin", [](TMainForm* m) -> QWidget* { return make(MicCalibWin, m); }},
        {"WeightWin", "TWeightWin", [](TMainForm* m) -> QWidget* { return make(WeightWin, m); }},
        {"HelpScreen1", "THelpScreen1", [](TMainForm* m) -> QWidget* { return CreateHelpScreen1(m); }},
        {"HelpScreen2", "THelpScreen2", [](TMainForm* m) -> QWidget* { return CreateHelpScreen2(m); }},
        {"Help001", "THelp001", [](TMainForm* m) -> QWidget* { return CreateHelp001(m); }},
        {"Help002", "THelp002", [](TMainForm* m) -> QWidget* { return CreateHelp002(m); }},
        {"TheoForm", "TTheoForm", [](TMainForm* m) -> QWidget* { return CreateTheoForm(m); }},
        {"SCCheck", "TSCCheck", nullptr},
        {"OverlayFreq", "TOverlayFreq", [](TMainForm* m) -> QWidget* { return make(OverlayFreq, m); }},
        {"Tweaks", "TTweaks", [](TMainForm* m) -> QWidget* { return make(Tweaks, m); }},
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
        {"ASCIIviewer", "TASCIIviewer", [](TMainForm* m) -> QWidget* { return make(ASCIIviewer, m); }},
        {"FileOpForm", "TFileOpForm", [](TMainForm* m) -> QWidget* { return make(FileOpForm, m); }},
        {"QuickSettForm", "TQuickSettForm", [](TMainForm* m) -> QWidget* { return make(QuickSettForm, m); }},
        {"WeightAssocForm", "TWeightAssocForm", [](TMainForm* m) -> QWidget* { return make(WeightAssocForm, m); }},
        {"ManualSetForm", "TManualSetForm", [](TMainForm* m) -> QWidget* { return make(ManualSetForm, m); }},
        {"FormToolHelp", "TFormToolHelp", [](TMainForm* m) -> QWidget* { return CreateFormToolHelp(m); }},
    };
    return table;
}

TMainForm* CreateForms() {
    // Null while the first row runs; from the second row on it holds the main window.
    TMainForm* main = nullptr;
    for (const FormRow& row : FormCreationTable()) {
        // Rows without a creator are passed over, as calling a null one would fail.
        if (!row.create) continue;
        QWidget* form = row.create(main);
        // The cast is unchecked and holds only because the first row with a creator is makeMain.
        // With another form at the top, the pointer would have the wrong type.
        if (!main) main = static_cast<TMainForm*>(form);
    }
    // Waits until the loop has ended, when the forms of the table have been created.
    ConnectFreqWindowImageDialogs();
    // The main window's creation ran before the Sampling Info window existed: connect it now.
    if (main) {
        ConnectDialogs(*main);
        main->ConnectForms();
    }
    return main;
}

// The order matters. MiniSplash and BlackBoard have no parent that would delete them, so they are
// deleted by hand; the dialogs are disconnected while the main window still exists; and pointers
// are cleared only after their forms are gone. Deleting a null pointer does nothing, so a window
// that was not created needs no test.
void DestroyForms() {
    // Children of the main window go with it; the others first.
    delete MiniSplash;
    MiniSplash = nullptr;
    delete BlackBoard;
    BlackBoard = nullptr;
    // Has to come before the main window is deleted, since CreateForms connected the dialogs to
    // that very object.
    DisconnectDialogs();
    // Qt deletes a widget's children along with it, so this one line also destroys the forms that
    // were created as children of the main window.
    delete MainForm;
    // From here on, pointers are only set to null. Their forms were already destroyed with the
    // main window, so a delete here would free them twice, and a pointer left as it was would lead
    // later code to a dead form.
    SettingsForm = nullptr;
    InfoWin = nullptr;
    ChoiceMeasType = nullptr;
    SaveWinForm = nullptr;
    LoadWinForm = nullptr;
    Tweaks = nullptr;
    FileOpForm = nullptr;
    QuickSettForm = nullptr;
    WeightAssocForm = nullptr;
    MSetup = nullptr;
    CuSign = nullptr;
    MicCalibWin = nullptr;
    ASCIIviewer = nullptr;
    smsWin = nullptr;
    MLSform = nullptr;
    WeightWin = nullptr;
    AdjAudioHard = nullptr;
    // This call and the two further Forget calls also come after the deletion, in step with the
    // assignments around them.
    ForgetFreqWindowForms();
    SplashForm = nullptr;
    ManualSetForm = nullptr;
    ForgetHelpWindows();
    ForgetGraphForms();
}

}  // namespace velquor
