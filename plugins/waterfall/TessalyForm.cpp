/*
 * Turns the controls and the host's parameters into one kept bitmap. Control changes end in
 * ShowFirstClick, which gives up a kept waterfall and calls RefreshFirstSlice; that lowers the
 * frequency limits, updates the labels and lets painter_ draw slice 0 into image_. CalcWaterClick
 * takes the same route first, then stacks the other slices on that picture. Two flags steer this:
 * waterfallDrawn_ keeps a finished waterfall from being redrawn on a host push, and refreshing_
 * stops spins written by the code from starting a nested refresh.
 */
#include "plugins/waterfall/TessalyForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>

#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/waterfall/TessalyParameters.h"

namespace velquor::tessaly {

namespace {

using plugin::NewLabel;
using plugin::NewSpin;

constexpr int SlicesPerUpdate = 10;  // the growing waterfall is shown this often

QComboBox* NewCombo(QWidget* parent, const QStringList& items, int index, QRect where) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    combo->setGeometry(where);
    return combo;
}

// Times of the information labels: two decimals while four digits suffice.
std::string Milliseconds(Extended samples, int sampleRate) {
    // The division runs in Extended, so fractions survive: 100 samples at 48000 Hz give 2.08 ms. A
    // rate of 0, before the host has sent one, gives 0 instead of a division by zero.
    const Extended ms = sampleRate > 0 ? samples * 1000 / sampleRate : 0;
    return FloatToStrF(ms, FloatFormat::Fixed, 4, 2) + " ms";
}

std::string DefaultChooseFile() {
    QFileDialog dialog(nullptr, "Save Bitmap as...", QString(), "Bitmap (*.bmp)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("bmp");
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0).toStdString() : std::string();
}

}  // namespace

TForm1::TForm1() : image_(PanelWidth, PanelHeight, QImage::Format_RGB32), chooseFile_(DefaultChooseFile) {
    plugin::SetUpPluginWindow(this, "Waterfall Plot", 678, 408);
    image_.fill(Qt::black);
    BuildControls();
}

void TForm1::BuildControls() {
    PaintBox1 = new plugin::KeptImageView(this);
    PaintBox1->setGeometry(2, 2, PanelWidth, PanelHeight);
    PaintBox1->SetPicture(image_);
    // Each title line is placed twice, white first and black one pixel up and left on top of it,
    // as a light shadow.
    for (auto [text, x, y, colour] : {std::tuple{"Waterfall", 589, 1, "white"}, {"Waterfall", 588, 0, "black"},
                                      {"Plot 1.0", 601, 17, "white"}, {"Plot 1.0", 600, 16, "black"}}) {
        QLabel* title = NewLabel(text, this, x, y);
        title->setStyleSheet(QString("QLabel { color: %1; font: bold italic 10pt 'Arial'; }").arg(colour));
    }
    NewLabel("Plugin", this, 640, 34);
    BuildSideControls();
    BuildBottomControls();
}

void TForm1::BuildSideControls() {
    NewLabel("Y axis", this, 580, 50);
    NewLabel("Top", this, 580, 68);
    TopGraph = NewSpin(this, -100000, 100000, 5, 50, {604, 64, 50, 22});
    NewLabel("dB", this, 657, 68);
    NewLabel("Range", this, 580, 92);
    RangeGraph = NewSpin(this, 4, 200, 5, 100, {614, 88, 42, 22});
    NewLabel("dB", this, 657, 92);
    SpeedButton2 = new QPushButton("Auto", this);
    SpeedButton2->setGeometry(604, 112, 50, 20);
    SpeedButton2->setToolTip("Y Autoscale");
    NewLabel("Freq.", this, 580, 136);
    NewLabel("Range", this, 612, 136);
    NewLabel("Min", this, 580, 154);
    MinFreqSpin = NewSpin(this, 10, 200000, 100, 200, {602, 150, 56, 22});
    NewLabel("Hz", this, 660, 154);
    NewLabel("Max", this, 580, 178);
    MaxFreqSpin = NewSpin(this, 200, 200000, 100, 20000, {602, 174, 56, 22});
    NewLabel("Hz", this, 660, 178);
    // The caption numbers are one above the item index that DrawBins switches on: "4 - T grad.
    // (2)" is its case 3, and "1 - Classic" falls to its default.
    ColorMode = new plugin::RadioGroup("Color Scheme ", {"1 - Classic", "2 - T grad. (1)", "3 - F grad. (1)",
                                                         "4 - T grad. (2)", "5 - F grad. (2)", "6 - TF grad."},
                                       3, this);
    ColorMode->setGeometry(578, 196, 98, 100);
    WhiteCheck = new QCheckBox("White backgr.", this);
    WhiteCheck->move(580, 297);
}

