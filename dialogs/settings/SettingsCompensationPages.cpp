// TSettings: the Compensation and File Options pages.

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/dsp/WeightingCurves.h"
#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/WeightWin.h"
#include "dialogs/DialogValues.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/SettingsWin.h"
#include "dialogs/settings/TypedFields.h"
#include "platform/MessageBox.h"

namespace velquor {

namespace {

// Builds and serves two settings pages that store their values differently. Compensation ticks go
// into the working copy work_, while the default folder and the microphone file names are written
// to the settings store at once. File Options works on shared variables: fillFileOptions loads
// them into the controls, and storeFileOptions reads the controls back and writes the store. Each
// page has to be built before its fill or read methods are called. The handlers also run when code
// changes a control, which decides the order of some steps.
constexpr const char* SpectrumFilter = "Floating Point Frequency Domain Data (*.spe)";
// The double semicolon separates two entries in the file dialog's filter list, so the user can
// switch between them.
constexpr const char* ImpulseFilter = "Floating Point Impulse Response (*.ire);;MLSSA Time Domain Data (*.tim)";

// Passing the owner to the constructor installs the grid as that widget's layout, so callers just
// add to it.
QGridLayout* tightGrid(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(1);
    return grid;
}

// The range also limits values set from code: 100 put into a 255..32767 box shows 255, and 255 is
// what storeFileOptions then reads back.
QSpinBox* spin(int low, int high, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    return box;
}

}  // namespace

QWidget* TSettings::buildCompensationPage() {
    auto* page = new QWidget;
    auto* grid = tightGrid(page);

    auto* input = new QGroupBox("Measure Chain Equalization (INPUT Correction) ", page);
    auto* in = tightGrid(input);
    CheckBox12 = new QCheckBox("Enable operation", input);
    Edit6 = new QLineEdit(input);
    Button4 = new QPushButton("Select File", input);
    RadioGroup4 = new RadioGroup("Operation ", {"Multiply", "Divide"}, input, true);
    CheckBox18 = new QCheckBox("Microphone Compensation", input);
    Button16 = new QPushButton("Set", input);
    Edit19 = new QLineEdit(input);
    CheckBox19 = new QCheckBox("Frequency Weighting", input);
    Button17 = new QPushButton("Set", input);
    Edit20 = new QLineEdit(input);
    // These two show names chosen through the Set buttons, so they cannot be typed over; the file
    // fields Edit6 and Edit7 can.
    for (QLineEdit* e : {Edit19, Edit20}) e->setReadOnly(true);
    in->addWidget(CheckBox12, 0, 0);
    in->addWidget(RadioGroup4, 0, 1, 1, 3);
    in->addWidget(Edit6, 1, 0, 1, 3);
    in->addWidget(Button4, 1, 3);
    in->addWidget(CheckBox18, 2, 0);
    in->addWidget(Button16, 2, 1);
    in->addWidget(Edit19, 2, 2, 1, 2);
    in->addWidget(CheckBox19, 3, 0);
    in->addWidget(Button17, 3, 1);
    in->addWidget(Edit20, 3, 2, 1, 2);
    grid->addWidget(input, 0, 0);

    auto* output = new QGroupBox("MLS Equalization (OUTPUT Correction) ", page);
    auto* out = tightGrid(output);
    CheckBox13 = new QCheckBox("Enable operation", output);
    Edit7 = new QLineEdit(output);
    Button5 = new QPushButton("Select File", output);
    RadioGroup5 = new RadioGroup("Operation ", {"Multiply", "Divide"}, output, true);
    CheckBox20 = new QCheckBox("Normalize MLS signal to Full Scale", output);
    CheckBox15 = new QCheckBox("Pink Filter", output);
    out->addWidget(CheckBox13, 0, 0);
    out->addWidget(RadioGroup5, 0, 1, 1, 3);
    out->addWidget(Edit7, 1, 0, 1, 3);
    out->addWidget(Button5, 1, 3);
    out->addWidget(CheckBox20, 2, 0, 1, 2);
    out->addWidget(CheckBox15, 2, 2);
    grid->addWidget(output, 1, 0);

    auto* freeField = new QGroupBox("Free Field Reference Impulse Response ", page);
    auto* ff = tightGrid(freeField);
    Edit8 = new QLineEdit(freeField);
    Button9 = new QPushButton("Select File", freeField);
    ff->addWidget(Edit8, 0, 0);
    ff->addWidget(Button9, 0, 1);
    grid->addWidget(freeField, 2, 0);
    auto* folder = new QHBoxLayout;
    Button13 = new QPushButton("Default Dir", page);
    Label50 = new QLabel(page);
    folder->addWidget(Button13);
    folder->addWidget(Label50, 1);
    grid->addLayout(folder, 3, 0);
    grid->setRowStretch(4, 1);

    // The inner handler keeps its own copies of this and flag, so it outlives this local lambda.
    // The flag pointers lead into work_, a member, and stay valid as long as the object that
    // receives the signal.
    const auto flagged = [this](QCheckBox* box, bool* flag) {
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
            *flag = on;
            refreshGeneralLabels();
        });
    };
    flagged(CheckBox13, &work_.OutputEqFileSelect);
    flagged(CheckBox15, &work_.OutPinkWeight);
    flagged(CheckBox20, &work_.OutputEqFileNormalization);
    connect(Button4, &QPushButton::clicked, this,
            [this] { selectEqFile(Edit6, CheckBox12, &work_.InputEqFileSelect, SpectrumFilter); });
    connect(Button5, &QPushButton::clicked, this,
            [this] { selectEqFile(Edit7, CheckBox13, &work_.OutputEqFileSelect, SpectrumFilter); });
    // The free field response has no enable box or flag, hence the two nulls, which selectEqFile
    // checks for.
    connect(Button9, &QPushButton::clicked, this, [this] { selectEqFile(Edit8, nullptr, nullptr, ImpulseFilter); });
    connect(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
    connect(Button16, &QPushButton::clicked, this, [this] { Button16Click(); });
    connect(Button17, &QPushButton::clicked, this, [this] { Button17Click(); });
    return page;
}

