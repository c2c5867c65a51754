/*
 * Lets the user edit eight whole numbers, seven distances and the air temperature, and converts
 * between them and the time selections A and B. On show or Load the numbers go from the settings
 * store or a geometry file into values_, then into the edits, whose change handlers refresh the
 * acoustic read-outs. Ok and Save go the other way: each edit is parsed into a local array first,
 * and values_ and the file are written only when all of them parse. The selections and the
 * sampling rate are shared globals, so setting the selections from the geometry takes effect at
 * once, before Ok.
 */
#include "dialogs/MSetup.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/engine/MeasurementState.h"
#include "core/files/ReaderChecks.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FileDialogParts.h"
#include "dialogs/SetupGeometry.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

TMSetup* MSetup = nullptr;

namespace {

// These numbers index Edit, values_, Keys, Defaults and Captions alike, so a new entry must go
// into all of them at the same place. Slot 0 is a filler that lets the numbers start at 1.
enum { AB = 1, AC = 2, CD = 3, DE = 4, T = 5, FG = 6, FH = 7, IL = 8 };
// Key names in both the settings store and the geometry files. Renaming one makes values saved
// under the old name fall back to Defaults.
const char* const Keys[] = {"",        "DistSpMic1_AB", "DistSpBarr_AC", "WidthBarr_CD", "DistBarrMic2_DE",
                            "Temperature", "HeightSp_FG", "HeightBarr_FH", "DistAxis_IL"};
const int Defaults[] = {0, 100, 200, 50, 100, 20, 100, 200, 0};
const char* const Captions[] = {"", "AB (cm)", "AC (cm)", "CD (cm)", "DE (cm)", "T=", "FG (cm)", "FH (cm)", "IL (cm)"};
// The file and the store keep the eight values in this order.
const int FileOrder[] = {AB, AC, CD, DE, FG, FH, IL, T};

// The values are positions in MeasType and are also what the store keeps under "MeasType", so
// reordering them changes the meaning of saved settings.
enum Type { FreeField = 0, Reflection = 1, Transmission = 2 };

// Sample position to milliseconds: 480 samples at a rate of 48000 give 480 / 48000 * 1000 = 10 ms.
// The cast comes before the division, which would otherwise cut to whole seconds, and the lower
// limit of 1 avoids dividing by a rate of zero.
std::string msText(int sample) {
    const int rate = std::max(1, PcmInSamplingFrequency);
    return FloatToStrF(static_cast<Extended>(sample) / rate * 1000, FloatFormat::Fixed, 7, 3);
}

// Fills out[0], out[1] and so on in the order of items, so out must have room for all of them. The
// box is parent of the layout, the group and the buttons, and deletes them with itself.
void radioRow(QGroupBox* box, std::initializer_list<const char*> items, QRadioButton** out) {
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int i = 0;
    for (const char* text : items) {
        out[i] = new QRadioButton(text, box);
        group->addButton(out[i], i);
        layout->addWidget(out[i++]);
    }
}

}  // namespace

