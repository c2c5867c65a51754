#include "plugins/filterbanks/BrennicForm.h"

#include <QCloseEvent>
#include <QGroupBox>

#include "platform/Colors.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/common/ShownNumbers.h"
#include "plugins/filterbanks/FilterResponsePlot.h"

namespace velquor::brennic {

namespace {

using plugin::NewLabel;
using plugin::NewSpin;

std::vector<std::string> CentreItems(const Extended* centres, std::size_t count) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < count; ++i) items.push_back(FloatToStr(centres[i]));
    return items;
}

// The instruction line: red text on the label's colour.
void SetLabelColour(QLabel* label, std::uint32_t bgr) {
    label->setStyleSheet(QString("QLabel { background-color: %1; color: red; }").arg(BgrColor(bgr).name()));
}

}  // namespace

TForm1::TForm1() {
    plugin::SetUpPluginWindow(this, "Filter Banks", 633, 352);
    BuildControls();
}

void TForm1::BuildControls() {
    FiltBanksSel = new plugin::RadioGroup(
        "Filter Banks ", {"IEC 1260 Octave Filters", "IEC 1260 1/3 Octave Filters", "Custom"}, 2, this);
    FiltBanksSel->setGeometry(8, 4, 300, 66);
    OctaveSel = new plugin::RadioGroup("Octave", CentreItems(OctaveCentres.data(), OctaveCentres.size()), 5, this, 5);
    OctaveSel->setGeometry(8, 72, 300, 52);
    TerOctaveSel = new plugin::RadioGroup(
        "1/3 Octave", CentreItems(ThirdOctaveCentres.data(), ThirdOctaveCentres.size()), 16, this, 5);
    TerOctaveSel->setGeometry(8, 126, 300, 132);

    auto* action = new QGroupBox("Action: ", this);
    action->setGeometry(8, 262, 300, 84);
    CheckBox1 = new QCheckBox("Enable Filtering", action);
    CheckBox1->move(8, 18);
    Label1 = new QLabel("Instructions\r\nriga 2", action);
    Label1->setGeometry(8, 40, 284, 38);
    Label1->setWordWrap(true);
    SetLabelColour(Label1, Colour::Red);
    Label1->hide();

    auto* title = NewLabel("Filter Banks", this, 500, 2);
    title->setStyleSheet("QLabel { color: black; font: bold italic 12pt 'Arial'; }");
    auto* shadow = NewLabel("Filter Banks", this, 501, 3);
    shadow->setStyleSheet("QLabel { color: white; font: bold italic 12pt 'Arial'; }");
    shadow->stackUnder(title);

    auto* custom = new QGroupBox("Custom Filter ", this);
    custom->setGeometry(316, 24, 309, 136);
    FiltTypeSel = new plugin::RadioGroup("Filter Type", {"Low   Pass", "High  Pass", "Band Pass"}, 2, custom);
    FiltTypeSel->setGeometry(6, 16, 96, 72);
    ProtoTypeSel = new plugin::RadioGroup("Prototype", {"Butterworth", "Chebyshev"}, 0, custom);
    ProtoTypeSel->setGeometry(106, 16, 96, 56);
    NewLabel("Filter Order", custom, 210, 16);
    FiltOrderSel = NewSpin(custom, 1, 16, 1, 6, {210, 32, 50, 22});
    Label16 = NewLabel("", custom, 210, 56);
    Label16->setMinimumWidth(90);
    NewLabel("Ripple", custom, 106, 78);
    RippleSel = new QLineEdit("1", custom);
    RippleSel->setGeometry(146, 74, 50, 22);
    NewLabel("dB", custom, 200, 78);
    NewLabel("Passband:", custom, 6, 106);
    LowFreqSel = NewSpin(custom, -1000000, 1000000, 1, 1000, {66, 102, 80, 22});
    NewLabel("to", custom, 152, 106);
    HighFreqSel = NewSpin(custom, -1000000, 1000000, 1, 2000, {170, 102, 80, 22});
    NewLabel("Hz", custom, 256, 106);

    auto* current = new QGroupBox("Current Filter: ", this);
    current->setGeometry(316, 162, 309, 80);
    NewLabel("Sample Rate:", current, 8, 16);
    Label10 = NewLabel("", current, 80, 16);
    Label10->setMinimumWidth(50);
    NewLabel("Hz", current, 134, 16);
    Label11 = NewLabel("", current, 8, 32);
    Label12 = NewLabel("", current, 160, 32);
    Label13 = NewLabel("", current, 8, 48);
    Label14 = NewLabel("", current, 80, 48);
    for (QLabel* l : {Label11, Label12, Label13, Label14}) l->setMinimumWidth(140);

    NewLabel("IIR Filter Coefficients:", this, 316, 246);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(316, 262, 96, 84);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(415, 258, 210, 88);
    Image2 = new plugin::KeptImageView(panel);
    Image2->setGeometry(2, 2, PlotWidth, PlotHeight);
    Image2->SetPicture(FilterPlotBackground());

    for (plugin::RadioGroup* group : {FiltBanksSel, OctaveSel, TerOctaveSel, FiltTypeSel, ProtoTypeSel})
        group->onClick = [this] { FilterChange(); };
    for (QSpinBox* spin : {FiltOrderSel, LowFreqSel, HighFreqSel})
        connect(spin, &QSpinBox::valueChanged, this, [this] { FilterChange(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { FilterChange(); });
    connect(RippleSel, &QLineEdit::textChanged, this, [this] { RippleEdited(); });
}

FilterControls TForm1::ReadControls(bool& rippleValid) const {
    FilterControls c;
    c.bank = static_cast<FilterBank>(FiltBanksSel->ItemIndex());
    c.octaveIndex = OctaveSel->ItemIndex();
    c.thirdOctaveIndex = TerOctaveSel->ItemIndex();
    c.typeIndex = FiltTypeSel->ItemIndex();
    c.prototypeIndex = ProtoTypeSel->ItemIndex();
    c.order = FiltOrderSel->value();
    c.lowFreq = LowFreqSel->value();
    c.highFreq = HighFreqSel->value();
    const std::optional<Extended> ripple = TryStrToFloat(RippleSel->text().toStdString());
    rippleValid = ripple.has_value();
    c.ripple = ripple.value_or(lastRipple_);
    return c;
}

void TForm1::FilterChange() {
    if (changing_) return;  // the nested run of a spin written below finds nothing new
    changing_ = true;
    Label16->clear();
    if (undo_.CurrentSum() == undo_.UnfilteredSum() && Label1->isHidden()) {
        filterState_.clear();
        ShowInstruction(Instruction::CheckToFilter);
    }
    bool rippleValid = true;
    const FilterControls controls = ReadControls(rippleValid);
    const int rate = plugin::Params.SampleRate;
    // A new host rate does not wait for the ripple text: a design kept for another rate would
    // filter the host's data at the wrong frequencies. It takes the last valid ripple.
    const bool rateChanged = rate != 0 && filter_.FilterSampleRate() != rate;
    if (rippleValid || rateChanged) {
        lastRipple_ = controls.ripple;
        candidate_ = filter_;
        ShowView(ApplyFilterChoice(controls, rate, candidate_));
        if (rate != 0) {
            candidate_.DesignFilter();
            candidate_.FilterResponse();
            filter_ = candidate_;
            ListCoefficients();
            Image2->SetPicture(FilterPlot(filter_, rate));
        }
    }
    changing_ = false;
}

void TForm1::ShowView(const FilterChoiceView& view) {
    LowFreqSel->setValue(view.lowFreq);
    HighFreqSel->setValue(view.highFreq);
    Label16->setText(QString::fromStdString(view.orderNotice));
    Label14->setText(QString::fromStdString(view.passBand));
    Label10->setText(QString::number(plugin::Params.SampleRate));
    Label11->setText(QString::fromStdString(view.typeLabel));
    Label12->setText(QString::fromStdString(view.prototypeLabel));
    Label13->setText(QString::fromStdString(view.orderLabel));
}

void TForm1::ListCoefficients() {
    QStringList lines;
    for (int i = 0; i <= filter_.FilterOrder; ++i) {
        const std::string index = IntToStr(i);
        const std::string a = plugin::Shown(FloatToStr(filter_.GetCoefA(i)));
        const std::string b = plugin::Shown(FloatToStr(filter_.GetCoefB(i)));
        lines << QString::fromStdString("a[" + index + "]:=" + a + ";   " + "b[" + index + "]:=" + b + ";");
    }
    Memo1->setPlainText(lines.join('\n'));
}

void TForm1::ShowInstruction(Instruction instruction) {
    if (instruction == Instruction::Unchanged) return;
    const bool check = instruction == Instruction::CheckToFilter;
    SetLabelColour(Label1, check ? Colour::Lime : Colour::Yellow);
    Label1->setText(QString::fromStdString(check ? CheckToFilterText : UncheckToUndoText));
    Label1->show();
}

void TForm1::RippleEdited() {
    const std::string text = RippleSel->text().toStdString();
    if (!TryStrToFloat(text)) {
        ShowError("'" + text + "' is not a valid floating point value");
        return;
    }
    FilterChange();
}

void TForm1::ShowError(const std::string& text) {
    plugin::StepAside(this, [&] { MessageDlg(text, MsgType::Error); });
}

void TForm1::ActionNow(int n) {
    if (!isVisible()) return;
    const int N = plugin::ClampExchangeCount(n);
    if (N < 0) return;
    const FilterActionResult result = undo_.ActionNow(plugin::TimeBank[0], plugin::TimeBank[1], N,
                                                      CheckBox1->isChecked(), filter_, plugin::Params.SampleRate);
    filterState_ = result.state;
    ShowInstruction(result.instruction);
    if (!result.illegalFilter.empty()) ShowError(result.illegalFilter);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FilterChange();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();  // the host closes plug-in windows
    plugin::PostCloseRequest();
}

}  // namespace velquor::brennic
