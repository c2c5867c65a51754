/*
 * Lets the user set up the custom test signal by editing the program's globals in place: ticks,
 * typed frequencies and levels are written through the pointer tables below, and the dialog is
 * redrawn from the globals. Closing without "Ok" therefore keeps these edits in memory without
 * storing them. FormShow has to run before the edits are used, since it fetches the output rate
 * that bounds the frequencies. A browsed WAV file is taken over only when its header fits the
 * current format.
 */
#include "dialogs/CuSign.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor {

TCuSign* CuSign = nullptr;

namespace {

// Index 0 is unused, so that an index is also the dialog row: 1 to 4 the sines, 5 the square wave,
// 6 the ramp, 7 the file. Levels ends at 4 and Frequencies at 5, and loops over them must stop
// there.
int* const Frequencies[] = {nullptr, &CustomSignFr1, &CustomSignFr2, &CustomSignFr3, &CustomSignFr4, &CustomSignFr5};
int* const Levels[] = {nullptr, &PercCustomSignFr1, &PercCustomSignFr2, &PercCustomSignFr3, &PercCustomSignFr4};
bool* const Choices[] = {nullptr,           &EnabCustomSignFr1, &EnabCustomSignFr2, &EnabCustomSignFr3,
                         &EnabCustomSignFr4, &EnabCustomSignFr5, &EnabCustomSignFr6, &EnabCustomSignWAV};

bool anyChoice() {
    for (int i = 1; i <= 7; ++i)
        if (*Choices[i]) return true;
    return false;
}

// Nothing chosen: the ramp.
void ensureChoice() {
    if (!anyChoice()) EnabCustomSignFr6 = true;
}

// The order the custom signal is played with under the current choices. The
// program may still run another type until the Settings window selects 22,
// and SignalOrderOfType takes the square, ramp or file into account only for
// the running type: those are played over the whole input buffer.
int customSignalOrder() {
    const bool wholeBuffer = EnabCustomSignWAV || EnabCustomSignFr5 || EnabCustomSignFr6;
    return wholeBuffer ? InputBufferSignalOrder() : SignalOrderOfType(CustomSignalType);
}

}  // namespace

// Orders outside 0 to 30 would overflow the int shift and fall back to the FFT length; the outer
// max keeps the divisor above zero. With 48000 Hz and an FFT of 4096, order 12 gives 48000 / 4096
// = 11.71875 Hz, while order 10 limits the period to 1024 and gives 46.875 Hz.
double CustomSignalResolution(int sampleRate, int fftLength, int signalOrder) {
    const int period = signalOrder >= 0 && signalOrder < 31 ? 1 << signalOrder : fftLength;
    return static_cast<double>(sampleRate) / std::max(1, std::min(fftLength, period));
}

// On a grid of 11.71875 Hz, 1000 Hz is 85.33 steps and becomes 85 * 11.71875 = 996.09375 Hz. A
// frequency under half a step comes out as 0. The resolution must not be zero.
double NearestGridFrequency(int f, double resolution) {
    return static_cast<double>(Round(f / resolution)) * resolution;
}

