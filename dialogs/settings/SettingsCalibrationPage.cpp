// TSettings: the Calibration page (latency group, amplitude group) and its level arithmetic.

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/shared/SettingsStore.h"
#include "dialogs/settings/AmplitudeCalibration.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/SettingsWin.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Builds the calibration controls and keeps them in step with work_, the settings copy being
// edited. A click on a unit or kind goes into work_.Calibration, AggiornaCalib paints the controls
// back from there, and showLevels turns the typed input levels into scope and spectrum values.
// Multipliers are replaced when showLevels is called with updateMultipliers true, as after such a
// click or at the end of an amplitude run. The page has to be built before the other methods run,
// since they use the widget pointers without a check.
QLineEdit* field(QWidget* parent, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(readOnly);
    return e;
}

// The last argument stays at 2 for percentages and levels alike; callers vary the precision, 4 for
// percentages and spectrum values and 7 for scope peaks.
QString fixed(Extended value, int precision) {
    return QString::fromStdString(FloatToStrF(value, FloatFormat::Fixed, precision, 2));
}

// Maps a stored unit code to its position in RadioGroup6, the reverse of unitCodes in
// RadioGroup6Click. A code that is neither millivolts nor SPL selects item 0, Volts.
int unitsIndex(int units) { return units == UnitsMilliVolts ? 1 : units == UnitsSpl ? 2 : 0; }

}  // namespace

