// TSettings: the General page (format, buffer, signal, averaging, rate check, custom MLS file).

#include <filesystem>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/engine/DeviceProbe.h"
#include "core/files/DataFileReaders.h"
#include "core/shared/AveragingCombo.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "core/windows/AdjAudioHard.h"
#include "dialogs/settings/CalibrationRuns.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/SettingsWin.h"
#include "dialogs/settings/TypedFields.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Builds the General page and moves its values between the widgets and work_, the dialog's working
// copy. buildGeneralPage creates the controls and connects them, so it has to run before the other
// methods, which use those widgets. AggiornaGeneral fills the page from work_, then
// refreshGeneralLabels derives the texts and warnings and CheckSR tests the shown rate on the
// sound device. Plain choices stay in the widgets until collect reads them. The block count goes
// into work_ at once, and the custom MLS file and its switch go straight to the settings store, so
// Cancel does not take those back.
constexpr int RateSteps[10] = {5000, 8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
const char* const NoteText =
    "Be careful setting this value!\rThis is the number of wait blocks between each sampling cycle.\r"
    "A value too low could make the program unstable.\r\rIn this case press BREAK or CONTROL-BREAK and wait the "
    "end of the measurement cycle.";

// The parent decides which buttons exclude each other, since Qt groups radio buttons by parent;
// the layout only places them.
QRadioButton* radio(const QString& text, QWidget* parent, QLayout* layout) {
    auto* b = new QRadioButton(text, parent);
    layout->addWidget(b);
    return b;
}

// Four sample widths in two columns, so the group stays low.
QGroupBox* bitsBox(QWidget* parent, QRadioButton* (&buttons)[4], const char* const (&texts)[4]) {
    auto* box = new QGroupBox("Bit/Sample", parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(1);
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QRadioButton(texts[i], box);
        // Fills column by column: i = 0 and 1 land in rows 0 and 1 of column 0, i = 2 and 3 in
        // column 1.
        grid->addWidget(buttons[i], i % 2, i / 2);
    }
    return box;
}

}  // namespace

