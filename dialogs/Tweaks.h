#pragma once
// TTweaks ("Velquor Tweak"): the start splash and exit question, the
// full-duplex test, the mixer program, and a safe default audio set.

#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velquor {

// Writes the default audio set (mono 48 kHz 16 bits, 4K buffers and FFT, one block, step 4).
void WriteDefaultAudioSet();

class TTweaks : public QDialog {
public:
    explicit TTweaks(QWidget* parent = nullptr);

    // The maker's mixer program; empty = cancelled. Defaults to a file dialog.
    std::function<std::string()> chooseProgram;

    // Reads the four stored values into the controls (at every showing and uncovering).
    void ReadStoredValues();
    void Button1Click();            // "Browse"
    void CloseButtonClick();        // "Close this window"
    void CloseVelquorButtonClick(); // "Close Velquor"
    void SetButtonClick();          // "Set and Close Velquor"

    QPushButton *SetButton = nullptr, *Button1 = nullptr, *CloseVelquorButton = nullptr, *CloseButton = nullptr;
    QCheckBox *DisableFDCheckBox = nullptr, *QuickStartCheckBox = nullptr;
    QRadioButton* MixerSel[4] = {};
    QLineEdit* Edit1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void writeWorkingCopies();

    bool splash_ = true, fdTest_ = true;
    int mixer_ = 0;
};

extern TTweaks* Tweaks;

}  // namespace velquor
