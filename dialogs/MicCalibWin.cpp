/*
 * Edits and previews the microphone compensation, taken either from 15 hand-set points or from a
 * manufacturer's ASCII file. Control meets in redraw, which reads the widgets for the current
 * mode, draws the curve or imports the file, and shows the picture. The flag reading_ holds back
 * redraws while code fills many spin boxes in a row. Widget values are read from the settings
 * store on show and written back however the dialog closes, so closing never discards edits; the
 * chosen file names are stored at once by the button handlers.
 */
#include "dialogs/MicCalibWin.h"

#include <cstdio>
#include <filesystem>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dsp/CompensationTables.h"
#include "core/files/ReaderChecks.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/ASCIIviewer.h"
#include "dialogs/DialogValues.h"
#include "dialogs/FileDialogParts.h"
#include "dialogs/MicCompensationGraph.h"
#include "platform/MessageBox.h"

namespace velquor {

TMicCalibWin* MicCalibWin = nullptr;

namespace {

// Fallback frequencies in Hz for points 1 to 15; entry 0 only pads the array so that the point
// number is the index.
const int FreqDefaults[16] = {0, 50, 100, 200, 400, 800, 1000, 2000, 4000, 6000, 8000, 10000, 12500, 15000, 20000, 22000};
// Marks a point-set file: Save writes a "Ver." key in this section and Load refuses a file without
// it, so changing the text shuts out files saved earlier.
constexpr const char* PointSection = "Velquor Microphone Compensation File";

// Pads the number to two digits: key("MicCompsFreq", 3) gives "MicCompsFreq[03]". snprintf cuts a
// longer name to the buffer instead of running past it.
std::string key(const char* base, int i) {
    char text[40];
    std::snprintf(text, sizeof text, "%s[%02d]", base, i);
    return text;
}

// A QSpinBox pulls values set later into its range, so numbers read from a store or file need no
// check of their own.
QSpinBox* spin(QWidget* parent, int min, int max, int step = 1) {
    auto* s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setSingleStep(step);
    return s;
}

// The 15 points, degree and total gain of a store or a point-set file.
void readPoints(IniFile& file, QSpinBox* const* spins) {
    // Spin boxes 1 to 15 hold frequencies and 16 to 30 the gains, so point 3 uses 3 and 18. Each
    // setValue that changes a value emits valueChanged, which is why callers set reading_ around
    // this function.
    for (int i = 1; i <= 15; ++i) {
        spins[i]->setValue(file.ReadInteger("CalibComp", key("MicCompsFreq", i), FreqDefaults[i]));
        spins[15 + i]->setValue(file.ReadInteger("CalibComp", key("MicCompsGain", i), 0));
    }
    spins[31]->setValue(file.ReadInteger("CalibComp", "MicCompsDegree", 4));
    // The key without an index is the total gain, separate from "MicCompsGain[01]" and the other
    // point gains.
    spins[32]->setValue(file.ReadInteger("CalibComp", "MicCompsGain", 0));
}

// Mirror of readPoints, for the store as well as for files; keys and spin box numbers must stay
// the same in both.
void writePoints(IniFile& file, QSpinBox* const* spins) {
    for (int i = 1; i <= 15; ++i) {
        file.WriteInteger("CalibComp", key("MicCompsFreq", i), spins[i]->value());
        file.WriteInteger("CalibComp", key("MicCompsGain", i), spins[15 + i]->value());
    }
    file.WriteInteger("CalibComp", "MicCompsDegree", spins[31]->value());
    file.WriteInteger("CalibComp", "MicCompsGain", spins[32]->value());
}

}  // namespace

TMicCalibWin::TMicCalibWin(QWidget* parent) : QDialog(parent) {
    setObjectName("MicCalibWin");
    setWindowTitle("Microphone compensation");
    Image1 = new QLabel(this);
    Image1->setFixedSize(412, 170);
    Button1 = new QPushButton("Close", this);
    MicCompTypes = new QTabWidget(this);

    auto* spline = new QWidget;
    auto* sg = new QGridLayout(spline);
    for (int c = 0; c < 3; ++c) sg->addWidget(new QLabel("Freq. (Hz)   Gain (dB)", spline), 0, c * 2, 1, 2);
    // Five points per column pair: i = 7 gives row 1 + 6 % 5 = 2 and column 6 / 5 * 2 = 2, with
    // its gain beside it in column 3.
    for (int i = 1; i <= 15; ++i) {
        SpinEdit[i] = spin(spline, 1, 48000, 10);
        SpinEdit[15 + i] = spin(spline, -50, 50);
        const int row = 1 + (i - 1) % 5, col = ((i - 1) / 5) * 2;
        sg->addWidget(SpinEdit[i], row, col);
        sg->addWidget(SpinEdit[15 + i], row, col + 1);
    }
    // These ranges are what bounds the degree and total gain that redraw hands to the drawing.
    SpinEdit[31] = spin(spline, 2, 39);
    SpinEdit[32] = spin(spline, -25, 25);
    sg->addWidget(new QLabel("Polynomial Degree:", spline), 6, 0);
    sg->addWidget(SpinEdit[31], 6, 1);
    sg->addWidget(new QLabel("Tot Gain (dB):", spline), 6, 2);
    sg->addWidget(SpinEdit[32], 6, 3);
    Button4 = new QPushButton("Flat", spline);
    Button2 = new QPushButton("Load", spline);
    Button3 = new QPushButton("Save", spline);
    Edit16 = new QLineEdit("<none>", spline);
    Edit16->setReadOnly(true);
    sg->addWidget(Button4, 6, 4);
    sg->addWidget(Button2, 7, 0);
    sg->addWidget(Button3, 7, 1);
    sg->addWidget(Edit16, 7, 2, 1, 4);
    MicCompTypes->addTab(spline, "Spline method");

    auto* file = new QWidget;
    auto* fg = new QGridLayout(file);
    Edit1 = new QLineEdit("<none>", file);
    Edit1->setReadOnly(true);
    Button6 = new QPushButton("Load", file);
    Button5 = new QPushButton("View ASCII File", file);
    Button8 = new QPushButton("Refresh", file);
    Button9 = new QPushButton("Check", file);
    Button10 = new QPushButton("Unload", file);
    StaticText1 = new QLabel("       UNKNOWN", file);
    StaticText1->setAutoFillBackground(true);
    fg->addWidget(Edit1, 0, 0, 1, 4);
    int col = 0;
    for (QPushButton* b : {Button6, Button5, Button8, Button9, Button10}) fg->addWidget(b, 1, col++);
    fg->addWidget(new QLabel("Status:", file), 2, 0);
    fg->addWidget(StaticText1, 2, 1, 1, 2);
    auto* panel = new QGroupBox("Manufacturer Microphone Data File Format (ASCII):", file);
    auto* pg = new QGridLayout(panel);
    SpinEdit[33] = spin(panel, 0, 1000);
    pg->addWidget(new QLabel("Comment and other information lines:", panel), 0, 0, 1, 2);
    pg->addWidget(SpinEdit[33], 0, 2);
    // Row 0 is empty so that the column number is the index. The position within a pair is the
    // role number that layout() returns and the store keeps, so the order must not change.
    const char* roles[5][2] = {{}, {"Freq.", "Index"}, {"Freq.", "Resp."}, {"Response", "Phase (Ignored)"},
                               {"Response", "Phase (Ignored)"}};
    for (int c = 1; c <= 4; ++c) {
        auto* box = new QGroupBox(QString("Column %1 ").arg(c), panel);
        auto* bl = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (int r = 0; r < 2; ++r) {
            ColumnRole[c][r] = new QRadioButton(roles[c][r], box);
            group->addButton(ColumnRole[c][r], r);
            bl->addWidget(ColumnRole[c][r]);
        }
        CheckBox[c] = new QCheckBox(",", panel);
        pg->addWidget(box, 1, (c - 1) * 2);
        pg->addWidget(CheckBox[c], 1, (c - 1) * 2 + 1);
    }
    fg->addWidget(panel, 3, 0, 1, 5);
    MicCompTypes->addTab(file, "Manufacturer Calibration File");

    auto* modeBox = new QGroupBox("Compensation Mode ", this);
    auto* ml = new QVBoxLayout(modeBox);
    RadioGroup5[0] = new QRadioButton("Manual", modeBox);
    RadioGroup5[1] = new QRadioButton("Manufacturer Data", modeBox);
    // There is no button group here: radio buttons with the same parent exclude each other by
    // default, and SetMode relies on that when it checks just one.
    for (QRadioButton* r : RadioGroup5) ml->addWidget(r);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("MIcrophone Frequency Response", this), 0, 0);
    layout->addWidget(Image1, 1, 0);
    auto* note = new QLabel("NOTE: only the magnitude of FFT data is compensated. Phase and time data remain unchanged.",
                            this);
    note->setWordWrap(true);
    auto* side = new QVBoxLayout;
    side->addWidget(note);
    side->addWidget(modeBox);
    side->addWidget(Button1);
    layout->addLayout(side, 1, 1);
    layout->addWidget(MicCompTypes, 2, 0, 1, 2);