QWidget* TSettings::buildGeneralPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);

    auto* input = new QGroupBox("INPUT ", page);
    auto* inLayout = new QGridLayout(input);
    const char* const bitTexts[4] = {"8 bit", "16 bit", "24 bit (1)", "24 bit (2)"};
    // Each group's buttons exclude each other only within their own box.
    QRadioButton* in[4];
    auto* inBits = bitsBox(input, in, bitTexts);
    RadioButton4 = in[0];
    // Input has no 8 bit choice: the button is shown greyed, and inputBits() never returns 8.
    RadioButton4->setEnabled(false);
    RadioButton8 = in[1];
    RadioButton3 = in[2];
    RadioButton7 = in[3];
    RadioGroup1 = new RadioGroup("Channels", {"1 (Mono)", "2 (Stereo)"}, input);
    inLayout->setContentsMargins(4, 2, 4, 2);
    inLayout->addWidget(inBits, 0, 0);
    inLayout->addWidget(RadioGroup1, 0, 1);
    inLayout->addWidget(new QLabel("Buffer Length (Samples)", input), 1, 0);
    ComboBox2 = new QComboBox(input);
    // The position carries the size: item i stands for 2^(i + 12) samples, so 4K is item 0 (4096)
    // and 256K is item 6 (262144). refreshGeneralLabels computes with this, so a new item must
    // keep the doubling.
    ComboBox2->addItems({"4K", "8K", "16K", "32K", "64K", "128K", "256K"});
    inLayout->addWidget(ComboBox2, 1, 1);
    grid->addWidget(input, 0, 0);

    auto* output = new QGroupBox("OUTPUT ", page);
    auto* outLayout = new QGridLayout(output);
    QRadioButton* out[4];
    auto* outBits = bitsBox(output, out, bitTexts);
    RadioButton1 = out[0];
    RadioButton2 = out[1];
    RadioButton9 = out[2];
    RadioButton10 = out[3];
    RadioGroup3 = new RadioGroup("Channels", {"1 (Mono)", "2 (Stereo)"}, output);
    outLayout->setContentsMargins(4, 2, 4, 2);
    outLayout->addWidget(outBits, 0, 0);
    outLayout->addWidget(RadioGroup3, 0, 1);
    grid->addWidget(output, 0, 1);

    auto* rate = new QHBoxLayout;
    rate->addWidget(new QLabel("Sampling Rate (Hz)", page));
    Edit2 = new QLineEdit(page);
    UpDown2 = new QSpinBox(page);
    // One step for each entry of RateSteps, counted from 1: step 8 is RateSteps[7], 44100 Hz. The
    // range has to change together with that table.
    UpDown2->setRange(1, 10);
    UpDown2->setFixedWidth(18);
    UpDown2->setButtonSymbols(QSpinBox::UpDownArrows);
    rate->addWidget(Edit2);
    rate->addWidget(UpDown2);
    grid->addLayout(rate, 1, 0);
    Label29 = new QLabel(page);
    Label29->setStyleSheet("color: red");
    Label52 = new QLabel(page);
    Label52->setStyleSheet("background: yellow");
    grid->addWidget(Label29, 2, 0, 1, 2);
    grid->addWidget(Label52, 3, 0, 1, 2);
    Label4 = new QLabel(page);
    grid->addWidget(Label4, 1, 1);

    auto* signal = new QGridLayout;
    signal->addWidget(new QLabel("MLS Type", page), 0, 0);
    ComboBox1 = new QComboBox(page);
    // Items are added in type order, so the list position is the signal type itself;
    // AggiornaGeneral, Button1Click and collect use it without conversion.
    for (int t = 0; t < SignalTypeCount; ++t) ComboBox1->addItem(QString::fromStdString(SignalTypeText(t)));
    signal->addWidget(ComboBox1, 0, 1, 1, 3);
    Button1 = new QPushButton("Custom Sign.", page);
    signal->addWidget(Button1, 0, 4);
    signal->addWidget(new QLabel("Level %", page), 1, 0);
    SpinEditDigLevel = new QSpinBox(page);
    SpinEditDigLevel->setRange(0, 100);
    signal->addWidget(SpinEditDigLevel, 1, 1);
    Label8 = new QLabel(" WARNING: different MLS length and INPUT length ", page);
    Label8->setStyleSheet("color: red");
    signal->addWidget(Label8, 1, 2, 1, 3);
    Label13 = new QLabel(page);
    signal->addWidget(Label13, 2, 0, 1, 5);
    Edit1 = new QLineEdit(page);
    // The name changes only through the Set and Canc buttons, which also update the store; typing
    // here would bypass that.
    Edit1->setReadOnly(true);
    CheckBox24 = new QCheckBox("MLS on file", page);
    CheckBox24->setToolTip(
        "In order to calculate a correct Impulse Response, \nthe selected MLS type and the custom MLS "
        "\nfile MUST have the SAME ORDER AND TAP \nSEQUENCE!");
    Button20 = new QPushButton("Set", page);
    Button21 = new QPushButton("Canc", page);
    signal->addWidget(CheckBox24, 3, 0);
    signal->addWidget(Edit1, 3, 1, 1, 2);
    signal->addWidget(Button20, 3, 3);
    signal->addWidget(Button21, 3, 4);
    grid->addLayout(signal, 4, 0, 1, 2);

    auto* averaging = new QGridLayout;
    Label7 = new QLabel("Mode:", page);
    // A parent of their own keeps Repeat and Average exclusive to each other, whatever other radio
    // buttons the page gets.
    auto* modeBox = new QWidget(page);
    auto* modeLayout = new QHBoxLayout(modeBox);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    RadioButton5 = radio("Repeat", modeBox, modeLayout);
    RadioButton6 = radio("Average", modeBox, modeLayout);
    averaging->addWidget(Label7, 0, 0);
    averaging->addWidget(modeBox, 0, 1);
    averaging->addWidget(new QLabel("Block", page), 0, 2);
    ComboBox3 = new QComboBox(page);
    for (const std::string& text : AveragingComboTexts()) ComboBox3->addItem(QString::fromStdString(text));
    averaging->addWidget(ComboBox3, 0, 3);
    SubModeAver = new RadioGroup("Frequency Average: ", {"Complex", "Power"}, page, true);
    averaging->addWidget(SubModeAver, 1, 0, 1, 2);
    averaging->addWidget(new QLabel("Step", page), 1, 2);
    ComboBox4 = new QComboBox(page);
    ComboBox4->addItems({"1", "2", "3", "4", "5", "6", "7", "8"});
    averaging->addWidget(ComboBox4, 1, 3);
    Button2 = new QPushButton("Note", page);
    averaging->addWidget(Button2, 1, 4);
    Button19 = new QPushButton("Audio Hardware Adjustments", page);
    averaging->addWidget(Button19, 2, 0, 1, 3);
    grid->addLayout(averaging, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);

    // Marks the input format as changed by the user, so that collect computes the buffer size anew
    // from the list even when its position is the same as before.
    const auto touched = [this] {
        formatTouched_ = true;
        refreshGeneralLabels();
    };
    // clicked, like activated and textEdited below, is emitted for user actions only. Filling the
    // page from AggiornaGeneral therefore does not count as a change of format.
    for (QRadioButton* b : {RadioButton8, RadioButton3, RadioButton7})
        connect(b, &QRadioButton::clicked, this, touched);
    RadioGroup1->OnClick(touched);
    connect(ComboBox2, &QComboBox::activated, this, touched);
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { refreshGeneralLabels(); });
    connect(ComboBox3, &QComboBox::activated, this, [this](int) { ComboBox3Change(); });
    connect(ComboBox4, &QComboBox::activated, this, [this](int) { ComboBox3Change(); });
    // Runs on each keystroke, so a half-typed rate such as "44" first shows the warning and a
    // valid one is then tested at once.
    connect(Edit2, &QLineEdit::textEdited, this, [this] {
        CheckSR();
        refreshGeneralLabels();
    });
    // valueChanged also fires when code sets the step; AggiornaGeneral blocks it for that reason.
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int) { UpDown2Changed(); });
    // Releasing an arrow also shows the step's rate when the step did not move
    // (at either end, after a rate was typed).
    UpDown2->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [] { MessageDlg(NoteText, MsgType::Information); });
    connect(Button19, &QPushButton::clicked, this, [] {
        if (AdjAudioHard) AdjAudioHard->exec();
    });
    connect(Button20, &QPushButton::clicked, this, [this] { Button20Click(); });
    connect(Button21, &QPushButton::clicked, this, [this] { Button21Click(); });
    // toggled also fires when code sets the box, so each method here that does so blocks the
    // signal first.
    connect(CheckBox24, &QCheckBox::toggled, this, [this](bool) { CheckBox24Click(); });
    return page;
}