// Builds and wires the widgets only; the numbers arrive in FormShow. The signals are connected at
// the end, when every widget that a handler touches exists.
TMSetup::TMSetup(QWidget* parent) : QDialog(parent) {
    setObjectName("MSetup");
    setWindowTitle("Measurement Setup");
    auto* grid = new QGridLayout(this);
    auto* distances = new QGroupBox("Distances ", this);
    auto* d = new QGridLayout(distances);
    int row = 0;
    for (int i : {AB, AC, CD, DE, FG, FH, IL}) {
        Edit[i] = new QLineEdit(distances);
        d->addWidget(new QLabel(Captions[i], distances), row, 0);
        d->addWidget(Edit[i], row++, 1);
    }
    grid->addWidget(distances, 0, 0, 2, 1);

    auto* drawings = new QGroupBox(this);
    auto* letters = new QGridLayout(drawings);
    const char* left[] = {"H", "G", "F", "A", "B", "C", "D", "E"};
    const char* right[] = {"A", "B", "C", "D", "I", "L"};
    // RadioGroup1Click picks labels by their position in this row, so the order of the letters
    // matters.
    for (int i = 0; i < 8; ++i) letters->addWidget(LeftLetters[i] = new QLabel(left[i], drawings), 0, i);
    for (int i = 0; i < 6; ++i) letters->addWidget(RightLetters[i] = new QLabel(right[i], drawings), 1, i);
    letters->addWidget(new QLabel("Test Surface", drawings), 2, 0, 1, 4);
    Label36 = new QLabel("Default", drawings);
    letters->addWidget(Label36, 2, 4, 1, 4);
    grid->addWidget(drawings, 0, 1);

    auto* type = new QGroupBox("Measurement type", this);
    radioRow(type, {"Free field", "Reflection", "Transmission"}, MeasType);
    auto* surface = new QGroupBox("Surface  Position ", this);
    radioRow(surface, {"Vertical", "Orizontal"}, SurfPos);
    auto* options = new QHBoxLayout;
    options->addWidget(type);
    options->addWidget(surface);
    grid->addLayout(options, 1, 1);

    auto* air = new QGroupBox("Air Temperature ", this);
    auto* a = new QGridLayout(air);
    Edit[T] = new QLineEdit(air);
    Label17 = new QLabel(air);
    Label30 = new QLabel(air);
    a->addWidget(new QLabel(Captions[T], air), 0, 0);
    a->addWidget(Edit[T], 0, 1);
    a->addWidget(new QLabel("°C", air), 0, 2);
    a->addWidget(Label17, 1, 0, 1, 3);
    a->addWidget(Label30, 2, 0, 1, 3);
    Label34 = new QLabel(this);
    Label35 = new QLabel(this);
    auto* factors = new QVBoxLayout;
    factors->addWidget(air);
    factors->addWidget(Label34);
    factors->addWidget(Label35);
    grid->addLayout(factors, 2, 0);

    auto* selections = new QGroupBox("IR Selections ", this);
    auto* s = new QGridLayout(selections);
    const char* heads[] = {"Start (ms)", "End (ms)", "Start (pts)", "End (pts)"};
    for (int c = 0; c < 4; ++c) s->addWidget(new QLabel(heads[c], selections), 0, c + 1);
    s->addWidget(new QLabel("A", selections), 1, 0);
    s->addWidget(new QLabel("B", selections), 2, 0);
    for (int i = 9; i <= 16; ++i) {
        ReadOut[i] = new QLineEdit(selections);
        ReadOut[i]->setReadOnly(true);
        const int k = i - 9;  // 9, 10 ms A; 11, 12 points A; 13, 15 ms B; 14, 16 points B
        const int rowOf = k < 4 ? 1 : 2;
        // Row A runs straight through, so k + 1 is its column. Row B alternates between ms and
        // points, so 15 goes to column 2 and 14 to column 3 to stand under the right heading.
        const int col = k < 4 ? k + 1 : (i == 13 ? 1 : i == 15 ? 2 : i == 14 ? 3 : 4);
        s->addWidget(ReadOut[i], rowOf, col);
    }
    Button5 = new QPushButton("Get Geometry from IR Selections", selections);
    Button6 = new QPushButton("Set IR Selections from Geometry", selections);
    s->addWidget(Button5, 3, 0, 1, 3);
    s->addWidget(Button6, 3, 3, 1, 2);
    grid->addWidget(selections, 2, 1);

    Button3 = new QPushButton("Load", this);
    Button4 = new QPushButton("Save", this);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    // No default button: Enter after a typed distance presses nothing. Qt would
    // make "Get Geometry from IR Selections" the default, which overwrote the
    // distances just typed.
    for (QPushButton* b : {Button3, Button4, Button5, Button6, OkButton, CancelButton}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button3, Button4}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {OkButton, CancelButton}) buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // Both choosers are public and can be replaced, for instance to run without a file dialog. A
    // cancelled dialog gives an empty name, on which the handlers return.
    chooseLoadFile = [this] {
        return QFileDialog::getOpenFileName(this, "Open", "GeomSetup.ini", "INI Files (*.ini)").toStdString();
    };
    chooseSaveFile = [this] { return AskSaveFileName(this, "GeomSetup.ini", "INI Files (*.ini)", "ini"); };
    // Only these three distances feed the spreading factor and the angle. CD, DE, FG and FH have
    // no change handler, so typed text there reaches values_ only through Save or Ok.
    for (int i : {AB, AC, IL}) connect(Edit[i], &QLineEdit::textChanged, this, [this, i] { Edit1Change(i); });
    connect(Edit[T], &QLineEdit::textChanged, this, [this] { Edit5Change(); });
    // clicked is emitted for the user's action but not by setChecked, so the handlers can check
    // buttons themselves without calling each other in a loop.
    for (QRadioButton* r : MeasType) connect(r, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    for (QRadioButton* r : SurfPos)
        connect(r, &QRadioButton::clicked, this, [this] {
            // This order is needed: RadioGroup2Click enables or disables whole drawings, and
            // RadioGroup1Click then narrows the left letters to the measurement type. The other
            // way round, a free field setup would end with all eight left letters enabled.
            RadioGroup2Click();
            RadioGroup1Click();
        });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
}