    // The three choosers can be replaced from outside; an empty result means cancelled.
    chooseIniLoad = [this] { return QFileDialog::getOpenFileName(this, "Open", {}, "INI Files (*.INI *.ini)").toStdString(); };
    chooseIniSave = [this] { return AskSaveFileName(this, {}, "INI File (*.INI *.ini)", "INI"); };
    chooseManufacturerFile = [this] { return QFileDialog::getOpenFileName(this, "Open", {}, "ASCII Files (*)").toStdString(); };
    // SpinEdit[33], the column roles and the comma boxes are not connected: a changed file layout
    // is tried out with Refresh or Check, not at each click.
    for (int i = 1; i <= 32; ++i) connect(SpinEdit[i], &QSpinBox::valueChanged, this, [this] { GainChange(); });
    // Connected only now because QTabWidget emits currentChanged when its first tab is added, and
    // SetMode would then use radio buttons that did not exist yet.
    connect(MicCompTypes, &QTabWidget::currentChanged, this, [this](int index) { SetMode(index); });
    for (int m = 0; m < 2; ++m) connect(RadioGroup5[m], &QRadioButton::clicked, this, [this, m] { SetMode(m); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
}

void TMicCalibWin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The Close button, Escape and the title bar all arrive here, so each of them saves.
void TMicCalibWin::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TMicCalibWin::FormShow() {
    // Without the flag each changed spin box would start a redraw with a half-loaded set of
    // points.
    reading_ = true;
    IniFile& store = Settings();
    readPoints(store, SpinEdit);
    MicCompsFile = store.ReadString("CalibComp", "MicCompsFile", "<none>");
    Edit16->setText(QString::fromStdString(MicCompsFile));
    MicCompsFileManufacturer = store.ReadString("CalibComp", "MicCompsFileManufacturer", "<none>");
    Edit1->setText(QString::fromStdString(MicCompsFileManufacturer));
    SpinEdit[33]->setValue(store.ReadInteger("CalibComp", "ManufacturerMicInfoLines", 0));
    for (int c = 1; c <= 4; ++c) {
        ColumnRole[c][std::clamp(store.ReadInteger("CalibComp", "ManufacturerColumn" + std::to_string(c), 0), 0, 1)]
            ->setChecked(true);
        CheckBox[c]->setChecked(store.ReadBool("CalibComp", "ManufacturerComma" + std::to_string(c), false));
    }
    // The clamp matters because SetMode uses the number as an index into the two radio buttons.
    MicCompMode = std::clamp(store.ReadInteger("CalibComp", "MicCompMode", 0), 0, 1);
    reading_ = false;
    SetMode(MicCompMode);
    // SetMode redraws only when the tab or the button changes, so this call covers a show in which
    // the stored mode is already the current one.
    redraw();
}

// Leaves out the two file names, which the Load, Save and Unload handlers store themselves.
void TMicCalibWin::FormClose() {
    IniFile& store = Settings();
    writePoints(store, SpinEdit);
    store.WriteInteger("CalibComp", "ManufacturerMicInfoLines", SpinEdit[33]->value());
    for (int c = 1; c <= 4; ++c) {
        store.WriteInteger("CalibComp", "ManufacturerColumn" + std::to_string(c), ColumnRole[c][1]->isChecked());
        store.WriteBool("CalibComp", "ManufacturerComma" + std::to_string(c), CheckBox[c]->isChecked());
    }
    MicCompMode = RadioGroup5[1]->isChecked() ? 1 : 0;
    store.WriteInteger("CalibComp", "MicCompMode", MicCompMode);
}

void TMicCalibWin::GainChange() {
    if (!reading_) redraw();
}

// Keeps the tab, the radio button and MicCompMode in step, whichever of the two controls the user
// touched. mode must be 0 or 1.
void TMicCalibWin::SetMode(int mode) {
    // Has to be found out before the setters below make everything agree. Both tests are needed:
    // after a click on a tab the index already matches and only the button differs, and after a
    // click on a button it is the reverse.
    const bool changed = MicCompTypes->currentIndex() != mode || !RadioGroup5[mode]->isChecked();
    MicCompMode = mode;
    {
        // setCurrentIndex would emit currentChanged and enter this function again. The radio
        // button needs no blocker, since setChecked does not emit clicked.
        const QSignalBlocker block(MicCompTypes);
        MicCompTypes->setCurrentIndex(mode);
    }
    RadioGroup5[mode]->setChecked(true);
    if (changed && !reading_) redraw();
}

// Gathers the file format from the widgets, for columns 1 to 4. The name hides QWidget::layout(),
// so a plain layout() call in this class gives the file format and not the Qt layout.
ManufacturerLayout TMicCalibWin::layout() const {
    ManufacturerLayout l;
    l.infoLines = SpinEdit[33]->value();
    for (int c = 1; c <= 4; ++c) {
        l.columnRole[c] = ColumnRole[c][1]->isChecked() ? 1 : 0;
        l.comma[c] = CheckBox[c]->isChecked();
    }
    return l;
}

void TMicCalibWin::showStatus(int status) {
    // Indexed by the number of an ImportStatus, so texts and colours must keep its order, with 0
    // for unknown.
    static const char* const texts[] = {"     UNKNOWN", "     RECOGNIZED", " NOT RECOGNIZED"};
    static const char* const colours[] = {"silver", "lime", "red"};
    StaticText1->setText(texts[status]);
    StaticText1->setStyleSheet(QString("background: %1").arg(colours[status]));
}

void TMicCalibWin::redraw() {
    // Starting from an empty graph removes the previous curve, even if nothing new gets drawn.
    graph_ = EmptyMicGraph();
    if (MicCompMode == 0) {
        int freqs[16] = {}, gains[16] = {};
        for (int k = 1; k <= 15; ++k) {
            // Each point goes both to the local arrays for drawing and to MicCompsFreq and
            // MicCompsGain, which thus follow the spin boxes at every redraw in manual mode.
            freqs[k] = MicCompsFreq[k] = SpinEdit[k]->value();
            gains[k] = MicCompsGain[k] = SpinEdit[15 + k]->value();
        }
        MicCompsFreq[0] = MicCompsGain[0] = 0;
        DrawSplineGraph(graph_, freqs, gains, SpinEdit[31]->value(), SpinEdit[32]->value());
        Edit16->setText(QString::fromStdString(MicCompsFile));
    } else {
        const ImportStatus status = ImportManufacturerFile(MicCompsFileManufacturer, layout(), &graph_);
        // An unknown result leaves the status label and the file name as they were.
        if (status != ImportStatus::Unknown) {
            showStatus(static_cast<int>(status));
            Edit1->setText(QString::fromStdString(MicCompsFileManufacturer));
        }
    }
    Image1->setPixmap(QPixmap::fromImage(graph_));
}

void TMicCalibWin::Button4Click() {
    reading_ = true;
    // Only the gains go to zero; the 15 frequencies stay. Degree 4 and total gain 0 are the same
    // values readPoints falls back to.
    for (int i = 16; i <= 30; ++i) SpinEdit[i]->setValue(0);
    SpinEdit[31]->setValue(4);
    SpinEdit[32]->setValue(0);
    for (int& g : MicCompsGain) g = 0;
    reading_ = false;
    redraw();
}

void TMicCalibWin::Button2Click() {
    const std::string name = chooseIniLoad ? chooseIniLoad() : std::string();
    if (name.empty()) return;
    IniFile file(name);
    // Checked before any spin box changes, so a refused file leaves the current points alone. Any
    // text in "Ver." is accepted; the number is not compared.
    if (file.ReadString(PointSection, "Ver.", "").empty()) {
        MessageDlg("Not a valid Microphone Compensation file", MsgType::Error);
        return;
    }
    reading_ = true;
    readPoints(file, SpinEdit);
    reading_ = false;
    // Set before redraw, which copies it into Edit16. The name is stored now, but the loaded
    // points reach the store only when the dialog closes.
    MicCompsFile = name;
    Settings().WriteString("CalibComp", "MicCompsFile", MicCompsFile);
    redraw();
}

void TMicCalibWin::Button3Click() {
    const std::string name = chooseIniSave ? chooseIniSave() : std::string();
    if (name.empty()) return;
    IniFile file(name);
    // The writes between BeginUpdate and EndUpdate form one group, so a single result at the end
    // tells whether the file was written.
    file.BeginUpdate();
    file.WriteString(PointSection, "Ver.", "1.0");
    writePoints(file, SpinEdit);
    // The store names the file only once it holds the points.
    if (!file.EndUpdate()) {
        ReportUnwritableIniFile(file);
        return;
    }
    MicCompsFile = name;
    Edit16->setText(QString::fromStdString(name));
    Settings().WriteString("CalibComp", "MicCompsFile", MicCompsFile);
}

void TMicCalibWin::Button6Click() {
    const std::string name = chooseManufacturerFile ? chooseManufacturerFile() : std::string();
    if (name.empty()) return;
    MicCompsFileManufacturer = name;
    // Shown here because redraw updates this field only when the import returns a known status.
    Edit1->setText(QString::fromStdString(name));
    Settings().WriteString("CalibComp", "MicCompsFileManufacturer", name);
    redraw();
}

void TMicCalibWin::Button8Click() { redraw(); }

// Passing no graph gives the status alone, so the picture stays as it is.
void TMicCalibWin::Button9Click() {
    const ImportStatus status = ImportManufacturerFile(MicCompsFileManufacturer, layout(), nullptr);
    if (status != ImportStatus::Unknown) showStatus(static_cast<int>(status));
}

void TMicCalibWin::Button5Click() {
    const std::string& name = MicCompsFileManufacturer;
    std::error_code error;  // a name the system refuses (too long) is a missing file, not an exception
    if (name.empty() || name == "<none>" || !std::filesystem::exists(name, error)) {
        ImportManufacturerFile(name, layout(), nullptr);  // says what is missing, or clears the data file
        return;
    }
    if (!ASCIIviewer) return;
    // Must be set before exec(), which returns only when the viewer is closed.
    ASCIIviewer->ViewFileName = name;
    ASCIIviewer->exec();
}

void TMicCalibWin::Button10Click() {
    MicCompsFileManufacturer = "<none>";
    Settings().WriteString("CalibComp", "MicCompsFileManufacturer", MicCompsFileManufacturer);
    Edit1->setText("<none>");
    // The result is ignored, so it does not matter if the data file is already gone.
    std::remove(MicCompensationDataFile().c_str());
    graph_ = EmptyMicGraph();
    Image1->setPixmap(QPixmap::fromImage(graph_));
    showStatus(0);
}

}  // namespace velquor
