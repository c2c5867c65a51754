// TForm1: probe calibration, the impedance mode and the plug-in's files.

#include <QApplication>
#include <QFileDialog>

#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "plugins/impedance/ImpedanceConfiguration.h"
#include "plugins/impedance/ImpedanceFiles.h"
#include "plugins/impedance/window/ImpedanceWindow.h"

namespace velquor::ombrix {

namespace {

// The window steps aside while a dialog or message of its own is open, so
// that the host's windows stay usable.
class SteppedAside {
public:
    // Whether the window was visible is recorded before it is hidden, so a window that was never
    // shown (drawn off screen, or under test) does not pop up when the dialog ends.
    explicit SteppedAside(QWidget* w) : w_(w), wasVisible_(w->isVisible()) {
        w_->setEnabled(false);
        w_->hide();
    }
    // Runs on every way out of the scope, so the early returns in ChooseFile need no restoring
    // code of their own.
    ~SteppedAside() {
        if (wasVisible_) w_->show();
        w_->setEnabled(true);
    }

private:
    // Not owned; the window has to outlive this object, which is why it is used only as a local of
    // the window's own methods.
    QWidget* w_;
    bool wasVisible_;
};

// Only the first bar is replaced, so a request may carry one label and one pattern; "A|*.x|B|*.y"
// would become "A (*.x|B|*.y)".
QString Filter(const std::string& filter) {
    // "Calibration File|*.cal" -> "Calibration File (*.cal)"
    const auto bar = filter.find('|');
    if (bar == std::string::npos) return QString::fromStdString(filter);
    return QString::fromStdString(filter.substr(0, bar) + " (" + filter.substr(bar + 1) + ")");
}

// The name both configuration dialogs start with. It has no extension; when saving, the dialog's
// default suffix adds "ini".
constexpr const char* ConfigurationFileName = "ImpedConfig";

const char* StatusColour(CalibColour c) {
    switch (c) {
        case CalibColour::Red: return "background:#FF0000";
        case CalibColour::Lime: return "background:#00FF00";
        case CalibColour::Yellow: return "background:#FFFF00";
    }
    // Reached only by a value outside the three colours; an empty style sheet leaves the label
    // unstyled.
    return "";
}

}  // namespace

// An empty result means that the user cancelled, and the callers then stop without a message.
std::string TForm1::ChooseFile(const FileRequest& request) {
    SteppedAside aside(this);
    // A chooser replaces the dialog completely. It gets the request as written, with the bar still
    // in the filter, and runs while the window is hidden.
    if (chooseFile_) return chooseFile_(request);
    QFileDialog dialog(nullptr, QString::fromStdString(request.Title), QString(), Filter(request.Filter));
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening accepts only one that does.
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt expects the bare suffix, so "*.cal" is cut down to "cal".
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExtension).remove("*."));
    if (!request.DefaultName.empty()) dialog.selectFile(QString::fromStdString(request.DefaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

// The header declares the type as a plain int, so callers cast their MsgType and it is cast back
// here.
void TForm1::ShowMessage(const std::string& text, int type) {
    SteppedAside aside(this);
    MessageDlg(text, static_cast<MsgType>(type));
}

// The group box around the "Impedance " radio buttons: silver, or yellow while a loaded curve is shown.
QWidget* TForm1::ImpedanceModeBox() const { return ImpedanceMode->button(0)->parentWidget(); }

// Sets state, text and colour together, so that the label cannot disagree with CalibState, which
// GetReClick reads to decide on its warning.
void TForm1::SetCalibStatus(CalibColour colour, const std::string& text) {
    CalibState = colour;
    CalibStatus->setText(QString::fromStdString(text));
    CalibStatus->setStyleSheet(StatusColour(colour));
}

// Shared end of the calibration commands. The curve is recomputed first, then the scale is fitted
// to it, then it is drawn; scaling earlier would fit the previous curve. Checking the button here
// does not run SetViewData.
void TForm1::AfterCalibrationChange() {
    ViewData->button(2)->setChecked(true);
    Recompute();
    AutoScaleY();
    Refresh();
}

void TForm1::CalibrateNowClick() {
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(Calibration.Resistor > 0)) {
        ShowMessage("Please enter a valid value\rField: Calibration Resistor", static_cast<int>(MsgType::Warning));
        return;
    }
    if (!CalibrationCommandAllowed(Analysis)) return;
    // Keeps the text and changes only the colour, so the progress texts that follow appear on
    // yellow until the run ends.
    SetCalibStatus(CalibColour::Yellow, CalibStatus->text().toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The qualifier is needed: inside the class, the plain name CalibrateNow finds the push
    // button, not the free function. The callback changes only the label's text, never CalibState.
    ombrix::CalibrateNow(Analysis, Calibration, CurrentSettings(),
                 [this](const std::string& text) { CalibStatus->setText(QString::fromStdString(text)); });
    Calibration.Rate = SampleRate;
    // Qt stacks override cursors, so the one set above has to be taken off again before leaving.
    QApplication::restoreOverrideCursor();
    SetCalibStatus(CalibColour::Lime, "Status: CALIBRATED");
    AfterCalibrationChange();
}

void TForm1::ClearCalibClick() {
    if (!CalibrationCommandAllowed(Analysis)) return;
    Calibration.Clear();
    SetCalibStatus(CalibColour::Red, "Status: UNCALIBRATED");
    AfterCalibrationChange();
}

// Checks the typed resistor, stores the outcome and writes the cleaned text back to the field.
// Typing -5 is a number but fails the test for above zero, so a warning appears, the field shows
// -9999999999 and Resistor becomes NotSet.
void TForm1::CalibResistorChange() {
    NumberCheck c = CheckNumberField(CalibResistor->text().toStdString(), "Calibration Resistor");
    // A resistance of 0 or below cannot scale a calibration: refused as a non-number.
    if (c.Ok && !(c.Value > 0)) {
        c.Ok = false;
        // Must come before Cleaned is replaced, because the message quotes the text the user
        // entered.
        c.Message = "Please enter a valid value [" + c.Cleaned + "]";
        c.Cleaned = "-9999999999";
        c.Value = NotSet;
    }
    if (!c.Ok) ShowMessage(c.Message, static_cast<int>(MsgType::Warning));
    // Stored after a refusal too, so the former resistor does not stay in use behind a field that
    // shows something else.
    Calibration.Resistor = c.Value;
    CalibResistor->setText(QString::fromStdString(c.Cleaned));
}

void TForm1::LoadCalibClick() {
    const std::string file = ChooseFile({"Load Calibration File", "Calibration File|*.cal", "*.cal", false});
    if (file.empty()) return;
    std::string message;
    // The file is read against the window's present rate. With any status other than Loaded the
    // reader's message is shown, and the status label and plot stay as they are.
    if (ReadCalFile(file, SampleRate, Calibration, message) != CalFileStatus::Loaded) {
        ShowMessage(message, static_cast<int>(MsgType::Error));
        return;
    }
    SetCalibStatus(CalibColour::Lime, "Status: CALIBRATED");
    AfterCalibrationChange();
}

void TForm1::SaveCalibClick() {
    const std::string file = ChooseFile({"Save Calibration File as...", "Calibration File|*.cal", "*.cal", true});
    if (!file.empty() && !WriteCalFile(file, SampleRate, Calibration))
        ShowMessage("Cannot write file " + file, static_cast<int>(MsgType::Error));
}

// Item 0 returns to the computed impedance and undoes what SetLoadedCurve did to the window: the
// yellow box, the disabled calibration buttons and the Loaded flag. The calibration is dropped as
// well, so the user starts uncalibrated. Control then runs on into the check below, which selects
// button 0 again.
void TForm1::SetImpedanceMode(int item) {
    if (item == 0) {
        Calibration.Clear();
        SetCalibStatus(CalibColour::Red, "Status: UNCALIBRATED");
        ImpedanceModeBox()->setStyleSheet("");
        Analysis.Loaded = false;
        for (QPushButton* b : {CalibrateNow, ClearCalib, LoadCalib, SaveCalib}) b->setEnabled(true);
        ImpedanceMode->button(0)->setChecked(true);
        Recompute();
        AutoScaleY();
        Refresh();
    }
    // "Loaded" is reached only by loading a file.
    if (Analysis.LoadedFFTSize == -1) {
        ImpedanceMode->button(0)->setChecked(true);
        Analysis.Loaded = false;
    } else {
        ImpedanceMode->button(item == 1 ? 1 : 0)->setChecked(true);
    }
}

// The view changes before the dialog opens, so it stays changed when the user cancels or the file
// is not recognized.
void TForm1::LoadImpedClick() {
    SetViewData(2);  // with its handler, so the plot shows the view the group names
    const std::string file = ChooseFile({"Load Impedance", "Impedance File|*.txt", "*.txt", false});
    if (file.empty()) return;
    const std::optional<LoadedImpedance> loaded = ReadImpedanceFile(file);
    if (!loaded) {
        ShowMessage(NotRecognizedMessage, static_cast<int>(MsgType::Error));
        return;
    }
    SetLoadedCurve(*loaded, FileNameOfPath(file));
}

// The file's values take the place of the computed ones in Analysis.ImpedanceCurve, so saving,
// storing a curve and reading Re work on either kind without a separate path.
void TForm1::SetLoadedCurve(const LoadedImpedance& loaded, const std::string& fileName) {
    Label56->setText(QString::fromStdString(fileName));
    SampleRate = LoadedSampleRate = loaded.SampleRate;
    // Setting the index does not run FFTBoxChange, so the FFT sizes are assigned directly below.
    FFTBox->setCurrentIndex(FftIndexOfSize(loaded.FftSize));
    Analysis.ImpedanceCurve = loaded.Values;
    // Being no longer -1, this is what lets SetImpedanceMode accept the "Loaded" button.
    Analysis.LoadedFFTSize = loaded.FftSize;
    Analysis.FFTSize = loaded.FftSize;
    Analysis.Loaded = true;
    ImpedanceMode->button(1)->setChecked(true);
    ImpedanceModeBox()->setStyleSheet("background:#FFFF00");
    for (QPushButton* b : {CalibrateNow, ClearCalib, LoadCalib, SaveCalib}) b->setEnabled(false);
    MaxFreqSpin->blockSignals(true);  // its handler would clamp it to the host's rate first
    // 500 Hz below half the file's rate: 48000 gives 23500, and 44100 gives 21550.
    MaxFreqSpin->setValue(loaded.SampleRate / 2 - 500);
    MaxFreqSpin->blockSignals(false);
    // Yellow, because the file's calibration is not known; GetReClick warns only on red, so it
    // stays quiet for a loaded curve.
    SetCalibStatus(CalibColour::Yellow, " Status: UNKNOWN ");
    // No Recompute here, since the curve came from the file; it only needs scaling and drawing.
    AutoScaleY();
    Refresh();
}

void TForm1::SaveImpedClick() {
    const std::string file = ChooseFile({"Save Impedance as...", "Impedance|*.txt", "*.txt", true});
    if (file.empty()) return;
    // The size has to belong to the curve being written: the file's own for a loaded curve, the
    // analysis size otherwise.
    const int size = Analysis.Loaded ? Analysis.LoadedFFTSize : Analysis.FFTSize;
    if (!WriteImpedanceFile(file, SampleRate, size, Analysis.ImpedanceCurve))
        ShowMessage("Cannot write file " + file, static_cast<int>(MsgType::Error));
}

// Display settings are read from the controls, but the resistor and the Thiele/Small inputs come
// from the stored state, so text typed without pressing "Set Data" is not saved.
// ApplyConfiguration is the counterpart; a new setting has to be added to both.
void TForm1::SaveConfClick() {
    const std::string file = ChooseFile({"Save Configuration", "INI File|*.INI", "*.ini", true, ConfigurationFileName});
    if (file.empty()) return;
    ImpedanceConfiguration c;
    c.CalibrationResistor = Calibration.Resistor;
    c.PartitiveResistor = PartResistor->value();
    c.OffsetImp = OffsetImp->value();
    c.RangeImp = RangeImp->value();
    c.ImpedWinType = ImpedWinType->currentIndex();
    c.FFTBox = FFTBox->currentIndex();
    c.PlotPhase = PlotPhase->isChecked();
    c.TopGraph = TopGraph->value();
    c.RangeGraph = RangeGraph->value();
    c.YZoom = YZoom->value();
    c.AutoScCheck = AutoScCheck->isChecked();
    c.MinTimeSpin = MinTimeSpin->value();
    c.MaxTimeSpin = MaxTimeSpin->value();
    c.TotTimeSpin = TotTimeSpin->value();
    c.MinFreqSpin = MinFreqSpin->value();
    c.MaxFreqSpin = MaxFreqSpin->value();
    c.Smooth = Smooth->value();
    c.MifFreq = MinComputFreq->value();
    c.LogCheck = LogCheck->isChecked();
    c.WhiteCheck = WhiteCheck->isChecked();
    c.ViewData = ViewData->checkedId();
    c.ConfMode = ConfMode->checkedId();
    c.Re = TS.Inputs.Re;
    c.FreqGetRe = TS.Inputs.FreqGetRe;
    c.Sd = TS.Inputs.Sd;
    c.Diameter = TS.Inputs.Diameter;
    c.TSComputMode = TS.Inputs.Method;
    c.Ma = TS.Inputs.Ma;
    c.Vt = TS.Inputs.Vt;
    if (!WriteImpedanceConfiguration(file, c)) ShowMessage("Cannot write file " + file, static_cast<int>(MsgType::Error));
}

void TForm1::LoadConfClick() {
    const std::string file = ChooseFile({"Open Configuration", "INI File|*.INI", "*.ini", false, ConfigurationFileName});
    if (file.empty()) return;
    ApplyConfiguration(ReadImpedanceConfiguration(file));
}

// Each value goes to its control in the file's order, so that later keys see
// what the handlers of earlier ones did; list boxes take their item without
// their handlers.
void TForm1::ApplyConfiguration(const ImpedanceConfiguration& c) {
    Calibration.Resistor = c.CalibrationResistor;
    // A spin box forces the value into its own range, and its handler runs only if the number
    // really changes.
    PartResistor->setValue(c.PartitiveResistor);
    OffsetImp->setValue(c.OffsetImp);
    RangeImp->setValue(c.RangeImp);
    // An index outside the list would leave the box without a selection. With the clamp, 7 becomes
    // 2 and -1 becomes 0.
    ImpedWinType->setCurrentIndex(std::clamp(c.ImpedWinType, 0, 2));
    FFTBox->setCurrentIndex(std::clamp(c.FFTBox, 0, 4));
    PlotPhase->setChecked(c.PlotPhase);
    TopGraph->setValue(c.TopGraph);
    RangeGraph->setValue(c.RangeGraph);
    YZoom->setValue(c.YZoom);
    AutoScCheck->setChecked(c.AutoScCheck);
    MinTimeSpin->setValue(c.MinTimeSpin);
    MaxTimeSpin->setValue(c.MaxTimeSpin);
    TotTimeSpin->setValue(c.TotTimeSpin);
    MinFreqSpin->setValue(c.MinFreqSpin);
    MaxFreqSpin->setValue(c.MaxFreqSpin);
    Smooth->setValue(c.Smooth);
    MinComputFreq->setValue(c.MifFreq);
    LogCheck->setChecked(c.LogCheck);
    WhiteCheck->setChecked(c.WhiteCheck);
    // Called as functions, since checking the buttons alone would not run the handlers.
    SetViewData(c.ViewData);
    SetConfMode(c.ConfMode);
    TS.Inputs.Re = c.Re;
    TS.Inputs.FreqGetRe = c.FreqGetRe;
    TS.Inputs.Sd = c.Sd;
    TS.Inputs.Diameter = c.Diameter;
    // Method doubles as a button id, so anything but 1 is taken as 0.
    TS.Inputs.Method = c.TSComputMode == 1 ? 1 : 0;
    TS.Inputs.Ma = c.Ma;
    TS.Inputs.Vt = c.Vt;
    // The list boxes were set without their handlers, so the recompute has to be asked for here,
    // once their new items are in place.
    Recompute();
    AutoScaleY();
    Refresh();
    ApplyReadiness();
    ShowTSValues();
}

}  // namespace velquor::ombrix
