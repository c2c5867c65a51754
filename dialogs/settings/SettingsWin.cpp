/*
 * Holds the frame of the settings dialog: it builds the pages, fills them on each showing and
 * stores them on OK. FormShow reads the store into work_ and lets each page display it. OK, Cancel
 * and closing the window all end in done, where FormCloseQuery may refuse and otherwise FormClose
 * writes the collected values. collect is the single way from the widgets to a settings copy,
 * shared by OK and Save. Load replaces work_ and refills the pages.
 */
#include "dialogs/settings/SettingsWin.h"

#include <algorithm>
#include <filesystem>

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "core/engine/DeviceTables.h"
#include "core/engine/EngineValues.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogHost.h"
#include "dialogs/settings/AmplitudeCalibration.h"
#include "dialogs/settings/ConfigurationFile.h"
#include "dialogs/settings/RadioGroup.h"
#include "dialogs/settings/TypedFields.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

// Cleared by the destructor when it points to the dialog being destroyed, so it does not dangle.
TSettings* SettingsForm = nullptr;

namespace {

// A list that shows no item (the stored value has none) keeps the stored value.
int itemOr(int index, int stored) { return index >= 0 ? index : stored; }

// The configuration dialogs' default extension: a name typed without one is an INI file.
std::string withIniExtension(const std::string& file) {
    // "Setup" becomes "Setup.ini", while "Setup.cfg" stays. Anything behind a last dot counts as
    // an extension, so "room.2" stays as well.
    return std::filesystem::path(file).has_extension() ? file : file + ".ini";
}

// A file chosen for loading is read as it is named when it exists: a set-up kept
// without extension would otherwise be missed and load as all defaults.
std::string configurationToLoad(const std::string& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) ? file : withIniExtension(file);
}

// A stored channel that the input has not (a mono input, a damaged key) selects channel 1:
// the mono data hold no second channel, and the second impulse response stays silent.
int selectionChannel(IniFile& store, const char* key, int inputChannels) {
    const int channel = store.ReadInteger("FFTFHT", key, 0);
    // With a mono input the limit is 1, so a stored 1 becomes 0; with stereo, 0 and 1 are kept and
    // 2 becomes 0. Inputs with more channels are still limited to the first two.
    return channel >= 0 && channel < std::min(inputChannels, 2) ? channel : 0;
}

}  // namespace