void TForm1::BuildBottomControls() {
    NewLabel("Slices", this, 4, 320);
    NumSlicesSpin = NewSpin(this, 10, 200, 10, 100, {4, 336, 52, 22});
    NewLabel("Dpoints", this, 60, 320);
    DpointsSpin = NewSpin(this, 1, 100, 1, 1, {60, 336, 52, 22});
    NewLabel("FFT Size", this, 116, 320);
    // The item index plus 8 is the transform's order, so the list must keep doubling from 256:
    // index 2 gives 2^10 = 1024 points, index 6 gives 2^14 = 16384.
    ComboBox1 = NewCombo(this, {"256", "512", "1024", "2048", "4096", "8192", "16384"}, 2, {116, 336, 64, 22});
    NewLabel("Window", this, 184, 320);
    // WaterWindowName maps these items by position, so their order may not change without it.
    ComboBox2 = NewCombo(this, {"(M) Rectangular", "(M) Blackman-Harris", "(M) Hamming"}, 1, {184, 336, 126, 22});
    NewLabel("Attack", this, 314, 320);
    SpinEdit1 = NewSpin(this, 0, 400, 20, 100, {314, 336, 52, 22});
    Label12 = NewLabel("", this, 370, 340);
    Label12->setMinimumWidth(90);
    NewLabel("Ch.", this, 464, 320);
    ChannCombo = NewCombo(this, {"1 (L)", "2 (R)"}, 0, {464, 336, 60, 22});
    LogCheck = new QCheckBox("Logarithmic Frequency axis", this);
    LogCheck->setChecked(true);
    LogCheck->move(4, 362);
    ShowFirst = new QPushButton("First Slice", this);
    ShowFirst->setGeometry(530, 318, 70, 22);
    CalcWater = new QPushButton("Waterfall", this);
    CalcWater->setGeometry(604, 318, 70, 22);
    SpeedButton1 = new QPushButton("Save Image", this);
    SpeedButton1->setGeometry(604, 342, 70, 22);
    SpeedButton1->setToolTip("Save Waterfall Plot as BMP image");
    Label6 = NewLabel("PRESS F5", this, 190, 366);
    Label16 = NewLabel("---", this, 190, 386);
    Label19 = NewLabel("---", this, 370, 366);
    Label20 = NewLabel("---", this, 370, 386);
    Label21 = NewLabel("---", this, 540, 386);
    for (QLabel* l : {Label6, Label16, Label19, Label20}) l->setMinimumWidth(170);
    Label21->setMinimumWidth(100);

    // Handlers are attached last, when every control exists and has its starting value; earlier, a
    // starting value could set off a drawing that reads unset pointers. Spins report writes by the
    // code too, while a combo's activated comes only from the user.
    for (QSpinBox* spin : {TopGraph, RangeGraph, MinFreqSpin, MaxFreqSpin, SpinEdit1, NumSlicesSpin, DpointsSpin})
        connect(spin, &QSpinBox::valueChanged, this, [this] { ShowFirstClick(); });
    for (QComboBox* combo : {ComboBox1, ComboBox2, ChannCombo})
        connect(combo, &QComboBox::activated, this, [this] { ShowFirstClick(); });
    for (QCheckBox* check : {LogCheck, WhiteCheck}) connect(check, &QCheckBox::toggled, this, [this] { ShowFirstClick(); });
    ColorMode->onClick = [this] { ShowFirstClick(); };
    connect(ShowFirst, &QPushButton::clicked, this, [this] { ShowFirstClick(); });
    connect(CalcWater, &QPushButton::clicked, this, [this] { CalcWaterClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

WaterfallSettings TForm1::Settings() const {
    WaterfallSettings s;
    s.fftItem = ComboBox1->currentIndex();
    s.windowItem = ComboBox2->currentIndex();
    s.attack = SpinEdit1->value();
    s.channel = ChannCombo->currentIndex();
    s.slices = NumSlicesSpin->value();
    s.dpoints = DpointsSpin->value();
    s.minFreq = MinFreqSpin->value();
    s.maxFreq = MaxFreqSpin->value();
    s.top = TopGraph->value();
    s.range = RangeGraph->value();
    s.logarithmic = LogCheck->isChecked();
    s.colorMode = ColorMode->ItemIndex();
    s.white = WhiteCheck->isChecked();
    return s;
}

// Pairs a bank with its own selection: combo index 1 takes TimeBank[1] with selection B, otherwise
// TimeBank[0] goes with selection A. The bank is a span, a view without a copy of the samples, so
// the result must not outlive the bank's storage.
WaterfallInput TForm1::Input() const {
    const plugin::ParameterCopies& p = plugin::Params;
    const bool b = ChannCombo->currentIndex() == 1;
    WaterfallInput in;
    in.sampleRate = p.SampleRate;
    in.hostWindowName = p.WindowName;
    in.bank = plugin::TimeBank[b ? 1 : 0];
    in.selection.selStart = b ? p.IrSelBStart : p.IrSelAStart;
    in.selection.selEnd = b ? p.IrSelBEnd : p.IrSelAEnd;
    in.selection.selectionExists = b ? p.IrSelBExists : p.IrSelAExists;
    return in;
}

// Without a sample rate yet (no parameters received) there is no limit to keep.
void TForm1::LowerFrequencySpins() {
    // Half the rate is the highest frequency the spectrum can show: at 32000 Hz a maximum of 20000
    // is lowered to 16000. Nothing is raised again when the rate grows. Each lowered spin fires
    // valueChanged and so calls ShowFirstClick.
    const int nyquist = plugin::Params.SampleRate / 2;
    if (nyquist <= 0) return;
    for (QSpinBox* spin : {MaxFreqSpin, MinFreqSpin})
        if (spin->value() > nyquist) spin->setValue(nyquist);
}

void TForm1::UpdateLabels() {
    const WaterfallSettings s = Settings();
    const WaterfallInput in = Input();
    const bool b = s.channel == 1;
    const int start = in.selection.selStart, end = in.selection.selEnd;
    Label6->setText(QString::fromStdString("Tot analysis time: " +
                                           Milliseconds(Extended(s.slices) * s.dpoints, in.sampleRate)));
    Label16->setText(QString::fromStdString("Tot Sel. length: " + Milliseconds(end - start, in.sampleRate)));
    if (in.selection.selectionExists)
        Label19->setText(QString::fromStdString(std::string(b ? "Time data (Sel B): " : "Time data (Sel A): ") +
                                                IntToStr(start) + "-" + IntToStr(end)));
    else
        Label19->setText(b ? "Selection B not active!" : "Selection A not active!");
    Label20->setText(QString::fromStdString("Sample Frequency: " + IntToStr(in.sampleRate) + " Hz"));
    Label21->setText(QString::fromStdString("Channels: " + IntToStr(plugin::Params.InputChannels)));
    // WaterfallFits applies the same test, so red labels announce that a waterfall of this length
    // would be refused.
    const bool tooLong = !AnalysisFitsSelection(s.slices, s.dpoints, in.sampleRate, start, end);
    for (QLabel* label : {Label6, Label16}) {
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, tooLong ? QColor(Qt::red) : QApplication::palette().color(QPalette::Button));
        label->setPalette(palette);
    }
    Label12->setText(QString::fromStdString("/1000 = " + FloatToStr(s.attack / 1000.0L) + " ms"));
}

void TForm1::RefreshFirstSlice() {
    if (refreshing_) return;  // a spin written below comes back through its change handler
    refreshing_ = true;
    // With one input channel the choice falls back to channel 1, which has to happen before Input
    // reads the combo.
    if (plugin::Params.InputChannels == 1) ChannCombo->setCurrentIndex(0);
    // Lowering a spin runs ShowFirstClick, which clears waterfallDrawn_ and then stops at the
    // guard above. The test of waterfallDrawn_ must therefore come later: a kept waterfall whose
    // frequency range had to shrink is replaced by the first slice.
    LowerFrequencySpins();
    UpdateLabels();
    if (!waterfallDrawn_) {
        {
            Canvas canvas(image_);
            painter_.FirstSlice(canvas, Settings(), Input());
        }
        PaintBox1->SetPicture(image_);
    }
    refreshing_ = false;
}

void TForm1::ShowFirstClick() {
    waterfallDrawn_ = false;
    RefreshFirstSlice();
}

void TForm1::CalcWaterClick() {
    ShowFirstClick();  // the stack starts from a fresh slice 0 and its back-axis points
    // Read after ShowFirstClick, which may have changed the channel or the frequency limits, and
    // then used for the whole stack, so that its slices share one scale.
    const WaterfallSettings s = Settings();
    const WaterfallInput in = Input();
    bool fits = false;
    {
        Canvas canvas(image_);
        // On failure this writes the reason over the first slice, and the last SetPicture shows
        // it.
        fits = painter_.WaterfallFits(canvas, s, in);
    }
    // Later slices are painted over earlier ones, so the order counts. A stack of 25 goes in
    // batches of 1 to 10, 11 to 20 and 21 to 25.
    for (int first = 1; fits && first <= s.slices; first += SlicesPerUpdate) {
        {
            Canvas canvas(image_);
            for (int i = first; i < first + SlicesPerUpdate && i <= s.slices; ++i) painter_.StackSlice(canvas, s, in, i);
        }
        PaintBox1->SetPicture(image_);
        // repaint draws at once; update would wait for the event loop, which this loop does not
        // return to.
        if (PaintBox1->isVisible()) PaintBox1->repaint();
    }
    // A refused waterfall leaves this false, so the next refresh draws the first slice over the
    // message.
    waterfallDrawn_ = fits;
    PaintBox1->SetPicture(image_);
}

// Works on the spectrum computed last: after a waterfall that of its last slice, unless lowering a
// spin has just redrawn slice 0. Each setValue that changes its spin redraws the first slice
// through the change handler; top and range are already held in locals, so the redraw between the
// two writes cannot alter them.
void TForm1::SpeedButton2Click() {
    waterfallDrawn_ = false;
    LowerFrequencySpins();
    int top = 0, range = 0;
    if (!painter_.LevelSpan(Settings(), Input(), top, range)) return;
    TopGraph->setValue(top);
    RangeGraph->setValue(range);  // the spin keeps it within 4..200
}

void TForm1::SpeedButton1Click() {
    // Converted before the dialog opens, so the file gets the picture as it was at the click,
    // whatever is redrawn meanwhile.
    const QImage picture = image_.convertToFormat(QImage::Format_RGB888);
    plugin::StepAside(this, [&] {
        const std::string file = chooseFile_ ? chooseFile_() : std::string();
        if (!file.empty() && !picture.save(QString::fromStdString(file), "BMP"))
            MessageDlg("Cannot write " + file, MsgType::Error);
    });
}

// A hidden window draws nothing here; showEvent catches up by refreshing on every show.
void TForm1::ActionNow() {
    if (isVisible()) RefreshFirstSlice();
}

void TForm1::ShowTruncationNotice() {
    if (!SelectionTruncated) return;
    MessageDlg("Waterfall Plugin will use only first 16384 points of Selection A\r\r"
               "Please decrease length of I.R. Selection A",
               MsgType::Warning);
    SelectionTruncated = false;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every show by the program (the opening, the host's restore, the end of
    // the save dialog) tells of a cut the last push made; a restore by the
    // window manager is no show of the program's.
    if (!event->spontaneous()) ShowTruncationNotice();
    RefreshFirstSlice();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();  // the host closes plug-in windows
    // The window stays open until this request is acted on, because the event was ignored.
    plugin::PostCloseRequest();
}

}  // namespace velquor::tessaly