// Loads what the store holds directly rather than through work_. Besides filling the page it is
// run again after the microphone dialog, to pick up what was changed there.
void TSettings::readCompensation() {
    IniFile& store = Settings();
    Label50->setText(QString::fromStdString(store.ReadString("CalibComp", "DefDataDir", "<none>")));
    showWeightingName();
    MicCompsFile = store.ReadString("CalibComp", "MicCompsFile", "<none>");
    // Writing the value straight back puts the key into the store even when the read fell back to
    // its default. The manufacturer file below is treated the same way.
    store.WriteString("CalibComp", "MicCompsFile", MicCompsFile);
    MicCompsFileManufacturer = store.ReadString("CalibComp", "MicCompsFileManufacturer", "<none>");
    store.WriteString("CalibComp", "MicCompsFileManufacturer", MicCompsFileManufacturer);
    MicCompMode = store.ReadInteger("CalibComp", "MicCompMode", 0);
    // Any mode other than 0 shows the manufacturer's file; 0 shows the user-side MicCompsFile.
    Edit19->setText(QString::fromStdString(MicCompMode != 0 ? MicCompsFileManufacturer : MicCompsFile));
}

void TSettings::AggiornaComp() {
    Edit6->setText(QString::fromStdString(work_.InputEqFile));
    Edit7->setText(QString::fromStdString(work_.OutputEqFile));
    Edit8->setText(QString::fromStdString(work_.FreeFieldIrFile));
    // Copies first: the boxes' handlers write the working flags back.
    const SettingsWorkingCopy w = work_;
    CheckBox12->setChecked(w.InputEqFileSelect);
    CheckBox13->setChecked(w.OutputEqFileSelect);
    CheckBox20->setChecked(w.OutputEqFileNormalization);
    CheckBox15->setChecked(w.OutPinkWeight);
    CheckBox19->setChecked(w.FreqWeighting);
    CheckBox18->setChecked(w.MicCompensation);
    RadioGroup4->SetItemIndex(w.InputEqFileOp);
    RadioGroup5->SetItemIndex(w.OutputEqFileOp);
    // Called even though the handlers refresh the labels too, because a box that already had the
    // right state emits no signal.
    refreshGeneralLabels();
}

// The range check guards the array access: a type below 0, or equal to WeightingTypeCount or
// above, gives an empty field.
void TSettings::showWeightingName() {
    const bool known = WeightType >= 0 && WeightType < WeightingTypeCount;
    Edit20->setText(known ? WeightingTypeNames[WeightType] : "");
}

// Shared by the three file buttons. A chosen file replaces the text in edit; a cancelled choice
// leaves it. Callers without an enable box or flag pass null for them.
void TSettings::selectEqFile(QLineEdit* edit, QCheckBox* enable, bool* flag, const char* filter) {
    const std::string folder = Settings().ReadString("CalibComp", "DefDataDir", LastDataDir);
    if (auto file = chooseFile({"Select File", filter, folder, "", false}))
        edit->setText(QString::fromStdString(*file));
    // The equalisation boxes are ticked even when the choice was cancelled.
    if (enable) enable->setChecked(true);
    // Set here as well, since ticking a box that is already ticked emits no signal and would leave
    // the flag to chance.
    if (flag) *flag = true;
}