TSettings::TSettings(QWidget* parent) : QDialog(parent) {
    setObjectName("Settings");
    setWindowTitle("Settings");
    setModal(true);
    // The customized hints leave a title bar without a close button; closeEvent handles close
    // requests that arrive another way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(531, 431);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildGeneralPage(), "General");
    PageControl1->addTab(buildAdvancedPage(), "Advanced");
    PageControl1->addTab(buildFftPage(), "FFT");
    PageControl1->addTab(buildCompensationPage(), "Compensation");
    PageControl1->addTab(buildCalibrationPage(), "Calibration");
    PageControl1->addTab(buildHardwarePage(), "Hardware");
    PageControl1->addTab(buildFileOptionsPage(), "File Options");
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    Button7 = new QPushButton("Load", this);
    Button6 = new QPushButton("Save", this);
    Label49 = new QLabel("Default", this);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn2 = new QPushButton("Cancel", this);
    BitBtn1->setDefault(true);
    // Buttons in a dialog are auto-default in Qt and would take over the Enter key when focused.
    // With that off, OK remains the default.
    for (QPushButton* b : {Button7, Button6, BitBtn1, BitBtn2}) b->setAutoDefault(false);
    buttons->addWidget(Button7);
    buttons->addWidget(Button6);
    buttons->addWidget(Label49, 1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { ComboBox5Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    SetSettingsWindowHost(this);
}

TSettings::~TSettings() {
    // Unregisters only itself: another window may have become the host in the meantime.
    if (CurrentSettingsWindowHost() == this) SetSettingsWindowHost(nullptr);
    if (SettingsForm == this) SettingsForm = nullptr;
}

void TSettings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Reloading then would throw away what the user has entered.
    if (!event->spontaneous()) FormShow();
}

void TSettings::FormShow() {
    IniFile& store = Settings();
    Label49->setText("Default");
    if (ReadPageKeys(store, KeySource::Store, work_))
        MessageDlg("WARNING: Samplerate IN and OUT must be the same!", MsgType::Warning);
    // Replaces whatever was read for Wrap with the value in use, before the pages display work_.
    work_.Wrap = Wrap;
    CustomMLSFileName = store.ReadString("MLS", "CustomMLSFileName", "<none>");
    UseCustomMLS = store.ReadBool("MLS", "UseCustomMLS", false);
    // A fresh showing has no user changes yet. collect relies on these flags to keep stored values
    // that the lists cannot show exactly.
    formatTouched_ = weighWindPicked_ = false;
    AggiornaGeneral();
    AggiornaAdvanced();
    // Needs the InChannels that ReadPageKeys has just read, and must come before AggiornaFFTFHT
    // displays the selections.
    for (const StoredSelectionChannel& s : StoredSelectionChannels())
        s.selection.Channel = selectionChannel(store, s.key, work_.InChannels);
    AggiornaFFTFHT();
    readCompensation();
    AggiornaComp();
    fillFileOptions();
    if (auto bad = ReadCalibrationKeys(store, work_.Calibration))
        MessageDlg("The stored calibration value \"" + *bad +
                       "\" is not a number; the calibration keeps its "
                       "previous values",
                   MsgType::Error);
    ++showCount_;
    Edit10->setText(QString::fromStdString(FloatToStr(work_.Calibration.LevelSetCalSignalPFSLeft)));
    Edit16->setText(QString::fromStdString(FloatToStr(work_.Calibration.LevelSetCalSignalPFSRight)));
    AggiornaCalib();
    FillDeviceLists();
    showDuplexResults(true);
    CheckSR();
}

// accept and reject both go through done, so the checks there apply to either button.
void TSettings::BitBtn1Click() { accept(); }
void TSettings::BitBtn2Click() { reject(); }

void TSettings::closeEvent(QCloseEvent* event) {
    // The event is refused and reject called instead; the window then closes only if done agrees.
    event->ignore();
    reject();
}

void TSettings::done(int result) {
    // Returning without QDialog::done keeps the dialog open, with the user's entries still in
    // place.
    if (!FormCloseQuery(result == QDialog::Accepted)) return;
    CurrentDialogHost().CheckEqualizationFiles();
    FormClose(result == QDialog::Accepted);
    QDialog::done(result);
}

bool TSettings::FormCloseQuery(bool ok) {
    // Emptied first, so that FormClose can never store a copy left from an earlier attempt.
    accepted_.reset();
    // The sine of a prepared INTERNAL level calibration is no running measurement:
    // FormClose stops it, as it closes any prepared calibration.
    const bool preparedOnly = saved_ && !Recording && !LevelCalibrationRunning && !LatencyCalibrationRunning;
    const bool running = (Playing || Recording) && !preparedOnly;
    // Applies to Cancel as well as OK. A running measurement gives only the red label, an invalid
    // rate also a message.
    if (running || !ValidSampleRate(Edit2->text().toStdString())) {
        Label29->setText(InvalidRateText);
        Label29->setVisible(true);
        if (!running) MessageDlg(std::string(InvalidRateText) + " (1000..96000 Hz)", MsgType::Error);
        return false;
    }
    if (!ok) return true;
    // collect reports its own errors; an empty result refuses the close.
    accepted_ = collect(true);
    return accepted_.has_value();
}

void TSettings::FormClose(bool ok) {
    // A calibration prepared but never started leaves nothing behind, and the
    // next showing offers the calibrate buttons again.
    if (saved_) {
        CloseCalibrationDevices();
        abandonCalibration();
    }
    if (ok && accepted_) {
        {
            // Only values that passed collect get here. The update bracket groups the page,
            // calibration, channel and file option writes into one change of the store.
            work_ = *accepted_;
            IniFile& store = Settings();
            store.BeginUpdate();
            WritePageKeys(store, KeySource::Store, work_);
            WriteCalibrationKeys(store, work_.Calibration);
            StoreSelectionChannels(store);  // each show reads them back
            storeFileOptions();
            store.EndUpdate();
        }
    }
    // Runs after Cancel too, and has to stay behind the writes above to work with the new values.
    LoadSettings();
}

// Reads the widgets into a new copy and leaves work_ alone, so a failure or a plain Save changes
// nothing in the dialog. An empty result means that a field was refused; reportErrors controls
// only the message boxes, not the red rate label.
std::optional<SettingsWorkingCopy> TSettings::collect(bool reportErrors) {
    TypedFields typed{Edit2->text().toStdString(), Edit3->text().toStdString(),  Edit4->text().toStdString(),
                      Edit5->text().toStdString(), Edit10->text().toStdString(), Edit16->text().toStdString()};
    const bool voltage = work_.Calibration.CalSignalUnits != UnitsSpl;
    const TypedCheck check = CheckTypedFields(typed, voltage);
    if (!check.values) {
        if (check.badRate) {
            Label29->setText(InvalidRateText);
            Label29->setVisible(true);
        }
        if (reportErrors) MessageDlg(check.message, MsgType::Error);
        return std::nullopt;
    }
    const std::pair<const char*, QLineEdit*> names[] = {
        {"Input Equalization File", Edit6}, {"Output Equalization File", Edit7}, {"Free Field File", Edit8}};
    // Checked before copying, because a name the INI file cannot hold would not come back the
    // same. The first bad name ends the collection.
    for (const auto& [what, edit] : names)
        if (const std::string name = edit->text().toStdString(); !IniFile::KeepsValue(name)) {
            if (reportErrors) MessageDlg(UnstorableNameText(what, name), MsgType::Error);
            return std::nullopt;
        }
    // Starting from work_ carries over what is not read from a widget below, such as the block
    // count set by ComboBox3Change.
    SettingsWorkingCopy c = work_;
    const TypedValues& v = *check.values;
    c.InBits = static_cast<std::uint8_t>(inputBits());
    // Item 1 gives 2 channels; with no item the stored count comes out again, since 1 is
    // subtracted and then added back.
    c.InChannels = static_cast<std::uint8_t>(itemOr(RadioGroup1->ItemIndex(), work_.InChannels - 1) + 1);
    c.InSampleRate = c.OutSampleRate = v.sampleRate;
    const int bufferIndex = ComboBox2->currentIndex();
    // The size is taken from the list only if the user changed the format or the list, or if the
    // list gives the stored size anyway. Otherwise a stored size that the list shows only
    // approximately would be altered by a mere OK.
    if (bufferIndex >= 0 && (formatTouched_ || bufferIndex != shownBufferIndex_ ||
                             ::velquor::BufferBytesOfIndex(bufferIndex, BytesPerInputSample(c.InBits), c.InChannels) ==
                                 work_.InBytesInBuffer))
        c.InBytesInBuffer = BufferBytesOfIndex(bufferIndex);
    c.OutBits = static_cast<std::uint8_t>(outputBits());
    c.OutChannels = static_cast<std::uint8_t>(itemOr(RadioGroup3->ItemIndex(), work_.OutChannels - 1) + 1);
    c.SignalType = itemOr(ComboBox1->currentIndex(), work_.SignalType);
    c.Level = SpinEditDigLevel->value();
    c.AverageRepeat = RadioButton6->isChecked();
    c.SubModeAverage = itemOr(SubModeAver->ItemIndex(), work_.SubModeAverage);
    // The stored step depends on the buffer item as well as on the step item; with no step shown,
    // the stored value stays.
    if (ComboBox4->currentIndex() >= 0) c.StepBlocks = StoredStepBlocks(ComboBox4->currentIndex(), bufferIndex);
    c.RemoveOffset = CheckBox1->isChecked();
    c.NormalizeCIR = CheckBox2->isChecked();
    c.InvertMLSpol = CheckBox6->isChecked();
    c.AddedPlayCycles = SpinEdit2->value();
    c.DiscardifCPUOVERLOAD = CheckBox4->isChecked();
    c.BeepLoosefoc = CheckBox7->isChecked();
    c.HaltLoosefoc = CheckBox8->isChecked();
    c.HaltInOutDiff = CheckBox9->isChecked();
    c.AsyncMode = CheckBox3->isChecked();
    c.BlindedMode = CheckBox14->isChecked();
    c.NCIRValue = StoredNCIRValue(v.ncirValue);
    c.InOutMaxDiffValue = v.inOutMaxDiff;
    // Item 0 stands for order 10, so item 2 gives 12. A stored order without an item survives the
    // round trip.
    c.OrdineFFT = itemOr(ComboBox5->currentIndex(), work_.OrdineFFT - 10) + 10;
    // A stored window of 6 is kept until the user picks one or a configuration is loaded;
    // otherwise the list's position decides.
    if (weighWindPicked_ || work_.WeighWind != 6) c.WeighWind = itemOr(ComboBox6->currentIndex(), work_.WeighWind);
    c.WeighWindType = itemOr(RadioGroup2->ItemIndex(), work_.WeighWindType);
    c.ShowWeighWind = CheckBox5->isChecked();
    c.PhaseShiftSelections = CheckBox16->isChecked();
    c.TransFuncMeas = CheckBox17->isChecked();
    c.SignalAmplitmVolt = SpinEdit1->value();
    c.Wrap = v.wrap;
    c.InputEqFile = Edit6->text().toStdString();
    c.OutputEqFile = Edit7->text().toStdString();
    c.FreeFieldIrFile = Edit8->text().toStdString();
    c.InputEqFileSelect = CheckBox12->isChecked();
    c.OutputEqFileSelect = CheckBox13->isChecked();
    c.OutputEqFileNormalization = CheckBox20->isChecked();
    c.OutPinkWeight = CheckBox15->isChecked();
    c.FreqWeighting = CheckBox19->isChecked();
    c.MicCompensation = CheckBox18->isChecked();
    c.InputEqFileOp = itemOr(RadioGroup4->ItemIndex(), work_.InputEqFileOp);
    c.OutputEqFileOp = itemOr(RadioGroup5->ItemIndex(), work_.OutputEqFileOp);
    TakeStatedLevels(c.Calibration, v.levelLeft, v.levelRight);
    return c;
}

// An empty result means either that no chooser is installed or that the user cancelled.
// lastChosenFile_, which Button20Click reads even after a cancel, is updated only for filePicker
// requests, so the configuration dialogs pass false.
std::optional<std::string> TSettings::chooseFile(const SettingsWindowHooks::FileRequest& request, bool filePicker) {
    if (!hooks_.ChooseFile) return std::nullopt;
    auto chosen = hooks_.ChooseFile(request);
    if (chosen && filePicker) lastChosenFile_ = *chosen;
    return chosen;
}

void TSettings::Button7Click() {
    if (CalibrationBusy()) return;  // a prepared calibration owns the devices
    auto file = chooseFile({"Load Configuration", "INI Files (*.ini)", "", "Torvane.ini", false}, false);
    if (!file) return;
    file = configurationToLoad(*file);
    // Both failure cases below return before any page is refilled, so the dialog keeps showing
    // what it had.
    const ConfigurationLoad load = LoadConfiguration(*file, work_);
    if (!load.badFormat.empty()) {
        MessageDlg("The configuration file \"" + *file + "\" holds an impossible sound-card format \"" +
                       load.badFormat + "\"; nothing was loaded",
                   MsgType::Error);
        return;
    }
    if (!load.loaded) {
        MessageDlg("The configuration file \"" + *file + "\" holds a value that is not a number in \"" + load.badKey +
                       "\"; nothing was loaded",
                   MsgType::Error);
        return;
    }
    if (load.ratesDiffer) MessageDlg("WARNING: Samplerate IN and OUT must be the same!", MsgType::Warning);
    work_.Wrap = Wrap;
    // With both flags set, collect takes the buffer size and window from the lists as if the user
    // had chosen them.
    formatTouched_ = true;
    weighWindPicked_ = true;
    AggiornaGeneral();
    AggiornaAdvanced();
    AggiornaFFTFHT();
    Edit10->setText(QString::fromStdString(FloatToStr(work_.Calibration.LevelSetCalSignalPFSLeft)));
    Edit16->setText(QString::fromStdString(FloatToStr(work_.Calibration.LevelSetCalSignalPFSRight)));
    AggiornaComp();
    AggiornaCalib();
    Label49->setText(QString::fromStdString(*file));
}

void TSettings::Button6Click() {
    // Collected before the file dialog opens, so a bad field stops the save before a name is asked
    // for. The copy goes only to the file; work_ and the settings store are not written here.
    const auto copy = collect(true);
    if (!copy) return;
    auto file = chooseFile({"Save Configuration", "INI Files (*.ini)", "", "Setup.ini", true}, false);
    if (!file) return;
    file = withIniExtension(*file);
    if (!SaveConfiguration(*file, *copy)) {
        MessageDlg("The configuration file \"" + *file + "\" could not be written", MsgType::Error);
        return;
    }
    // Reached only after a successful write, so the label names the file that holds the saved
    // set-up.
    Label49->setText(QString::fromStdString(*file));
}

}  // namespace velquor