// Reloading on show drops whatever was typed before an earlier Cancel.
void TMSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TMSetup::loadValues(IniFile& file, const char* section) {
    for (int i : FileOrder) values_[i] = file.ReadInteger(section, Keys[i], Defaults[i]);
}

void TMSetup::FormShow() {
    IniFile& store = Settings();
    loadValues(store, "Geometry");
    // The clamp keeps a stored number inside the button array: 7 becomes 2, Transmission.
    MeasType[std::clamp(store.ReadInteger("Geometry", "MeasType", 0), 0, 2)]->setChecked(true);
    SurfPos[std::clamp(store.ReadInteger("Geometry", "SurfPos", 0), 0, 1)]->setChecked(true);
    AggiornaGeomForm();
    RadioGroup2Click();
    RadioGroup1Click();
    ScriviIrSelVal();
}

// setText emits textChanged when the text differs, so Edit1Change and Edit5Change run during this
// loop. values_ must therefore be filled completely beforehand: the handler for AB already
// computes with values_[AC] while that edit still shows its old text.
void TMSetup::AggiornaGeomForm() {
    for (int i : FileOrder) Edit[i]->setText(QString::number(values_[i]));
}

void TMSetup::ScriviIrSelVal() {
    const TimeSelection* sel[] = {&IrSelectionA, &IrSelectionB};
    // Indexes into ReadOut, with A first and B second in each table.
    const int startMs[] = {9, 13}, endMs[] = {10, 15}, startPts[] = {11, 14}, endPts[] = {12, 16};
    for (int s = 0; s < 2; ++s) {
        ReadOut[startMs[s]]->setText(QString::fromStdString(msText(sel[s]->Start)));
        ReadOut[endMs[s]]->setText(QString::fromStdString(msText(sel[s]->End)));
        ReadOut[startPts[s]]->setText(QString::number(sel[s]->Start));
        ReadOut[endPts[s]]->setText(QString::number(sel[s]->End));
    }
}

// value is assigned only after StrToInt succeeds, so after a failure the caller's variable, often
// an entry of values_, still holds its last good number.
bool TMSetup::readEdit(int index, int& value, bool report) const {
    const std::string text = Edit[index]->text().toStdString();
    try {
        value = StrToInt(text);
        return true;
    } catch (const std::exception&) {
        if (report) MessageDlg("'" + text + "' is not a valid integer value", MsgType::Error);
        return false;
    }
}

void TMSetup::Edit1Change(int edit) {
    const QString text = Edit[edit]->text();
    // An empty edit or a lone minus is a normal stage of typing, so it gives the read-outs for no
    // value instead of an error message. values_ keeps the previous number meanwhile.
    if (text.isEmpty() || text == "-") {
        Label34->setText(QString::fromStdString(SpreadingFactorText(std::nullopt)));
        Label35->setText(QString::fromStdString(MicAngleText(std::nullopt)));
        return;
    }
    // Text that is no whole number is reported and not taken; the read-outs stay.
    if (!readEdit(edit, values_[edit], true)) return;
    Label34->setText(QString::fromStdString(SpreadingFactorText(SpreadingFactor(values_[AB], values_[AC], values_[IL]))));
    Label35->setText(QString::fromStdString(MicAngleText(MicAngle(values_[AB], values_[AC], values_[IL]))));
}