// The two 24 bit choices are told apart by the stored number: "24 bit (1)" is 24 and "24 bit (2)"
// is 32. With neither checked the result is 16.
int TSettings::inputBits() const {
    if (RadioButton3->isChecked()) return 24;
    return RadioButton7->isChecked() ? 32 : 16;
}

int TSettings::inputChannels() const { return RadioGroup1->ItemIndex() + 1; }

// Uses the same numbers as inputBits(), with 8 as a further choice; 16 is again the fallback.
int TSettings::outputBits() const {
    if (RadioButton1->isChecked()) return 8;
    if (RadioButton9->isChecked()) return 24;
    return RadioButton10->isChecked() ? 32 : 16;
}

// Describes the custom signal by what the page shows now, before OK. Text that is not a whole
// number falls back to the rate in work_, and an unselected channel group to the stored channel
// count.
CustomSignalFormat TSettings::shownSignalFormat() const {
    bool typed = false;
    const int rate = Edit2->text().trimmed().toInt(&typed);
    const int channels = RadioGroup3->ItemIndex() >= 0 ? RadioGroup3->ItemIndex() + 1 : work_.OutChannels;
    // The signal's length follows the program's settings, not the page.
    return {typed ? rate : work_.InSampleRate, outputBits(), channels, CurrentSignalSamples()};
}