void TSettings::Button13Click() {
    if (!hooks_.ChooseFolder) return;
    // There are three outcomes. A cancelled choice changes nothing, a folder name the store could
    // not keep is refused with a message, and any other is shown and stored at once. folder stays
    // in scope for the else branch.
    if (auto folder = hooks_.ChooseFolder(); folder && !IniFile::KeepsValue(*folder)) {
        MessageDlg(UnstorableNameText("Default Dir", *folder), MsgType::Error);
    } else if (folder) {
        Label50->setText(QString::fromStdString(*folder));
        Settings().WriteString("CalibComp", "DefDataDir", *folder);
    }
    // Brings the settings window back to the front after the folder chooser, whatever its outcome.
    activateWindow();
}

void TSettings::Button16Click() {
    if (hooks_.ShowMicCalib) hooks_.ShowMicCalib();
    // Runs after the hook returns, so that Edit19 and the microphone variables match the store
    // again.
    readCompensation();
}

void TSettings::Button17Click() {
    // exec blocks until the window closes, so the name shown next reflects the type chosen in it.
    if (WeightWin) WeightWin->exec();
    showWeightingName();
}

// ---- File Options ----------------------------------------------------------------

QWidget* TSettings::buildFileOptionsPage() {
    auto* page = new QWidget;
    auto* grid = tightGrid(page);
    grid->addWidget(new QLabel("When save as WAV, normalize (absolute) peak to", page), 0, 0);
    SaveWavMaxValEdit = spin(255, 32767, page);
    grid->addWidget(SaveWavMaxValEdit, 0, 1);
    SaveAsTimChannGroup = new RadioGroup("When save a STEREO Impulse Response or Scope as TIM, save ",
                                         {"Channel 1", "Channel 2"}, page, true);
    grid->addWidget(SaveAsTimChannGroup, 1, 0, 1, 2);
    auto* load = new QGroupBox("Load WAV file as...", page);
    auto* l = new QHBoxLayout(load);
    l->setContentsMargins(4, 0, 4, 0);
    LoadWavAsCheck = new RadioGroup("Data Type ", {"Scope", "Impulse Response"}, load, true);
    NormWavIR1 = new QCheckBox("Normalize I.R. peak to 1", load);
    l->addWidget(LoadWavAsCheck);
    l->addWidget(NormWavIR1);
    grid->addWidget(load, 2, 0, 1, 2);

    auto* exp = new QGroupBox(" Export Frequency Data as TXT (ASCII) file ", page);
    auto* e = tightGrid(exp);
    // The order is a contract: box i stands for ExpOpt(i + 1) in both fillFileOptions and
    // storeFileOptions. Moving a caption without its counterparts would attach it to another
    // option.
    const char* const options[7] = {"Magnitude (Lin.)", "Magnitude (Squ.)", "Magnitude (Squ., dB)", "Phase",
                                    "Real Part",        "Imaginary Part",   "Simple Form"};
    for (int i = 0; i < 7; ++i) {
        ExpOptBox[i] = new QCheckBox(options[i], exp);
        // Three boxes to a row, each two columns wide: i = 5 goes to row 1, column 4, and i = 6
        // starts row 2. The codes row below spans the same six columns.
        e->addWidget(ExpOptBox[i], i / 3, 2 * (i % 3), 1, 2);
    }
    FreqExpAsciiCode = spin(0, 255, exp);
    EOLFreqExpAsciiCode = spin(0, 255, exp);
    FreqExpSpacBetValues = spin(0, 255, exp);
    // The codes change with the arrows only.
    for (QSpinBox* b : {FreqExpAsciiCode, EOLFreqExpAsciiCode})
        if (auto* text = b->findChild<QLineEdit*>()) text->setReadOnly(true);
    CharFreqExpAsciiCode = new QLineEdit(exp);
    EOLCharFreqExpAsciiCode = new QLineEdit(exp);
    // Previews of the characters behind the two codes, filled by showExportChar.
    for (QLineEdit* c : {CharFreqExpAsciiCode, EOLCharFreqExpAsciiCode}) {
        c->setReadOnly(true);
        c->setFixedWidth(24);
    }
    auto* codes = new QHBoxLayout;
    codes->addWidget(new QLabel("Separator", exp));
    codes->addWidget(FreqExpAsciiCode);
    codes->addWidget(CharFreqExpAsciiCode);
    codes->addWidget(new QLabel("End of line", exp));
    codes->addWidget(EOLFreqExpAsciiCode);
    codes->addWidget(EOLCharFreqExpAsciiCode);
    codes->addWidget(new QLabel("Spaces", exp));
    codes->addWidget(FreqExpSpacBetValues);
    e->addLayout(codes, 3, 0, 1, 6);
    grid->addWidget(exp, 3, 0, 1, 2);

    auto* ranges = new QGroupBox("Export ranges", page);
    auto* r = tightGrid(ranges);
    IRexpFromEdit = spin(0, 524288, ranges);
    IRexpToEdit = spin(0, 262144, ranges);
    IRexpChan1Box = new QCheckBox("Channel 1", ranges);
    IRexpChan2Box = new QCheckBox("Channel 2", ranges);
    ScopeExpFromEdit = spin(0, 524288, ranges);
    ScopeExpToEdit = spin(0, 262144, ranges);
    ScopeExpChan1Box = new QCheckBox("Channel 1", ranges);
    ScopeExpChan2Box = new QCheckBox("Channel 2", ranges);
    r->addWidget(new QLabel("I.R.", ranges), 0, 0);
    r->addWidget(IRexpFromEdit, 0, 1);
    r->addWidget(IRexpToEdit, 0, 2);
    r->addWidget(IRexpChan1Box, 0, 3);
    r->addWidget(IRexpChan2Box, 0, 4);
    r->addWidget(new QLabel("Scope", ranges), 1, 0);
    r->addWidget(ScopeExpFromEdit, 1, 1);
    r->addWidget(ScopeExpToEdit, 1, 2);
    r->addWidget(ScopeExpChan1Box, 1, 3);
    r->addWidget(ScopeExpChan2Box, 1, 4);
    grid->addWidget(ranges, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);

    // The shared variable follows the box at once, without waiting for storeFileOptions, and the
    // preview changes with it.
    connect(FreqExpAsciiCode, &QSpinBox::valueChanged, this, [this](int code) {
        FreqExportAsciiCharSeparator = code;
        showExportChar(CharFreqExpAsciiCode, code);
    });
    connect(EOLFreqExpAsciiCode, &QSpinBox::valueChanged, this, [this](int code) {
        EOLFreqExportAsciiCharSeparator = code;
        showExportChar(EOLCharFreqExpAsciiCode, code);
    });
    return page;
}

