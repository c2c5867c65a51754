// TSettings: the Advanced and FFT pages, with the weighting-window preview.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/dsp/WindowFunctions.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "core/shared/SignalOrder.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/SettingsWin.h"
#include "dialogs/settings/TypedFields.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// The preview of the weighting window: the curve of the program's current
// window name, which the page sets from the working shape before it repaints.
class WindowPreview : public QWidget {
public:
    explicit WindowPreview(QWidget* parent) : QWidget(parent) { setFixedSize(130, 110); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const bool small = IsSmallFonts();
        const int x0 = small ? 14 : 17, x1 = small ? 93 : 115, y0 = small ? 82 : 102, h = small ? 56 : 70;
        const int span = x1 - x0;
        if (!IsKnownWindowName(CurrentWindowName)) return;
        p.setPen(QPen(QColor(0xFF, 0x00, 0xFF)));
        QPoint last(x0, y0);
        for (int x = x0; x <= x1; ++x) {
            const QPoint next(x, y0 - static_cast<int>(Round(WindowWeight(x - x0, span, CurrentWindowName) * h)));
            p.drawLine(last, next);
            last = next;
        }
        p.drawLine(last, QPoint(x1, y0));
    }
};

int previewSpan() { return IsSmallFonts() ? 93 - 14 : 115 - 17; }

QGridLayout* tightGrid(QWidget* group) {
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 1, 4, 1);
    grid->setVerticalSpacing(0);
    return grid;
}

QCheckBox* check(const QString& text, QWidget* parent, QGridLayout* grid, int row, int column = 0, int span = 2) {
    auto* box = new QCheckBox(text, parent);
    grid->addWidget(box, row, column, 1, span);
    return box;
}

}  // namespace

QWidget* TSettings::buildAdvancedPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    auto* measurement = new QGroupBox("Measurement", page);
    auto* m = tightGrid(measurement);
    CheckBox1 = check("Remove Offset from Sampled Data", measurement, m, 0);
    CheckBox2 = check("Normalize Computed Impulse Response Peak to:", measurement, m, 1, 0, 1);
    Edit3 = new QLineEdit(measurement);
    Edit3->setFixedWidth(50);
    m->addWidget(Edit3, 1, 1);
    m->addWidget(new QLabel("/100 F.S.   (1..100)", measurement), 1, 2);
    CheckBox6 = check("Invert MLS Polarity", measurement, m, 2);
    SpinEdit2 = new QSpinBox(measurement);
    SpinEdit2->setRange(0, 64);
    SpinEdit2->setFixedWidth(60);
    m->addWidget(SpinEdit2, 3, 0);
    auto* cycles =
        new QLabel("play cycles (use only if testing signal stops before the end of the measure cycle)", measurement);
    cycles->setWordWrap(true);
    m->addWidget(cycles, 3, 1, 1, 2);
    grid->addWidget(measurement, 0, 0);

    auto* errors = new QGroupBox("Prevent Errors", page);
    auto* e = tightGrid(errors);
    CheckBox4 = check("Halt measurement if CPU OVERLOAD detected", errors, e, 0);
    CheckBox7 = check("Warning 'Beeps' if Application looses focus", errors, e, 1);
    CheckBox8 = check("Halt measurement if Application looses focus", errors, e, 2);
    CheckBox9 =
        check("Halt measurement if detected wrong Data buffers. Set max in/out difference:", errors, e, 3, 0, 1);
    Edit4 = new QLineEdit(errors);
    Edit4->setFixedWidth(50);
    e->addWidget(Edit4, 3, 1);
    e->addWidget(new QLabel("samples", errors), 3, 2);
    CheckBox10 = check("", errors, e, 0, 2, 1);
    CheckBox10->setEnabled(false);
    grid->addWidget(errors, 1, 0);

    auto* mode = new QGroupBox("Sampling Mode", page);
    auto* s = tightGrid(mode);
    CheckBox3 = check("Asyncronous Sampling Mode (not reccomended)", mode, s, 0);
    CheckBox14 = check("'Blinded' Mode (use only if experienced audio sync loss)", mode, s, 1);
    grid->addWidget(mode, 2, 0);
    BitBtn3 = new QPushButton("Restore Defaults", page);
    grid->addWidget(BitBtn3, 3, 0, Qt::AlignRight);
    grid->setRowStretch(4, 1);

    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool) { CheckBox3Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    return page;
}