// Bytes depend on the shown sample width and channels, so the same list position gives another
// size after a format change. The :: prefix is needed because this member hides the free function
// of the same name.
int TSettings::BufferBytesOfIndex(int index) const {
    return ::velquor::BufferBytesOfIndex(index, BytesPerInputSample(inputBits()), inputChannels());
}

// Reverse of BufferBytesOfIndex, also for the format shown on the page. The result can lie outside
// the list, so the caller has to check it.
int TSettings::IndexOfBufferBytes(int bytes) const {
    return ::velquor::IndexOfBufferBytes(bytes, BytesPerInputSample(inputBits()), inputChannels());
}

// Order matters: the input width and channels are set first because IndexOfBufferBytes reads them
// back from the widgets, and the labels come last because they are derived from the fields above.
void TSettings::AggiornaGeneral() {
    RadioButton8->setChecked(work_.InBits == 16);
    RadioButton3->setChecked(work_.InBits == 24);
    RadioButton7->setChecked(work_.InBits == 32);
    RadioGroup1->SetItemIndex(work_.InChannels - 1);
    RadioButton1->setChecked(work_.OutBits == 8);
    RadioButton2->setChecked(work_.OutBits == 16);
    RadioButton9->setChecked(work_.OutBits == 24);
    RadioButton10->setChecked(work_.OutBits == 32);
    RadioGroup3->SetItemIndex(work_.OutChannels - 1);
    Edit2->setText(QString::number(work_.InSampleRate));
    // A stored rate that is not in the table, such as 12000, leaves the arrows at their former
    // step; Edit2 still shows the true rate.
    for (int step = 0; step < 10; ++step)
        if (RateSteps[step] == work_.InSampleRate) {
            // Without the block the new step would run UpDown2Changed, which rewrites Edit2 and
            // tests the device in the middle of the filling.
            const QSignalBlocker block(UpDown2);
            UpDown2->setValue(step + 1);
        }
    shownBufferIndex_ = IndexOfBufferBytes(work_.InBytesInBuffer);
    ComboBox2->setCurrentIndex(shownBufferIndex_ >= 0 && shownBufferIndex_ < 7 ? shownBufferIndex_ : -1);
    // Read back from the list, so a size without an item is remembered as -1. collect compares
    // with this to see whether the user moved the list.
    shownBufferIndex_ = ComboBox2->currentIndex();
    // Only a listed count moves the list; 0 and below (no entry) leave it as it was, like any other.
    const auto blocksIndex = ComboIndexOfBlocks(work_.BlocksToBeAveraged, false);
    if (blocksIndex && *blocksIndex >= 0) ComboBox3->setCurrentIndex(*blocksIndex);
    // A type outside the list shows no item, and collect then keeps the stored type instead of
    // writing -1.
    ComboBox1->setCurrentIndex(work_.SignalType >= 0 && work_.SignalType < SignalTypeCount ? work_.SignalType : -1);
    SpinEditDigLevel->setValue(work_.Level);
    // AverageRepeat true selects the button labelled Average, and false the one labelled Repeat.
    RadioButton5->setChecked(!work_.AverageRepeat);
    RadioButton6->setChecked(work_.AverageRepeat);
    // Steps 1 to 8 are items 0 to 7; another stored value shows no item and is kept by collect.
    ComboBox4->setCurrentIndex(work_.StepBlocks >= 1 && work_.StepBlocks <= 8 ? work_.StepBlocks - 1 : -1);
    SubModeAver->SetItemIndex(work_.SubModeAverage);
    Edit1->setText(QString::fromStdString(CustomMLSFileName));
    {
        // Showing the stored choice must not test the file again.
        const QSignalBlocker block(CheckBox24);
        CheckBox24->setChecked(UseCustomMLS);
    }
    refreshGeneralLabels();
    CheckSR();
}