QWidget* TSettings::buildCalibrationPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);

    auto* latency = new QGroupBox("Latency Time Calibration", page);
    auto* l = new QGridLayout(latency);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);
    CheckBox11 = new QCheckBox("Enable Latency Time Calibration", latency);
    Edit5 = field(latency, false);
    Button3 = new QPushButton("Detect Now!", latency);
    Button18 = new QPushButton("Go!", latency);
    // Go! stays disabled until Button3Click has opened the devices; Button14 and Button15 below
    // wait for prepareLevel in the same way.
    Button18->setEnabled(false);
    TestSR = new RadioGroup("Test Sample Rate ", {"Current (Default)", "44100 Hz "}, latency, true);
    TestSR->SetItemIndex(0);
    l->addWidget(CheckBox11, 0, 0, 1, 3);
    l->addWidget(TestSR, 0, 3, 2, 2);
    l->addWidget(new QLabel("I.R. Wrapping:", latency), 1, 0);
    l->addWidget(Edit5, 1, 1);
    l->addWidget(new QLabel("samples", latency), 1, 2);
    l->addWidget(new QLabel("Auto-detect Latency Time (Connect OUT to IN)", latency), 2, 0, 1, 3);
    l->addWidget(Button3, 2, 3);
    l->addWidget(Button18, 2, 4);
    grid->addWidget(latency, 0, 0);

    auto* amplitude = new QGroupBox("Amplitude Calibration ", page);
    auto* a = new QGridLayout(amplitude);
    a->setContentsMargins(4, 2, 4, 2);
    a->setSpacing(2);
    const char* const columns[4] = {"Input % F.S.", "Input Level", "Scope Value", "Spectrum Value"};
    for (int c = 0; c < 4; ++c) a->addWidget(new QLabel(columns[c], amplitude), 0, c + 1);
    a->addWidget(new QLabel("LEFT", amplitude), 1, 0);
    a->addWidget(new QLabel("RIGHT", amplitude), 3, 0);
    Edit9 = field(amplitude, true);
    Edit10 = field(amplitude, false);
    Edit11 = field(amplitude, true);
    Edit12 = field(amplitude, true);
    Edit15 = field(amplitude, true);
    Edit16 = field(amplitude, false);
    Edit17 = field(amplitude, true);
    Edit18 = field(amplitude, true);
    Label45 = new QLabel(amplitude);
    Label47 = new QLabel(amplitude);
    Label46 = new QLabel(amplitude);
    Label48 = new QLabel(amplitude);
    // The tables pair the widgets with their channel, LEFT first. With r = 1 the fields land in
    // grid row 3, beside the RIGHT caption, and the unit labels in row 4, under the Scope Value
    // and Spectrum Value columns.
    QLineEdit* rows[2][4] = {{Edit9, Edit10, Edit11, Edit12}, {Edit15, Edit16, Edit17, Edit18}};
    QLabel* units[2][2] = {{Label45, Label47}, {Label46, Label48}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) a->addWidget(rows[r][c], 1 + 2 * r, c + 1);
        a->addWidget(units[r][0], 2 + 2 * r, 3);
        a->addWidget(units[r][1], 2 + 2 * r, 4);
    }
    auto* choices = new QHBoxLayout;
    RadioGroup6 = new RadioGroup("Level ", {"Volts", "mVolts", "SPL (dB)"}, amplitude, true);
    RadioGroup7 = new RadioGroup("Level ", {"Peak", "RMS"}, amplitude, true);
    RadioGroup8 = new RadioGroup("View ", {"Peak", "RMS"}, amplitude, true);
    for (RadioGroup* g : {RadioGroup6, RadioGroup7, RadioGroup8}) choices->addWidget(g);
    a->addLayout(choices, 5, 0, 1, 5);
    auto* labels = new QGroupBox("Freq. Graph Labels", amplitude);
    auto* lb = new QHBoxLayout(labels);
    lb->setContentsMargins(4, 2, 4, 2);
    Edit13 = field(labels, false);
    Edit14 = field(labels, false);
    lb->addWidget(new QLabel("Lin.", labels));
    lb->addWidget(Edit13);
    lb->addWidget(new QLabel("Log", labels));
    lb->addWidget(Edit14);
    a->addWidget(labels, 6, 0, 1, 5);
    Button10 = new QPushButton("Calibrate INTERNAL source level", amplitude);
    Button14 = new QPushButton("Go!", amplitude);
    Button11 = new QPushButton("Calibrate EXTERNAL source level", amplitude);
    Button15 = new QPushButton("Go!", amplitude);
    Button12 = new QPushButton("Open Mixer", amplitude);
    Button14->setEnabled(false);
    Button15->setEnabled(false);
    a->addWidget(Button10, 7, 0, 1, 3);
    a->addWidget(Button14, 7, 3);
    a->addWidget(Button11, 8, 0, 1, 3);
    a->addWidget(Button15, 8, 3);
    a->addWidget(Button12, 7, 4, 2, 1);
    grid->addWidget(amplitude, 1, 0);

    connect(CheckBox11, &QCheckBox::toggled, this, [this](bool on) { work_.LatencyTimeCalibManual = on; });
    // One handler serves the three groups because it reads all of them again, whichever was
    // clicked.
    for (RadioGroup* g : {RadioGroup6, RadioGroup7, RadioGroup8}) g->OnClick([this] { RadioGroup6Click(); });
    // textEdited is emitted for the user's typing and not for setText, so filling the level fields
    // from code does not blank the results.
    for (QLineEdit* e : {Edit10, Edit16}) connect(e, &QLineEdit::textEdited, this, [this] { Edit10Change(); });
    for (QLineEdit* e : {Edit13, Edit14})
        connect(e, &QLineEdit::textEdited, this, [this] {
            Label45->setText(Edit13->text());
            Label46->setText(Edit13->text());
            Label47->setText(Edit14->text());
            Label48->setText(Edit14->text());
            AggiornaCalib();
        });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button18, &QPushButton::clicked, this, [this] { Button18Click(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    connect(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
    // Both Go! buttons share one handler: prepareLevel has already chosen the internal or external
    // source by the time either is enabled.
    connect(Button15, &QPushButton::clicked, this, [this] { Button14Click(); });
    connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    return page;
}

// Paints the page from work_. Edit10 and Edit16 are not filled here, yet showLevels reads them, so
// they must already hold the input levels when this is called.
void TSettings::AggiornaCalib() {
    CheckBox11->setChecked(work_.LatencyTimeCalibManual);
    Edit5->setText(QString::number(work_.Wrap));
    const AmpliCalibrationInfo& c = work_.Calibration;
    RadioGroup6->SetItemIndex(unitsIndex(c.CalSignalUnits));
    RadioGroup7->SetItemIndex(c.CalSignalKind == KindRms ? 1 : 0);
    RadioGroup8->SetItemIndex(c.SampledKind == KindRms ? 1 : 0);
    Edit9->setText(fixed(c.CalSignalPFSLeft, 4));
    Edit15->setText(fixed(c.CalSignalPFSRight, 4));
    // Both arguments are false so that a mere repaint neither opens messages nor replaces
    // multipliers.
    showLevels(false, false);
    // Transfer function measurements have their own pair of graph labels; the unit labels under
    // the results then repeat whichever pair was picked.
    const bool tf = TransFuncMeas;
    Edit13->setText(QString::fromStdString(tf ? c.LabelLinTF : c.LabelLin));
    Edit14->setText(QString::fromStdString(tf ? c.LabelLogTF : c.LabelLog));
    Label45->setText(Edit13->text());
    Label46->setText(Edit13->text());
    Label47->setText(Edit14->text());
    Label48->setText(Edit14->text());
}

// The level computation of both channels from the typed levels; a channel
// that cannot be computed keeps its multiplier and shows "----". Showing the
// page leaves the stored multipliers as they are: only a calibration or a
// change of the units makes new ones.
void TSettings::showLevels(bool reportErrors, bool updateMultipliers) {
    AmpliCalibrationInfo& c = work_.Calibration;
    // Follows SampledKind on every call, even when updateMultipliers is false, and is set before c
    // goes to ComputeChannelLevel.
    c.ConstantMoltSpec = SpectrumConstantOf(c.SampledKind);
    struct Row {
        QLineEdit *level, *scope, *spectrum;
        Extended percent;
        Extended AmpliCalibrationInfo::*multiplier;
        const char* name;
    };
    // The pointer to member lets one loop body serve both channels: it names the multiplier to
    // write without touching it until a level has been computed.
    const Row rows[2] = {
        {Edit10, Edit11, Edit12, c.CalSignalPFSLeft, &AmpliCalibrationInfo::ConstantMoltLeftScope, "LEFT"},
        {Edit16, Edit17, Edit18, c.CalSignalPFSRight, &AmpliCalibrationInfo::ConstantMoltRightScope, "RIGHT"}};
    for (const Row& row : rows) {
        // Text that is not a number never reaches ComputeChannelLevel. It leaves outcome.level
        // empty with an error text of its own, so both kinds of failure take the same branch
        // below.
        const auto stated = TryStrToFloat(Trimmed(row.level->text().toStdString()));
        LevelOutcome outcome;
        if (stated) outcome = ComputeChannelLevel(c, *stated, row.percent, row.name);
        else outcome.error = std::string("\"Input Level ") + row.name + "\" is not a number";
        if (!outcome.level) {
            row.scope->setText("----");
            row.spectrum->setText("----");
            if (reportErrors) MessageDlg(outcome.error, MsgType::Error);
            // The other channel is still computed: with "abc" typed for LEFT and a usable level
            // for RIGHT, only the LEFT results show dashes.
            continue;
        }
        if (updateMultipliers) c.*row.multiplier = outcome.level->multiplier;
        row.scope->setText(fixed(outcome.level->peak, 7));
        row.spectrum->setText(fixed(outcome.level->spectrumDb, 4));
    }
}

void TSettings::RadioGroup6Click() {
    // Leaves work_ alone while showCount_ is still zero.
    if (showCount_ == 0) return;
    AmpliCalibrationInfo& c = work_.Calibration;
    const int unitCodes[3] = {UnitsVolts, UnitsMilliVolts, UnitsSpl};
    // The clamp keeps the array index valid when no item is selected: an index of -1 becomes 0,
    // Volts.
    c.CalSignalUnits = static_cast<std::uint8_t>(unitCodes[std::clamp(RadioGroup6->ItemIndex(), 0, 2)]);
    c.SampledKind = RadioGroup8->ItemIndex() == 1 ? KindRms : KindPeak;
    c.CalSignalKind = RadioGroup7->ItemIndex() == 1 ? KindRms : KindPeak;
    // If there is no label set for this combination of unit and kind, the labels already in c
    // stay.
    if (const auto labels = CalibrationLabelSet(c.CalSignalUnits, c.SampledKind)) SetCalibrationLabels(c, *labels);
    Edit13->setText(QString::fromStdString(c.LabelLin));
    Edit14->setText(QString::fromStdString(c.LabelLog));
    // A level that does not parse leaves the stored one as it was.
    if (auto v = TryStrToFloat(Trimmed(Edit10->text().toStdString()))) c.LevelSetCalSignalPFSLeft = *v;
    if (auto v = TryStrToFloat(Trimmed(Edit16->text().toStdString()))) c.LevelSetCalSignalPFSRight = *v;
    // The choices have to be in c by now, because AggiornaCalib sets the three groups from c and
    // would otherwise undo the click.
    AggiornaCalib();
    // Repeats the computation AggiornaCalib has just shown, this time storing the multipliers,
    // since a change of unit or kind alters the scale.
    showLevels(false, true);
}

// Typing in either level field blanks the results of both channels. The stored multipliers are
// untouched, so the dashes mean that the shown values no longer belong to the typed levels.
void TSettings::Edit10Change() {
    for (QLineEdit* e : {Edit11, Edit17, Edit12, Edit18}) e->setText("----");
}

}  // namespace velquor
