#pragma once
// TCuSign ("Custom Signal"): up to four sines, or a square wave, or a ramp,
// or a WAV file as the custom test signal. The dialog edits the custom-signal
// globals directly; "Ok" stores them in section "MLS".

#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velquor {

// The frequency grid of the analysis: Fs / min(FFT length, 2^order of the signal type).
double CustomSignalResolution(int sampleRate, int fftLength, int signalOrder);
// The multiple of the resolution nearest to f (halves to even).
double NearestGridFrequency(int f, double resolution);

// What a chosen WAV file is compared with: the Settings window's working format.
struct CustomSignalFormat {
    int inputRate = 48000, outputBits = 16, outputChannels = 1, samples = 4096;
};
// The period, in samples, that a WAV custom signal is played with under the program's settings.
int CurrentSignalSamples();

class TCuSign : public QDialog {
public:
    explicit TCuSign(QWidget* parent = nullptr);

    // The Settings window hands in its working copy; unset: the program's settings.
    std::function<CustomSignalFormat()> workingFormat;
    // Chooses the WAV file; empty = cancelled. Defaults to a file dialog.
    std::function<std::string()> chooseWav;

    void FormShow();
    void Button1Click();  // "Ok"
    void Button2Click();  // "Browse"
    void CheckBoxClick(int box);  // 1..7
    void UpdateExactFrequencies();

    QCheckBox* CheckBox[8] = {};     // 1..7
    QLineEdit* FreqEdit[6] = {};     // 1..5: Edit1, Edit3, Edit5, Edit7, Edit9
    QLineEdit* ExactEdit[6] = {};    // 1..5: Edit2, Edit4, Edit6, Edit8, Edit10
    QSpinBox* SpinEdit[6] = {};      // 1..5
    QLabel* LevelLabel[5] = {};      // 1..4: Label26..Label29
    QLineEdit* Edit11 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void frequencyChanged(int row);
    void showChoices();
    void updateLevelLabels();

    int outputRate_ = 48000;
};

extern TCuSign* CuSign;

}  // namespace velquor