// Codes below 32 are control characters with nothing to show, so they appear as a question mark on
// red. Code 44 shows a comma on white, code 13 the red mark.
void TSettings::showExportChar(QLineEdit* field, int code) {
    const bool printable = code >= 32;
    field->setText(printable ? QString(QChar(code)) : QString("?"));
    field->setStyleSheet(printable ? "background: white" : "background: red");
}

void TSettings::fillFileOptions() {
    SaveWavMaxValEdit->setValue(SaveWavMaxVal);
    SaveAsTimChannGroup->SetItemIndex(SaveAsTimChann);
    LoadWavAsCheck->SetItemIndex(LoadWavAs);
    NormWavIR1->setChecked(NormWavIRTo1);
    // Pointers let one loop cover seven separate variables; the order must match ExpOptBox.
    const bool* values[7] = {&ExpOpt1, &ExpOpt2, &ExpOpt3, &ExpOpt4, &ExpOpt5, &ExpOpt6, &ExpOpt7};
    for (int i = 0; i < 7; ++i) ExpOptBox[i]->setChecked(*values[i]);
    IniFile& store = Settings();
    // The separators and the space count are read from the store again, so a change made in the
    // boxes but never stored is dropped. The default 44 is the comma.
    FreqExportAsciiCharSeparator = store.ReadInteger("FOptions", "FreqExportAsciiCharSeparator", 44);
    EOLFreqExportAsciiCharSeparator = store.ReadInteger("FOptions", "EOLFreqExportAsciiCharSeparator", 44);
    FreqExportSpacesBetweenValues = store.ReadInteger("FOptions", "FreqExportSpacesBetweenValues", 1);
    FreqExpAsciiCode->setValue(FreqExportAsciiCharSeparator);
    EOLFreqExpAsciiCode->setValue(EOLFreqExportAsciiCharSeparator);
    // Called explicitly because valueChanged stays silent when the box already held the number.
    // Taking the code from the box means the preview shows the value after limiting to 0..255.
    showExportChar(CharFreqExpAsciiCode, FreqExpAsciiCode->value());
    showExportChar(EOLCharFreqExpAsciiCode, EOLFreqExpAsciiCode->value());
    FreqExpSpacBetValues->setValue(FreqExportSpacesBetweenValues);
    IRexpFromEdit->setValue(IRexpFrom);
    IRexpToEdit->setValue(IRexpTo);
    IRexpChan1Box->setChecked(IRexpChan1);
    IRexpChan2Box->setChecked(IRexpChan2);
    ScopeExpFromEdit->setValue(ScopeexpFrom);
    ScopeExpToEdit->setValue(ScopeexpTo);
    ScopeExpChan1Box->setChecked(ScopeexpChan1);
    ScopeExpChan2Box->setChecked(ScopeexpChan2);
}