void TMSetup::Edit5Change() {
    int t = 0;
    if (Edit[T]->text().isEmpty() || Edit[T]->text() == "-") {
        Label17->setText(" (?)");
        Label30->setText(" (?)");
        return;
    }
    if (!readEdit(T, t, true)) return;
    // Both limits are accepted. While 150 is typed, 1 and 15 are taken in turn, then 150 is
    // refused. The local t keeps the refused number out of values_.
    if (t > 100 || t < -100) {
        MessageDlg(t > 100 ? "A little HOT!" : "A little COLD!", MsgType::Warning);
        Edit[T]->setText(QString::number(Temperature));  // runs this handler again with the stored value
        return;
    }
    values_[T] = t;
    Label17->setText(QString::fromStdString(FloatToStrF(SpeedOfSound(t), FloatFormat::Fixed, 5, 2) + " m/s"));
    Label30->setText(
        QString::fromStdString(FloatToStrF(CharacteristicImpedance(t), FloatFormat::Fixed, 5, 2) + " rayl"));
}

// Falls back to free field while no button is checked, as before the first show.
int TMSetup::measType() const {
    for (int i = 0; i < 3; ++i)
        if (MeasType[i]->isChecked()) return i;
    return FreeField;
}

void TMSetup::RadioGroup2Click() {
    const bool horizontal = SurfPos[1]->isChecked();
    for (QLabel* l : RightLetters) l->setEnabled(horizontal);
    for (QLabel* l : LeftLetters) l->setEnabled(!horizontal);
    // setChecked does not emit clicked, so the caller must run RadioGroup1Click afterwards to
    // bring the edits in line with the new type.
    if (horizontal) MeasType[Reflection]->setChecked(true);
}

// Decides which edits accept typing. AB and the temperature are untouched and stay enabled for
// every type. A disabled edit keeps its text, and Save and Ok still read it.
void TMSetup::RadioGroup1Click() {
    if (SurfPos[1]->isChecked()) {
        MeasType[Reflection]->setChecked(true);  // a horizontal surface is a reflection measurement
        for (int i : {AC, CD, IL}) Edit[i]->setEnabled(true);
        for (int i : {DE, FG, FH}) Edit[i]->setEnabled(false);
        return;
    }
    const int type = measType();
    const int lettersOn[] = {2, 6, 8};  // A, B; H, G, F, A, B, C; all eight
    // Reflection takes positions 0 to 5, Transmission 0 to 7. Free field needs its own test
    // because A and B stand at 3 and 4, not at the start.
    for (int i = 0; i < 8; ++i) {
        // Left letters in order H, G, F, A, B, C, D, E; free field shows A and B only.
        const bool on = type == FreeField ? (i == 3 || i == 4) : i < lettersOn[type];
        LeftLetters[i]->setEnabled(on);
    }
    Edit[AC]->setEnabled(type != FreeField);
    Edit[FG]->setEnabled(type != FreeField);
    Edit[FH]->setEnabled(type != FreeField);
    Edit[CD]->setEnabled(type == Transmission);
    Edit[DE]->setEnabled(type == Transmission);
    Edit[IL]->setEnabled(false);
}

// Fills the working values and the edits; the settings store changes only on Ok. The measurement
// type and surface position are not read from the file, so the buttons keep their state.
void TMSetup::Button3Click() {
    const std::string name = chooseLoadFile ? chooseLoadFile() : std::string();
    if (name.empty()) return;
    IniFile file(name);
    loadValues(file, "Geometry");
    AggiornaGeomForm();
    RadioGroup2Click();
    RadioGroup1Click();
    Label36->setText(QString::fromStdString(name));
}

