// TForm1: the two Thiele/Small pages.

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "plugins/common/ShownNumbers.h"
#include "plugins/impedance/ImpedanceFiles.h"
#include "plugins/impedance/window/ImpedanceWindow.h"
#include "plugins/impedance/window/WindowParts.h"

namespace velquor::ombrix {

namespace {

// One row drives three places: BuildResultsPage creates the field, ShowTSValues fills it and
// Button5Click exports it. A result added to the table therefore appears in all of them.
struct ResultRow {
    // Index into ResultEdits and the number in the object name; it must be below 25 and not be 17,
    // 20 or 21, which BuildResultsPage uses for its own fields.
    int edit;
    const char* label;
    int decimals;
    // Pointer to a member, read as TS.Results.*row.value, so the table holds no values and needs
    // no update after a computation.
    Extended TSResults::*value;
};

// The results page, top to bottom.
const ResultRow ResultRows[] = {
    {2, "Resonant frequency (Hz) Fs", 4, &TSResults::Fs},
    {3, "Impedance at resonance (Ohm) Zmax", 4, &TSResults::Zmax},
    {24, "Voice-coil inductance (mH) Le", 5, &TSResults::Le},
    {5, "Electrical Q Qes", 5, &TSResults::Qes},
    {4, "Mechanical Q Qms", 5, &TSResults::Qms},
    {6, "Total Q Qts", 5, &TSResults::Qts},
    {9, "Mechanical compliance (mm/N) Cms", 5, &TSResults::Cms},
    {11, "Cone dynamic mass (grams) Mms", 5, &TSResults::Mms},
    {8, "Cone mass (grams) Mmd", 5, &TSResults::Mmd},
    {13, "Mechanical resistance (Kg/s) Rms", 5, &TSResults::Rms},
    {14, "Force Factor (T.m) BL", 5, &TSResults::BL},
    {15, "Acoustic reference efficiency (%) no", 5, &TSResults::Eta0},
    {10, "Reference Sensitivity (dB W/m)", 5, &TSResults::RefSensitivity},
    {12, "Sensitivity (dB 2.83V/m)", 5, &TSResults::Sensitivity},
    {7, "Equivalent volume (liters) Vas", 5, &TSResults::Vas},
};

// With a point, as the export writes it; empty when not set.
std::string FixedText(Extended v, int decimals) {
    return IsSet(v) ? FloatToStrF(v, FloatFormat::Fixed, 6, decimals) : std::string();
}

// Numbers on the pages pass through plugin::Shown, while the export takes FixedText directly; that
// keeps the decimal point in the exported text.
QString ShownText(const std::string& pointText) { return QString::fromStdString(plugin::Shown(pointText)); }
QString ShownFixed(Extended v, int decimals) { return ShownText(FixedText(v, decimals)); }
// For the input fields: no fixed number of decimals, and an empty field when the value is not set.
QString GeneralText(Extended v) { return IsSet(v) ? ShownText(FloatToStr(v)) : QString(); }

// The number becomes the object name, so Edit(page, 16, false) is found as "Edit16". The page owns
// the widget.
QLineEdit* Edit(QWidget* parent, int number, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString("Edit%1").arg(number));
    e->setReadOnly(readOnly);
    return e;
}

QPushButton* SetButton(QWidget* parent, const char* name, const char* text = "Set Data") {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// Builds the page from top to bottom with r as the next free grid row. The five inputs take rows 0
// to 4, "Get Re" row 5, the method box and the two curve lines share rows 6 and 7, and the compute
// button ends in row 8.
void TForm1::BuildInputPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    Edit1 = Edit(page, 1, false);
    Edit16 = Edit(page, 16, false);
    Edit19 = Edit(page, 19, false);
    Edit22 = Edit(page, 22, false);
    Edit18 = Edit(page, 18, false);
    // Read-only: it displays the frequency at which Re is read, and no "Set Data" button belongs
    // to it.
    Edit23 = Edit(page, 23, true);
    Button2 = SetButton(page, "Button2");
    Button3 = SetButton(page, "Button3");
    Button4 = SetButton(page, "Button4");
    Button6 = SetButton(page, "Button6");
    Button7 = SetButton(page, "Button7");
    GetRe = SetButton(page, "GetRe", "Get Re from Impedance at f=");
    // This order is only the layout. Which value a button stores is decided by the button list in
    // ConnectTSHandlers.
    const struct {
        const char* label;
        QLineEdit* edit;
        QPushButton* button;
    } rows[] = {{"DC resistance (Ohm) Re", Edit1, Button2},
                {"Effective projected surface area of the cone (cm²) Sd", Edit16, Button3},
                {"Diameter of the cone (cm) d", Edit19, Button4},
                {"Added mass weight (grams) Ma", Edit22, Button6},
                {"Test box volume (liters) Vt", Edit18, Button7}};
    int r = 0;
    for (const auto& row : rows) PlaceRow(grid, r++, {new QLabel(row.label, page), row.edit, row.button});
    grid->addWidget(GetRe, r, 0);
    grid->addWidget(Edit23, r, 1);
    ++r;
    auto* modeBox = new QVBoxLayout;
    TSComputMode = RadioGroup(page, modeBox, "TSComputMode", "T-S Computation ", {"Delta mass", "Delta Compliance"});
    // Spans two rows and leaves r alone, because the two curve lines go beside it in the same
    // rows.
    grid->addLayout(modeBox, r, 0, 2, 1);
    SetCurve1 = SetButton(page, "SetCurve1", "Set Curve 1");
    SetCurve2 = SetButton(page, "SetCurve2", "Set Curve 2");
    Setcurve1Check = new QCheckBox("Set", page);
    Setcurve2Check = new QCheckBox("Set", page);
    Plotcurve1Check = new QCheckBox("Plot", page);
    Plotcurve2Check = new QCheckBox("Plot", page);
    Setcurve1Check->setObjectName("Setcurve1Check");
    Setcurve2Check->setObjectName("Setcurve2Check");
    Plotcurve1Check->setObjectName("Plotcurve1Check");
    Plotcurve2Check->setObjectName("Plotcurve2Check");
    StaticText1 = new QLabel(page);
    StaticText2 = new QLabel(page);
    StaticText3 = new QLabel(page);
    StaticText4 = new QLabel(page);
    auto* curve1 = new QLabel("Curve 1", page);
    curve1->setStyleSheet("color:#000000; background:#FFFF00");  // the plot draws curve 1 yellow
    auto* curve2 = new QLabel("Curve 2", page);
    curve2->setStyleSheet("color:#000000; background:#FF00FF");  // and curve 2 fuchsia
    const struct {
        QLabel* shape;
        QPushButton* set;
        QCheckBox *setCheck, *plotCheck;
        QLabel *peak, *qts;
    } curves[] = {{curve1, SetCurve1, Setcurve1Check, Plotcurve1Check, StaticText1, StaticText3},
                  {curve2, SetCurve2, Setcurve2Check, Plotcurve2Check, StaticText2, StaticText4}};
    for (const auto& c : curves) {
        auto* line = new QHBoxLayout;
        // The list type is spelled out because the entries are labels, buttons and check boxes,
        // from which no common type could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{c.shape, c.set, c.setCheck, c.plotCheck, c.peak, c.qts})
            line->addWidget(w);
        grid->addLayout(line, r++, 1, 1, 2);
    }
    ComputeTSButton = SetButton(page, "ComputeTSButton", "Compute T-S");
    // Enabled later, once the readiness or curve checks find that a computation is possible.
    ComputeTSButton->setEnabled(false);
    grid->addWidget(ComputeTSButton, r, 1);
    // The empty row below takes the spare height, which keeps the fields together at the top.
    grid->setRowStretch(r + 1, 1);
}

// The table fills two column pairs of eight rows: entry 0 goes to row 0, column 0, entry 8 to row
// 0, column 2, and the last, entry 14, to row 6, column 2.
void TForm1::BuildResultsPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    int r = 0;
    for (const ResultRow& row : ResultRows) {
        grid->addWidget(new QLabel(row.label, page), r % 8, (r / 8) * 2);
        ResultEdits[row.edit] = Edit(page, row.edit, true);
        grid->addWidget(ResultEdits[row.edit], r % 8, (r / 8) * 2 + 1);
        ++r;
    }
    // These three are not members of TSResults, so they stand outside the table; ShowTSValues
    // fills them from the Re input and the temperature.
    ResultEdits[17] = Edit(page, 17, true);
    ResultEdits[20] = Edit(page, 20, true);
    ResultEdits[21] = Edit(page, 21, true);
    // Row 7 of the right pair is free only because the table has fifteen entries; a sixteenth
    // would land on this cell.
    grid->addWidget(new QLabel("Voice-coil resistance (Ohm) Re", page), 7, 2);
    grid->addWidget(ResultEdits[17], 7, 3);
    grid->addWidget(new QLabel("Air temperature (Celsius) T", page), 8, 0);
    grid->addWidget(ResultEdits[20], 8, 1);
    grid->addWidget(new QLabel("Air speed (m/s) c", page), 8, 2);
    grid->addWidget(ResultEdits[21], 8, 3);
    Button5 = SetButton(page, "Button5", "Export Thiele-Small parameters");
    // There is nothing to export until ComputeTSButtonClick has succeeded.
    Button5->setEnabled(false);
    grid->addWidget(Button5, 9, 0, 1, 2);
    grid->setRowStretch(10, 1);
}