void TSettings::storeFileOptions() {
    SaveWavMaxVal = SaveWavMaxValEdit->value();
    // A group with nothing selected reports -1; max turns that into the first item, so no negative
    // index is stored. The next line does the same.
    SaveAsTimChann = std::max(0, SaveAsTimChannGroup->ItemIndex());
    LoadWavAs = std::max(0, LoadWavAsCheck->ItemIndex());
    NormWavIRTo1 = NormWavIR1->isChecked();
    bool* values[7] = {&ExpOpt1, &ExpOpt2, &ExpOpt3, &ExpOpt4, &ExpOpt5, &ExpOpt6, &ExpOpt7};
    for (int i = 0; i < 7; ++i) *values[i] = ExpOptBox[i]->isChecked();
    // The variables are set from the controls first and the store is then written from the
    // variables, so the two agree.
    FreqExportAsciiCharSeparator = FreqExpAsciiCode->value();
    EOLFreqExportAsciiCharSeparator = EOLFreqExpAsciiCode->value();
    FreqExportSpacesBetweenValues = FreqExpSpacBetValues->value();
    IRexpFrom = IRexpFromEdit->value();
    IRexpTo = IRexpToEdit->value();
    IRexpChan1 = IRexpChan1Box->isChecked();
    IRexpChan2 = IRexpChan2Box->isChecked();
    ScopeexpFrom = ScopeExpFromEdit->value();
    ScopeexpTo = ScopeExpToEdit->value();
    ScopeexpChan1 = ScopeExpChan1Box->isChecked();
    ScopeexpChan2 = ScopeExpChan2Box->isChecked();

    IniFile& s = Settings();
    // Groups the writes below into one update; EndUpdate must follow on every path, so an early
    // return must not be added in between.
    s.BeginUpdate();
    s.WriteInteger("FOptions", "SaveWavMaxVal", SaveWavMaxVal);
    s.WriteInteger("FOptions", "SaveAsTimChann", SaveAsTimChann);
    // This key and NormWavIR1 carry the control's name rather than the variable's. Settings
    // already saved are filed under these names, so renaming a key would orphan them.
    s.WriteInteger("FOptions", "LoadWavAsCheck", LoadWavAs);
    s.WriteBool("FOptions", "NormWavIR1", NormWavIRTo1);
    // Keys count from 1 while the array counts from 0: i = 0 writes ExpOpt1 and i = 6 writes
    // ExpOpt7.
    for (int i = 0; i < 7; ++i) s.WriteBool("FOptions", "ExpOpt" + std::to_string(i + 1), *values[i]);
    s.WriteInteger("FOptions", "FreqExportAsciiCharSeparator", FreqExportAsciiCharSeparator);
    s.WriteInteger("FOptions", "EOLFreqExportAsciiCharSeparator", EOLFreqExportAsciiCharSeparator);
    s.WriteInteger("FOptions", "FreqExportSpacesBetweenValues", FreqExportSpacesBetweenValues);
    s.WriteInteger("FOptions", "IRexpFrom", IRexpFrom);
    s.WriteInteger("FOptions", "IRexpTo", IRexpTo);
    s.WriteBool("FOptions", "IRexpChan1", IRexpChan1);
    s.WriteBool("FOptions", "IRexpChan2", IRexpChan2);
    s.WriteInteger("FOptions", "ScopeexpFrom", ScopeexpFrom);
    s.WriteInteger("FOptions", "ScopeexpTo", ScopeexpTo);
    s.WriteBool("FOptions", "ScopeexpChan1", ScopeexpChan1);
    s.WriteBool("FOptions", "ScopeexpChan2", ScopeexpChan2);
    s.EndUpdate();
}

}  // namespace velquor