QWidget* TSettings::buildFftPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* fft = new QGroupBox("FFT Settings", page);
    auto* f = new QGridLayout(fft);
    f->addWidget(new QLabel("Size:", fft), 0, 0);
    ComboBox5 = new QComboBox(fft);
    ComboBox5->addItems({"1K", "2K", "4K", "8K", "16K", "32K", "64K"});
    f->addWidget(ComboBox5, 0, 1);
    f->addWidget(new QLabel("Weighting Window:", fft), 1, 0);
    ComboBox6 = new QComboBox(fft);
    ComboBox6->addItems({"Rectangular", "Bartlett", "Blackman-Harris", "Hanning", "Hamming", "Blackman"});
    f->addWidget(ComboBox6, 1, 1);
    RadioGroup2 = new RadioGroup("Window type", {"Full", "Half-left", "Half-right"}, fft);
    f->addWidget(RadioGroup2, 2, 0);
    PaintBox1 = new WindowPreview(fft);
    f->addWidget(PaintBox1, 2, 1);
    Label12 = new QLabel(fft);
    Label15 = new QLabel(fft);
    Label14 = new QLabel(fft);
    f->addWidget(Label12, 3, 0, 1, 2);
    f->addWidget(Label15, 4, 0, 1, 2);
    f->addWidget(Label14, 5, 0, 1, 2);
    CheckBox5 = check("Show Weighting Window over Selection", fft, f, 6);
    CheckBox16 = check("Phase Shifting (t=0 at selection begin)", fft, f, 7);
    CheckBox17 = check("Transfer Function Measurement", fft, f, 8);
    f->addWidget(new QLabel("Signal Amplitude:  +/-", fft), 9, 0);
    SpinEdit1 = new QSpinBox(fft);
    SpinEdit1->setRange(1, 10000);
    SpinEdit1->setSuffix(" mVolt");
    f->addWidget(SpinEdit1, 9, 1);
    grid->addWidget(fft, 0, 0, 3, 1);

    auto* channels = new QGroupBox("Cursor selection channel assignements ", page);
    auto* c = new QVBoxLayout(channels);
    RadioGroup9 = new RadioGroup("Scope Sel. Channel", {"1 (L)", "2 (R)"}, channels, true);
    RadioGroup10 = new RadioGroup("IR A Sel. Channel", {"1 (L)", "2 (R)"}, channels, true);
    RadioGroup11 = new RadioGroup("IR B Sel. Channel", {"1 (L)", "2 (R)"}, channels, true);
    for (RadioGroup* g : {RadioGroup9, RadioGroup10, RadioGroup11}) c->addWidget(g);
    grid->addWidget(channels, 0, 1);
    grid->setRowStretch(3, 1);

    connect(ComboBox5, &QComboBox::activated, this, [this](int) { ComboBox5Change(); });
    connect(ComboBox6, &QComboBox::activated, this, [this](int) {
        weighWindPicked_ = true;
        windowChanged();
    });
    RadioGroup2->OnClick([this] { windowChanged(); });
    // The selection channels act at once, without being stored.
    RadioGroup9->OnClick([this] { ScopeSelection.Channel = RadioGroup9->ItemIndex(); });
    RadioGroup10->OnClick([this] { IrSelectionA.Channel = RadioGroup10->ItemIndex(); });
    RadioGroup11->OnClick([this] { IrSelectionB.Channel = RadioGroup11->ItemIndex(); });
    return page;
}