// The boxes and the method group are connected to clicks, which setChecked does not emit.
// ShowTSValues can therefore set them from the stored state without starting their handlers.
void TForm1::ConnectTSHandlers() {
    connect(SetCurve1, &QPushButton::clicked, this, [this] { SetCurveClick(1); });
    connect(SetCurve2, &QPushButton::clicked, this, [this] { SetCurveClick(2); });
    connect(Setcurve1Check, &QCheckBox::clicked, this, [this] { SetcurveCheckClick(1); });
    connect(Setcurve2Check, &QCheckBox::clicked, this, [this] { SetcurveCheckClick(2); });
    connect(Plotcurve1Check, &QCheckBox::clicked, this, [this] { PlotcurveCheckClick(1); });
    connect(Plotcurve2Check, &QCheckBox::clicked, this, [this] { PlotcurveCheckClick(2); });
    connect(TSComputMode, &QButtonGroup::idClicked, this, [this](int id) { SetTSComputMode(id); });
    connect(GetRe, &QPushButton::clicked, this, [this] { GetReClick(); });
    // Numbers the buttons in list order to match SetDataClick: Button2 is 0 (Re), Button6 is 3
    // (Ma) and Button7 is 4 (Vt). Each lambda keeps its own copy of the number, so reordering the
    // list would store values in the wrong input.
    int field = 0;
    for (QPushButton* b : {Button2, Button3, Button4, Button6, Button7})
        connect(b, &QPushButton::clicked, this, [this, f = field++] { SetDataClick(f); });
    connect(ComputeTSButton, &QPushButton::clicked, this, [this] { ComputeTSButtonClick(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
}

// Writes the stored state to both pages in one direction only. Text typed but not yet taken over
// by its "Set Data" button is overwritten, so handlers store their value first and call this
// afterwards.
void TForm1::ShowTSValues() {
    const TSInputs& in = TS.Inputs;
    ResultEdits[20]->setText(ShownText(FloatToStrF(Temperature, FloatFormat::Fixed, 6, 1)));
    ResultEdits[21]->setText(ShownText(FloatToStrF(SpeedOfSoundAt(Temperature), FloatFormat::Fixed, 6, 1)));
    Edit1->setText(GeneralText(in.Re));
    Edit16->setText(GeneralText(in.Sd));
    Edit19->setText(GeneralText(in.Diameter));
    Edit23->setText(GeneralText(in.FreqGetRe));
    Edit22->setText(GeneralText(in.Ma));
    Edit18->setText(GeneralText(in.Vt));
    TSComputMode->button(in.Method == 1 ? 1 : 0)->setChecked(true);
    Setcurve1Check->setChecked(TS.Curve1.Set);
    Plotcurve1Check->setChecked(TS.Curve1.Plot);
    Setcurve2Check->setChecked(TS.Curve2.Set);
    Plotcurve2Check->setChecked(TS.Curve2.Plot);
    for (const ResultRow& row : ResultRows)
        ResultEdits[row.edit]->setText(ShownFixed(TS.Results.*row.value, row.decimals));
    // The same Re as on the input page, here with four fixed decimals like its neighbours.
    ResultEdits[17]->setText(ShownFixed(in.Re, 4));
}

// A negative readiness leaves the button as it is; 1 enables it and 0 disables it.
void TForm1::ApplyReadiness() {
    const int ready = ComputeReadiness(TS);
    if (ready >= 0) ComputeTSButton->setEnabled(ready == 1);
}

// Stores the impedance now in the analysis, computed or loaded, as curve 1 or 2, then finds its
// resonance. When the other curve is set too, the method is chosen from the two resonances.
void TForm1::SetCurveClick(int which) {
    StoredCurve& curve = which == 1 ? TS.Curve1 : TS.Curve2;
    StoreCurve(TS, which, Analysis.ImpedanceCurve, CurrentFftSize(), Label56->text().toStdString(), SampleRate);
    // Also keeps Zmax and Fs in the curve itself, since the choice of method below compares the
    // two Fs values.
    const auto showResonance = [&](StoredCurve& c, QLabel* peak, QLabel* qts) {
        const Resonance r = FindResonance(c.Data, CurveSearchRange(c, SampleRate, MinComputFrequency), TS.Inputs.Re);
        c.Zmax = r.Zmax;
        c.Fs = r.Fs;
        peak->setText(" Res. peak: " + ShownText(FloatToStrF(r.Fs, FloatFormat::Fixed, 4, 4)) + " Hz");
        // -1 means that no Qts was obtained; the label then keeps its text.
        if (r.Qts != -1) qts->setText(" Qts: " + ShownText(FloatToStrF(r.Qts, FloatFormat::Fixed, 6, 4)));
    };
    showResonance(curve, which == 1 ? StaticText1 : StaticText2, which == 1 ? StaticText3 : StaticText4);
    StoredCurve& other = which == 1 ? TS.Curve2 : TS.Curve1;
    // The other curve is searched again because Re, which goes into the search, may have changed
    // since that curve was stored.
    if (other.Set) {
        showResonance(other, which == 1 ? StaticText2 : StaticText1, which == 1 ? StaticText4 : StaticText3);
        // Added mass lowers the resonance and a closed box raises it. With curve 1 at 40 Hz, a
        // second curve at 30 Hz selects delta mass (0) and one at 50 Hz delta compliance (1);
        // equal resonances also give 1.
        TS.Inputs.Method = TS.Curve2.Fs < TS.Curve1.Fs ? 0 : 1;
    }
    ShowTSValues();
    ApplyReadiness();
}

void TForm1::SetcurveCheckClick(int which) {
    StoredCurve& curve = which == 1 ? TS.Curve1 : TS.Curve2;
    QCheckBox* box = which == 1 ? Setcurve1Check : Setcurve2Check;
    // A curve whose Set flag is off is stored again by its "Set Curve" button, not by the box.
    if (box->isChecked() && !curve.Set) {
        box->setChecked(false);
        return;
    }
    // Only the flag changes here, so after unticking, the curve has to be stored anew before it
    // counts as set.
    curve.Set = box->isChecked();
    ComputeTSButton->setEnabled(CurvesComparable(TS));
}

void TForm1::PlotcurveCheckClick(int which) {
    StoredCurve& curve = which == 1 ? TS.Curve1 : TS.Curve2;
    QCheckBox* box = which == 1 ? Plotcurve1Check : Plotcurve2Check;
    curve.Plot = box->isChecked();
    ComputeTSButton->setEnabled(CurvesComparable(TS));
    // A curve that is not set has nothing to draw, so its flag is kept without leaving this page.
    if (curve.Plot && curve.Set) {
        ViewData->button(2)->setChecked(true);
        // Brings the plot page forward, as the check box sits on another page and the curve would
        // otherwise be drawn out of sight.
        PageControl1->setCurrentIndex(0);
        Refresh();
    }
}

// The measured resonances take precedence over the user's pick. Only when they give no answer (a
// negative result) does the clicked item count, so a click on "Delta Compliance" can jump back to
// "Delta mass".
void TForm1::SetTSComputMode(int item) {
    const int method = MethodFromResonances(TS, SampleRate, MinComputFrequency);
    TS.Inputs.Method = method >= 0 ? method : (item == 1 ? 1 : 0);
    TSComputMode->button(TS.Inputs.Method)->setChecked(true);
}

void TForm1::GetReClick() {
    // Only a warning: Re is still read from the uncalibrated curve afterwards.
    if (CalibState == CalibColour::Red) ShowMessage("WARNING: Uncalibrated Impedance!\r", static_cast<int>(MsgType::Warning));
    TS.Inputs.Re = ReadReAt(Analysis.ImpedanceCurve, TS.Inputs.FreqGetRe, SampleRate, CurrentFftSize());
    ShowTSValues();
    ApplyReadiness();
}

// The check's value is stored even when the text is refused, so a caller that derives something
// from the target has to test it first, as the diameter case of SetDataClick does.
void TForm1::StoreNumber(QLineEdit* edit, const std::string& field, Extended& target) {
    const NumberCheck c = CheckNumberField(edit->text().toStdString(), field);
    if (!c.Ok) ShowMessage(c.Message, static_cast<int>(MsgType::Warning));
    target = c.Value;
}

// Sd and the diameter describe the same cone, so setting one rewrites the other; the remaining
// fields stand alone.
void TForm1::SetDataClick(int field) {
    TSInputs& in = TS.Inputs;
    switch (field) {
        case 0: StoreNumber(Edit1, "Re", in.Re); break;
        case 1:
            StoreNumber(Edit16, "Sd", in.Sd);
            // Has to precede the next line, which derives the diameter from the corrected area.
            in.Sd = UsableSd(in.Sd);
            // The trip through text rounds the result to two decimals, so 11.2838 is stored as
            // 11.28. If the text cannot be read back, the former diameter stays.
            in.Diameter = StrToFloatDef(FloatToStrF(DiameterOfSd(in.Sd), FloatFormat::Fixed, 4, 2), in.Diameter);
            break;
        case 2:
            StoreNumber(Edit19, "d", in.Diameter);
            // Without a valid diameter there is nothing to derive, and Sd keeps its value.
            if (IsSet(in.Diameter))
                in.Sd = StrToFloatDef(FloatToStrF(SdOfDiameter(in.Diameter), FloatFormat::Fixed, 4, 2), in.Sd);
            break;
        case 3: StoreNumber(Edit22, "Ma", in.Ma); break;
        default: StoreNumber(Edit18, "Vt", in.Vt); break;
    }
    ShowTSValues();
    ApplyReadiness();
}

void TForm1::ComputeTSButtonClick() {
    // A quiet stop: both curves are needed, whatever state the button was left in.
    if (!TS.Curve1.Set || !TS.Curve2.Set) return;
    // Gathers what the computation needs from the window, so ComputeThieleSmall works without
    // access to the controls.
    TSEnvironment env;
    env.SampleRate = SampleRate;
    env.FftSize = CurrentFftSize();
    env.MinComputFrequency = MinComputFrequency;
    env.DataLength = Analysis.DataLength;
    env.SpeedOfSound = SpeedOfSoundAt(Temperature);
    switch (ComputeThieleSmall(TS, env)) {
        // The button stays enabled here, so the user can press it again once there is data.
        case TSOutcome::NoData:
            ShowMessage("Please press F5 before computing T-S parameters", static_cast<int>(MsgType::Information));
            return;
        case TSOutcome::SameResonance:
        case TSOutcome::InputMissing:
        // These three outcomes cannot change by pressing again, so the button is turned off
        // without a message.
        case TSOutcome::CurvesMissing: ComputeTSButton->setEnabled(false); return;
        case TSOutcome::Computed: break;
    }
    ShowTSValues();
    // Page 2 is the results page; it is opened only after its fields have been filled.
    PageControl1->setCurrentIndex(2);
    Button5->setEnabled(true);
}

// Builds the export from the stored state, not from the fields, using the table's order and
// labels. A value that is not set leaves its label with nothing after the colon.
void TForm1::Button5Click() {
    std::string text = "Thiele-Small parameters\n";
    const TSInputs& in = TS.Inputs;
    text += "Method: " + std::string(in.Method == 0 ? "Delta mass" : "Delta Compliance") + "\n";
    text += "DC resistance (Ohm) Re: " + FixedText(in.Re, 4) + "\n";
    text += "Cone area (cm2) Sd: " + FixedText(in.Sd, 2) + "\n";
    for (const ResultRow& row : ResultRows)
        text += std::string(row.label) + ": " + FixedText(TS.Results.*row.value, row.decimals) + "\n";
    // Replaces the whole text, so a second export does not add to the first.
    CopyWindow->Memo1->setPlainText(QString::fromStdString(text));
    CopyWindow->show();
}

}  // namespace velquor::ombrix