// Recomputes the derived texts from the widgets and work_ without touching a device, so it can run
// after any change.
void TSettings::refreshGeneralLabels() {
    const auto rate = ValidSampleRate(Edit2->text().toStdString());
    const int bufferIndex = ComboBox2->currentIndex();
    // No division by a rate that is not one.
    if (rate && bufferIndex >= 0) {
        // Samples divided by rate, in milliseconds: item 2 (16K) is 1 << 14 = 16384 samples, which
        // at 44100 Hz gives 371.5. The 1000.0L makes the whole expression floating point.
        const Extended ms = 1000.0L * (1 << (bufferIndex + 12)) / *rate;
        QString text = QString::fromStdString(FormatFloat("0.0", ms));
        Label4->setText("Single Measure Time (msec.): " + text.rightJustified(6));
    } else {
        Label4->setText("Single Measure Time (msec.): ");
    }
    // The asynchronous switch is CheckBox3, the box collect reads for AsyncMode. While it does not
    // exist, the stored mode is used. In that mode the Repeat/Average choice is greyed.
    const bool async = CheckBox3 ? CheckBox3->isChecked() : work_.AsyncMode;
    for (QWidget* w :
         {static_cast<QWidget*>(Label7), static_cast<QWidget*>(RadioButton5), static_cast<QWidget*>(RadioButton6)})
        w->setEnabled(!async);
    const int type = ComboBox1->currentIndex();
    // Compares powers of two: a type of order 14 fits item 2 (2 + 12 = 14), while item 3 (32K,
    // order 15) brings up the warning. Types from FirstNonMlsSignalType on have no such length to
    // match.
    Label8->setVisible(type >= 0 && type < FirstNonMlsSignalType && SignalOrderOfType(type) != bufferIndex + 12);
    std::string spectrum = "MLS Spectrum: ";
    // FLAT appears only when neither the equalization file nor the pink filter is on; with both
    // on, both are listed.
    if (!work_.OutputEqFileSelect && !work_.OutPinkWeight) spectrum += "FLAT (see Compensation menu)";
    if (work_.OutputEqFileSelect) spectrum += OutputEqFile + " ";
    if (work_.OutPinkWeight) spectrum += "  PINK Filter";
    Label13->setText(QString::fromStdString(spectrum));
}

// Shows whether the typed rate can be used. Text that is no valid rate gets the warning without a
// device test, and Label52 then keeps its former state.
void TSettings::CheckSR() {
    const auto rate = ValidSampleRate(Edit2->text().toStdString());
    if (!rate) {
        Label29->setText("Soundcard does not support this frequency (Sync.REC/PLAY)");
        Label29->setVisible(true);
        return;
    }
    // A prepared calibration owns the devices: leave the labels as they are.
    if (CalibrationBusy() || Playing || Recording) return;
    const RateCheck check = ProbeDeviceRate(*rate);
    Label52->setVisible(check == RateCheck::CheckDisabled);
    Label52->setText(
        check == RateCheck::CheckDisabled ? "   Check disabled - Use only freq. allowed by the soundcard     " : "");
    // A disabled check counts as passed, so the red warning goes away and the yellow note from
    // Label52 takes its place.
    const bool passed = check == RateCheck::Passed || check == RateCheck::CheckDisabled;
    Label29->setText(passed ? "" : "Soundcard does not support this frequency (Sync.REC/PLAY)");
    Label29->setVisible(!passed);
}