void TSettings::AggiornaAdvanced() {
    CheckBox1->setChecked(work_.RemoveOffset);
    CheckBox2->setChecked(work_.NormalizeCIR);
    CheckBox6->setChecked(work_.InvertMLSpol);
    CheckBox4->setChecked(work_.DiscardifCPUOVERLOAD);
    CheckBox7->setChecked(work_.BeepLoosefoc);
    CheckBox8->setChecked(work_.HaltLoosefoc);
    CheckBox9->setChecked(work_.HaltInOutDiff);
    CheckBox3->setChecked(work_.AsyncMode);
    CheckBox14->setChecked(work_.BlindedMode);
    Edit3->setText(QString::number(work_.NCIRValue));
    Edit4->setText(QString::number(work_.InOutMaxDiffValue));
    SpinEdit2->setValue(work_.AddedPlayCycles);
    CheckBox3Click();
}

void TSettings::AggiornaFFTFHT() {
    if (work_.OrdineFFT > 16) work_.OrdineFFT = 16;
    ComboBox5->setCurrentIndex(work_.OrdineFFT >= 10 ? work_.OrdineFFT - 10 : -1);
    // Adrienne (6) has no entry: the list shows nothing until the user picks one.
    ComboBox6->setCurrentIndex(work_.WeighWind >= 0 && work_.WeighWind <= 5 ? work_.WeighWind : -1);
    RadioGroup2->SetItemIndex(work_.WeighWindType);
    CheckBox5->setChecked(work_.ShowWeighWind);
    CheckBox16->setChecked(work_.PhaseShiftSelections);
    CheckBox17->setChecked(work_.TransFuncMeas);
    SpinEdit1->setValue(work_.SignalAmplitmVolt);
    RadioGroup9->SetItemIndex(ScopeSelection.Channel);
    RadioGroup10->SetItemIndex(IrSelectionA.Channel);
    RadioGroup11->SetItemIndex(IrSelectionB.Channel);
    windowChanged();
    ComboBox5Change();
}

void TSettings::ComboBox5Change() {
    if (ComboBox5->currentIndex() > 6) ComboBox5->setCurrentIndex(6);
    const int index = std::max(0, ComboBox5->currentIndex());
    const auto rate = ValidSampleRate(Edit2->text().toStdString());
    if (!rate) return;  // the labels keep the last valid rate's values
    const Extended resolution = static_cast<Extended>(*rate) / (1 << (index + 10));
    Label12->setText(
        QString::fromStdString("Frequency Resolution: " + FloatToStrF(resolution, FloatFormat::Fixed, 6, 4) + " (Hz)"));
    Label15->setText(QString::fromStdString("Upper Frequency Limit: " + IntToStr(Round(*rate / 2.0L)) + " (Hz)"));
    Label14->setText(QString::fromStdString("Current Sampling Rate: " + IntToStr(*rate) + " (Hz)"));
}

void TSettings::windowChanged() {
    if (ComboBox6->currentIndex() >= 0) work_.WeighWind = ComboBox6->currentIndex();
    work_.WeighWindType = std::max(0, RadioGroup2->ItemIndex());
    if (work_.WeighWind == 0 || work_.WeighWind == 6) {
        work_.WeighWindType = 0;
        RadioGroup2->SetItemIndex(0);
    }
    SetWeighWindowName(work_.WeighWind, work_.WeighWindType);
    AdrienneRise = 10;
    AdrienneFlat = 40;
    AdrienneFall = previewSpan() - 50;
    PaintBox1->update();
}

void TSettings::CheckBox3Click() {
    const bool async = CheckBox3->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(Label7), static_cast<QWidget*>(RadioButton5), static_cast<QWidget*>(RadioButton6)})
        w->setEnabled(!async);
}

void TSettings::BitBtn3Click() {
    work_.RemoveOffset = true;
    work_.NormalizeCIR = work_.InvertMLSpol = false;
    work_.DiscardifCPUOVERLOAD = work_.BeepLoosefoc = true;
    work_.HaltLoosefoc = work_.HaltInOutDiff = work_.AsyncMode = work_.BlindedMode = false;
    work_.NCIRValue = work_.InOutMaxDiffValue = 100;
    work_.AddedPlayCycles = 0;
    AggiornaAdvanced();
}

}  // namespace velquor