void TMSetup::Button4Click() {
    const std::string name = chooseSaveFile ? chooseSaveFile() : std::string();
    if (name.empty()) return;
    // Every edit is read before the file is touched: a bad one leaves no half-written file.
    int v[9] = {};
    for (int i : FileOrder)
        if (!readEdit(i, v[i], true)) return;
    IniFile file(name);
    file.BeginUpdate();
    file.WriteString("Velquor Setup File", "Ver.", "1.0");
    for (int i : FileOrder) {
        values_[i] = v[i];
        file.WriteInteger("Geometry", Keys[i], v[i]);
    }
    // The label names the file only after a successful write.
    if (!file.EndUpdate()) {
        ReportUnwritableIniFile(file);
        return;
    }
    Label36->setText(QString::fromStdString(name));
}

void TMSetup::Button5Click() {
    if (IrWindowCount < 1 || !IrSelectionA.Exists || !IrSelectionB.Exists) return;
    if (measType() != Reflection) {
        MessageDlg("This function is available only for Reflection Measurements", MsgType::Information);
        return;
    }
    int ab = 0, ac = 0;
    // Only the two start points enter the calculation, not the ends.
    GeometryFromSelections(IrSelectionA.Start, IrSelectionB.Start, values_[T], std::max(1, PcmInSamplingFrequency), ab,
                           ac);
    // The edits pass the results on: setText runs Edit1Change, which stores them in values_ and
    // recomputes the read-outs. After the first call these still combine the new AB with the old
    // AC; the second call settles them.
    Edit[AB]->setText(QString::number(ab));
    Edit[AC]->setText(QString::number(ac));
    CurrentDialogHost().RefreshTimeWindows();
    ScriviIrSelVal();
}

void TMSetup::Button6Click() {
    if (measType() != Reflection) {
        MessageDlg("This function is available only for Reflection Measurements", MsgType::Information);
        return;
    }
    // Reads the edits again because an empty edit or a lone minus leaves an older number in
    // values_; here such text is refused. The temperature does come from values_, as the last one
    // accepted.
    if (!readEdit(AB, values_[AB], true) || !readEdit(AC, values_[AC], true)) return;
    SampleRange a{}, b{};
    SelectionsFromGeometry(values_[AB], values_[AC], values_[T], std::max(1, PcmInSamplingFrequency), a, b);
    IrSelectionA.Start = a.start;
    IrSelectionA.End = a.end;
    IrSelectionA.Exists = true;
    IrSelectionB.Start = b.start;
    IrSelectionB.End = b.end;
    IrSelectionB.Exists = true;
    // The refresh must follow the assignments above, since the selections are shared globals.
    CurrentDialogHost().RefreshTimeWindows();
    ScriviIrSelVal();
}

void TMSetup::OkClick() {
    // Every edit must hold a whole number before anything is stored.
    int v[9] = {};
    for (int i : FileOrder)
        if (!readEdit(i, v[i], true)) return;
    // FG and FH are not part of this check. It comes before the first write, so a refused geometry
    // leaves the store and values_ as they were.
    const std::string errors = GeometryErrors(v[AB], v[AC], v[CD], v[DE], v[IL]);
    if (!errors.empty()) {
        MessageDlg(errors, MsgType::Error);
        return;
    }
    IniFile& store = Settings();
    for (int i : FileOrder) {
        values_[i] = v[i];
        store.WriteInteger("Geometry", Keys[i], v[i]);
    }
    store.WriteInteger("Geometry", "MeasType", measType());
    store.WriteInteger("Geometry", "SurfPos", SurfPos[1]->isChecked() ? 1 : 0);
    // accept() ends in done(), which reloads the settings, so the store must already hold the new
    // values.
    accept();
}

void TMSetup::CancelClick() { reject(); }

// However the dialog closes (Ok, Cancel, Escape, the title bar), the settings are reloaded.
void TMSetup::done(int result) {
    // Runs before the base class hides the dialog and emits its finished signals, so whoever
    // reacts to them finds the settings reloaded.
    LoadSettings();
    QDialog::done(result);
}

}  // namespace velquor