// Example: at step 10 with 44000 typed, the up arrow cannot move the step and no valueChanged
// comes, but the release puts 96000 into Edit2. When the text already matches, nothing runs, which
// spares a second device test. The event is passed on so that the spin box still handles its own
// release.
bool TSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == UpDown2 && event->type() == QEvent::MouseButtonRelease &&
        Edit2->text() != QString::number(RateSteps[std::clamp(UpDown2->value(), 1, 10) - 1]))
        UpDown2Changed();
    return QDialog::eventFilter(watched, event);
}

// setText does not emit textEdited, so the labels and the rate test have to be called here. The
// clamp keeps the table index within 0 to 9.
void TSettings::UpDown2Changed() {
    Edit2->setText(QString::number(RateSteps[std::clamp(UpDown2->value(), 1, 10) - 1]));
    refreshGeneralLabels();
    CheckSR();
}

// Writes to work_ directly. collect does not read ComboBox3 but starts from a copy of work_, so
// this is the way the block count reaches OK and Save. The endless item has its own value and does
// not go through BlocksOfComboIndex.
void TSettings::ComboBox3Change() {
    const int index = ComboBox3->currentIndex();
    work_.BlocksToBeAveraged = index == EndlessBlocksIndex ? EndlessBlocks : BlocksOfComboIndex(index);
}

// Passes the shown format to the signal window, then selects the custom type in both work_ and the
// list. The selection happens even when no hook is set.
void TSettings::Button1Click() {
    if (hooks_.ShowCustomSignal) hooks_.ShowCustomSignal(shownSignalFormat());
    work_.SignalType = CustomSignalType;
    ComboBox1->setCurrentIndex(CustomSignalType);
    refreshGeneralLabels();
}

void TSettings::Button20Click() {
    const std::string folder = Settings().ReadString("CalibComp", "DefDataDir", LastDataDir);
    if (auto file = chooseFile({"Custom MLS file", "Windows PCM WAV File (*.wav)", folder, "", false}))
        Edit1->setText(QString::fromStdString(*file));
    // Also when cancelled: the open dialog's last file.
    if (!IniFile::KeepsValue(lastChosenFile_)) {
        Edit1->setText(QString::fromStdString(CustomMLSFileName));
        MessageDlg(UnstorableNameText("MLS on file", lastChosenFile_), MsgType::Error);
        return;
    }
    CustomMLSFileName = lastChosenFile_;
    Settings().WriteString("MLS", "CustomMLSFileName", CustomMLSFileName);
    UseCustomMLS = true;
    Settings().WriteBool("MLS", "UseCustomMLS", true);
    // Otherwise toggled would run CheckBox24Click, which tests the file and writes the switch a
    // second time.
    const QSignalBlocker block(CheckBox24);
    CheckBox24->setChecked(true);
}

// Forgets the file and turns its use off, in memory, on the page and in the store together. The
// box is cleared under a block, as the switch has been written already.
void TSettings::Button21Click() {
    CustomMLSFileName.clear();
    Edit1->clear();
    Settings().WriteString("MLS", "CustomMLSFileName", "");
    UseCustomMLS = false;
    Settings().WriteBool("MLS", "UseCustomMLS", false);
    const QSignalBlocker block(CheckBox24);
    CheckBox24->setChecked(false);
}

void TSettings::CheckBox24Click() {
    UseCustomMLS = CheckBox24->isChecked();
    // With an error code, a path that cannot be examined counts as no file instead of throwing out
    // of the click handler.
    std::error_code error;
    if (UseCustomMLS && !std::filesystem::is_regular_file(CustomMLSFileName, error)) {
        UseCustomMLS = false;
        // Clearing the box here would otherwise call this method again from within itself.
        const QSignalBlocker block(CheckBox24);
        CheckBox24->setChecked(false);
    }
    // Written after the file test, so the store never gets a switch that this click has just
    // refused.
    Settings().WriteBool("MLS", "UseCustomMLS", UseCustomMLS);
}

}  // namespace velquor