TCuSign::TCuSign(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("CuSign");
    setWindowTitle("Custom Signal");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Frequencies:", this), 0, 1);
    grid->addWidget(new QLabel("Actual Frequencies:", this), 0, 4);
    grid->addWidget(new QLabel("Level", this), 0, 6);
    const char* rows[] = {"", "Sine", "Sine", "Sine", "Sine", "Square", "Ramp", "File"};
    for (int i = 1; i <= 7; ++i) {
        CheckBox[i] = new QCheckBox(rows[i], this);
        grid->addWidget(CheckBox[i], i, 0);
        // setChecked does not emit clicked, so showChoices can redraw the boxes without coming
        // back into CheckBoxClick.
        connect(CheckBox[i], &QCheckBox::clicked, this, [this, i] { CheckBoxClick(i); });
    }
    for (int i = 1; i <= 5; ++i) {
        FreqEdit[i] = new QLineEdit(this);
        ExactEdit[i] = new QLineEdit(this);
        ExactEdit[i]->setEnabled(false);
        ExactEdit[i]->setReadOnly(true);
        grid->addWidget(FreqEdit[i], i, 1);
        grid->addWidget(new QLabel("Hz  --->", this), i, 2);
        grid->addWidget(ExactEdit[i], i, 4);
        grid->addWidget(new QLabel("Hz", this), i, 5);
        SpinEdit[i] = new QSpinBox(this);
        SpinEdit[i]->setRange(0, 100);
        SpinEdit[i]->setValue(100);
        grid->addWidget(SpinEdit[i], i, 6);
        connect(FreqEdit[i], &QLineEdit::textChanged, this, [this, i] { frequencyChanged(i); });
    }
    SpinEdit[5]->setEnabled(false);
    for (int i = 1; i <= 4; ++i) {
        LevelLabel[i] = new QLabel("% F.S.", this);
        grid->addWidget(LevelLabel[i], i, 7);
        // Connected after the setValue(100) above, which would otherwise overwrite the levels
        // while the dialog is built.
        connect(SpinEdit[i], &QSpinBox::valueChanged, this, [i](int v) { *Levels[i] = v; });
    }
    Edit11 = new QLineEdit(this);
    Edit11->setEnabled(false);
    Edit11->setReadOnly(true);
    grid->addWidget(Edit11, 7, 1, 1, 4);
    grid->addWidget(new QLabel("Select WAV file:", this), 8, 1);
    Button2 = new QPushButton("Browse", this);
    grid->addWidget(Button2, 8, 4);
    Button1 = new QPushButton("Ok", this);
    grid->addWidget(Button1, 9, 6, 1, 2);
    // No default button: Enter after a typed frequency presses nothing. Qt would
    // make "Browse" the default and open the file chooser.
    for (QPushButton* b : {Button1, Button2}) b->setAutoDefault(false);
    resize(426, 362);

    chooseWav = [this] {
        return QFileDialog::getOpenFileName(this, "Open", {}, "Windows PCM WAV File (*.wav)").toStdString();
    };
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TCuSign::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The output rate is read first because a setText that changes an edit runs frequencyChanged,
// which bounds the global by outputRate_ / 2; a rate left from an earlier showing would set the
// wrong limit.
void TCuSign::FormShow() {
    std::uint8_t channels = 1, bits = 16;
    int bytes = 0;
    ReadPcmOutFormat(channels, outputRate_, bits, bytes);
    for (int i = 1; i <= 5; ++i) FreqEdit[i]->setText(QString::number(*Frequencies[i]));
    for (int i = 1; i <= 4; ++i) SpinEdit[i]->setValue(*Levels[i]);
    showChoices();
}

void TCuSign::UpdateExactFrequencies() {
    const double r = CustomSignalResolution(PcmInSamplingFrequency, FFTLength(), customSignalOrder());
    for (int i = 1; i <= 5; ++i)
        ExactEdit[i]->setText(QString::fromStdString(FloatToStr(NearestGridFrequency(*Frequencies[i], r))));
}

void TCuSign::frequencyChanged(int row) {
    const auto value = TryStrToFloat(FreqEdit[row]->text().toStdString());
    // A text that is no whole number (an emptied edit) keeps the value it had.
    if (!value || *value != std::floor(*value)) return;
    // The limit is half the output rate, so 30000 at 48000 Hz becomes 24000. The inner max keeps
    // the upper bound from falling below 1, which std::clamp requires.
    const int bounded = static_cast<int>(std::clamp<Extended>(*value, 1, std::max(1, outputRate_ / 2)));
    *Frequencies[row] = bounded;
    // This setText enters the function again with the bounded number, which then equals its bound
    // and ends the recursion.
    if (bounded != *value) FreqEdit[row]->setText(QString::number(bounded));
    UpdateExactFrequencies();
}

void TCuSign::showChoices() {
    for (int i = 1; i <= 7; ++i) CheckBox[i]->setChecked(*Choices[i]);
    Edit11->setText(QString::fromStdString(SignNameWAV));
    updateLevelLabels();
    // The choice sets the period, and with it the grid.
    UpdateExactFrequencies();
}

// Counts the ticked sines, a bool adding 0 or 1, to show the divisor of full scale: three give
// "%F.S./3" on all four rows. No sine, a square wave or a ramp gives 1.
void TCuSign::updateLevelLabels() {
    int n = 0;
    for (int i = 1; i <= 4; ++i) n += *Choices[i];
    if (n == 0 || EnabCustomSignFr5 || EnabCustomSignFr6) n = 1;
    for (int i = 1; i <= 4; ++i) LevelLabel[i]->setText("%F.S./" + QString::number(n));
}

// Ticking sine 2 while sine 1 is on keeps both and clears 5 to 7; ticking the square clears the
// other six. Unticking the file clears its own flag alone. The result can be no choice at all,
// which done() settles when the dialog closes.
void TCuSign::CheckBoxClick(int box) {
    const bool on = CheckBox[box]->isChecked();
    // Sines combine with each other; square, ramp and file exclude everything
    // else. A sine, square or ramp click clears the others' flags even when it
    // unchecks its own box (a stored mix of choices is sorted out this way).
    if (on || box != 7) {
        for (int i = 1; i <= 7; ++i) {
            const bool keep = i == box || (box <= 4 && i <= 4);
            if (!keep) *Choices[i] = false;
        }
    }
    *Choices[box] = on;
    showChoices();
}

void TCuSign::Button1Click() {
    // Needed before the writes: done() makes the same check, but accept() reaches it only after
    // the flags are stored.
    ensureChoice();
    // An edit that already shows the same text sends no textChanged when the dialog opens again,
    // so a lowered output rate reaches that frequency only here.
    for (int i = 1; i <= 5; ++i) *Frequencies[i] = std::clamp(*Frequencies[i], 1, std::max(1, outputRate_ / 2));
    // Likewise, a level outside 0 to 100 that the spin box bounds to the value it already has
    // sends no valueChanged and is corrected here.
    for (int i = 1; i <= 4; ++i) *Levels[i] = SpinEdit[i]->value();
    IniFile& store = Settings();
    for (int i = 1; i <= 5; ++i) store.WriteInteger("MLS", "CustomSignFr" + std::to_string(i), *Frequencies[i]);
    for (int i = 1; i <= 4; ++i) store.WriteInteger("MLS", "PercCustomSignFr" + std::to_string(i), *Levels[i]);
    for (int i = 1; i <= 6; ++i) store.WriteBool("MLS", "EnabCustomSignFr" + std::to_string(i), *Choices[i]);
    store.WriteBool("MLS", "EnabCustomSignWAV", EnabCustomSignWAV);
    store.WriteString("MLS", "SignNameWAV", SignNameWAV);
    accept();
}

// "Ok", Escape and closing the window all end here, so the program is left with at least one
// choice whichever way is taken.
void TCuSign::done(int result) {
    ensureChoice();
    QDialog::done(result);
}

// A WAV custom signal keeps the buffer's full order and adds no sample to the period.
int CurrentSignalSamples() { return (1 << std::clamp(InputBufferSignalOrder(), 1, 30)) - 1; }

void TCuSign::Button2Click() {
    const std::string name = chooseWav ? chooseWav() : std::string();
    if (name.empty()) return;
    WavHeaderFields header;
    ReadWavHeaderFields(name, header);
    CloseReadFile();
    const int channels = header.Channels;
    // The lower limits of 1 prevent a zero divisor below when the header gives no bits or
    // channels. 16 bits and 2 channels make 4 bytes a frame, so 16384 held bytes count as 4096
    // samples.
    const int frameBytes = std::max(1, header.Bits / 8) * std::max(1, channels);
    // Only the bytes the file really holds can be played, whatever its header promises.
    const std::int64_t held =
        std::clamp<std::int64_t>(header.FileSize - header.DataOffset, 0, std::max(0, header.DataBytes));
    const int samples = static_cast<int>(held / frameBytes);
    const CustomSignalFormat now =
        workingFormat ? workingFormat()
                      : CustomSignalFormat{PcmInSamplingFrequency, PcmOutBits, PcmOutChannels, CurrentSignalSamples()};
    bool accepted = true;
    std::string check;
    if (header.SampleRate != now.inputRate) {
        check += "File Sample Rate wrong\r";
        accepted = false;
    }
    // A longer file is accepted with a notice, a shorter one is refused: against 4095 samples,
    // 5000 pass and 4000 do not.
    if (samples > now.samples)
        check += "Only first " + std::to_string(now.samples) + " Samples of file will be considerer\r";
    if (samples < now.samples) {
        check += "File too short\r";
        accepted = false;
    }
    if (header.Bits != now.outputBits) {
        check += "File Bit/Sample wrong\r";
        accepted = false;
    }
    if (channels != now.outputChannels) {
        check += "File Channels wrong\r";
        accepted = false;
    }
    // The output takes integer PCM samples only; any other coding is refused when it is played.
    if (header.FormatTag != WaveFormatPcm) {
        check += "File Format not PCM\r";
        accepted = false;
    }
    check += accepted ? "File selected" : "Please select another file or change settings ";
    const std::string text = "Selected File:\r- SampleRate = " + std::to_string(header.SampleRate) +
                             "\r- Samples = " + std::to_string(samples) + "\r- Bit/Sample = " +
                             std::to_string(header.Bits) + "\r- Channels = " + std::to_string(channels) +
                             "\r\rCurrent Settings:\r- SampleRate = " + std::to_string(now.inputRate) +
                             "\r- Samples = " + std::to_string(now.samples) + "\r- Bit/Sample = " +
                             std::to_string(now.outputBits) + "\r- Channels = " + std::to_string(now.outputChannels) +
                             "\r\r" + check;
    MessageDlg(text, accepted ? MsgType::Information : MsgType::Error);
    if (!accepted) return;
    SignNameWAV = name;
    // The name is stored at once, whereas the choice flags reach the store only through "Ok".
    Settings().WriteString("MLS", "SignNameWAV", SignNameWAV);
    for (int i = 1; i <= 6; ++i) *Choices[i] = false;
    EnabCustomSignWAV = true;
    showChoices();
}

}  // namespace velquor
