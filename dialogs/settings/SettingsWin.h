#pragma once
// TSettings: the seven-page "Settings" dialog. It edits a working copy read
// from the store at show (SettingsWorkingCopy.h) and writes it page by page
// when it closes with OK; after OK and Cancel alike LoadSettings reloads the
// store. Devices, the custom MLS file, the default data folder and the
// selection channels act at once.
//
// The class is split by page: SettingsWin.cpp (form, show, close,
// configuration files), SettingsGeneralPage.cpp, SettingsAdvancedPages.cpp
// (Advanced and FFT), SettingsCompensationPages.cpp (Compensation and File
// Options), SettingsCalibrationPage.cpp (page and level arithmetic),
// SettingsCalibrationRuns.cpp (latency and amplitude runs) and
// SettingsHardwarePage.cpp. GUI thread only.

#include <functional>
#include <optional>
#include <string>

#include <QDialog>

#include "core/host/SettingsWindowHost.h"
#include "dialogs/CuSign.h"
#include "dialogs/settings/CalibrationRuns.h"
#include "dialogs/settings/SettingsWorkingCopy.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace velquor {

class RadioGroup;

// What the window needs from the rest of the program. Unset entries do nothing
// (a chooser that is unset answers "cancelled").
struct SettingsWindowHooks {
    // CuSign, modal; its WAV check compares with the format shown here.
    std::function<void(const CustomSignalFormat& working)> ShowCustomSignal;
    std::function<void()> ShowMicCalib;      // MicCalibWin, modal
    std::function<void()> ShowTweaks;
    // File and folder choosers: the chosen path, or nullopt when cancelled.
    struct FileRequest {
        std::string title, filter, folder, proposedName;
        bool save = false;
    };
    std::function<std::optional<std::string>(const FileRequest&)> ChooseFile;
    std::function<std::optional<std::string>()> ChooseFolder;
};

class TSettings : public QDialog, public SettingsWindowHost {
public:
    explicit TSettings(QWidget* parent = nullptr);
    ~TSettings() override;

    void SetHooks(SettingsWindowHooks hooks) { hooks_ = std::move(hooks); }
    const SettingsWorkingCopy& WorkingCopy() const { return work_; }

    // ---- life cycle ----
    void FormShow();
    bool FormCloseQuery(bool ok);  // ok: every typed number is checked
    void FormClose(bool ok);
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel

    // ---- page fillers ----
    void AggiornaGeneral();
    void AggiornaAdvanced();
    void AggiornaFFTFHT();
    void AggiornaComp();
    void AggiornaCalib();

    // ---- General page ----
    int BufferBytesOfIndex(int index) const;
    int IndexOfBufferBytes(int bytes) const;
    void CheckSR();
    void ComboBox5Change();
    void Button20Click();
    void Button21Click();

    // ---- Hardware page ----
    void FillDeviceLists();
    void SpeedButton1Click();

    // ---- configuration files ----
    void Button7Click();  // Load
    void Button6Click();  // Save

    // ---- calibrations ----
    void Button3Click();   // Detect Now!
    void Button18Click();  // Go! (latency)
    void Button10Click();  // INTERNAL
    void Button11Click();  // EXTERNAL
    void Button14Click();  // Go! (level)
    void Button12Click();  // Open Mixer
    void AmpliCalibrationDone() override;
    void LatencyCalibrationDone() override;
    void DisableCalibrationButtons() override;
    void CalibrationStopped() override;

    // ---- controls (the form's names) ----
    QTabWidget* PageControl1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *Button6 = nullptr, *Button7 = nullptr;
    QLabel* Label49 = nullptr;
    // General
    QRadioButton *RadioButton8 = nullptr, *RadioButton3 = nullptr, *RadioButton7 = nullptr, *RadioButton4 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton9 = nullptr, *RadioButton10 = nullptr;
    RadioGroup *RadioGroup1 = nullptr, *RadioGroup3 = nullptr, *SubModeAver = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QSpinBox *UpDown2 = nullptr, *SpinEditDigLevel = nullptr;
    QRadioButton *RadioButton5 = nullptr, *RadioButton6 = nullptr;
    QCheckBox* CheckBox24 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button19 = nullptr, *Button20 = nullptr, *Button21 = nullptr;
    QLabel *Label4 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label13 = nullptr, *Label29 = nullptr,
           *Label52 = nullptr;
    // Advanced
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox6 = nullptr, *CheckBox4 = nullptr,
              *CheckBox7 = nullptr, *CheckBox8 = nullptr, *CheckBox9 = nullptr, *CheckBox3 = nullptr,
              *CheckBox14 = nullptr, *CheckBox10 = nullptr;
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    // FFT
    QComboBox *ComboBox5 = nullptr, *ComboBox6 = nullptr;
    RadioGroup *RadioGroup2 = nullptr, *RadioGroup9 = nullptr, *RadioGroup10 = nullptr, *RadioGroup11 = nullptr;
    QCheckBox *CheckBox5 = nullptr, *CheckBox16 = nullptr, *CheckBox17 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel *Label12 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QWidget* PaintBox1 = nullptr;
    // Compensation
    QCheckBox *CheckBox12 = nullptr, *CheckBox13 = nullptr, *CheckBox15 = nullptr, *CheckBox18 = nullptr,
              *CheckBox19 = nullptr, *CheckBox20 = nullptr;
    QLineEdit *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit19 = nullptr, *Edit20 = nullptr;
    RadioGroup *RadioGroup4 = nullptr, *RadioGroup5 = nullptr;
    QPushButton *Button4 = nullptr, *Button5 = nullptr, *Button9 = nullptr, *Button13 = nullptr, *Button16 = nullptr,
                *Button17 = nullptr;
    QLabel* Label50 = nullptr;
    // Calibration
    QCheckBox* CheckBox11 = nullptr;
    QLineEdit *Edit5 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr,
              *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr,
              *Edit18 = nullptr;
    QPushButton *Button3 = nullptr, *Button18 = nullptr, *Button10 = nullptr, *Button11 = nullptr, *Button14 = nullptr,
                *Button15 = nullptr, *Button12 = nullptr;
    RadioGroup *TestSR = nullptr, *RadioGroup6 = nullptr, *RadioGroup7 = nullptr, *RadioGroup8 = nullptr;
    QLabel *Label45 = nullptr, *Label46 = nullptr, *Label47 = nullptr, *Label48 = nullptr;
    // Hardware
    QComboBox *SelWaveDevOUT = nullptr, *SelWaveDevIN = nullptr;
    QListWidget *TestBox16bit = nullptr, *TestBox24_1bit = nullptr, *TestBox24_2bit = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QCheckBox *CheckBox21 = nullptr, *CheckBox22 = nullptr, *CheckBox23 = nullptr;
    // File Options
    QSpinBox *SaveWavMaxValEdit = nullptr, *FreqExpAsciiCode = nullptr, *EOLFreqExpAsciiCode = nullptr,
             *FreqExpSpacBetValues = nullptr, *IRexpFromEdit = nullptr, *IRexpToEdit = nullptr,
             *ScopeExpFromEdit = nullptr, *ScopeExpToEdit = nullptr;
    RadioGroup *SaveAsTimChannGroup = nullptr, *LoadWavAsCheck = nullptr;
    QCheckBox *NormWavIR1 = nullptr, *ExpOptBox[7] = {}, *IRexpChan1Box = nullptr, *IRexpChan2Box = nullptr,
              *ScopeExpChan1Box = nullptr, *ScopeExpChan2Box = nullptr;
    QLineEdit *CharFreqExpAsciiCode = nullptr, *EOLCharFreqExpAsciiCode = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildAdvancedPage();
    QWidget* buildFftPage();
    QWidget* buildCompensationPage();
    QWidget* buildCalibrationPage();
    QWidget* buildHardwarePage();
    QWidget* buildFileOptionsPage();

    // General
    int inputBits() const;
    int inputChannels() const;
    int outputBits() const;
    // The rate, output bits and channels as the General page shows them now.
    CustomSignalFormat shownSignalFormat() const;
    void refreshGeneralLabels();
    void UpDown2Changed();
    void ComboBox3Change();
    void CheckBox24Click();
    void Button1Click();
    // Advanced / FFT
    void CheckBox3Click();
    void BitBtn3Click();
    void windowChanged();
    // Compensation / File Options
    void readCompensation();
    void fillFileOptions();
    void storeFileOptions();
    void showExportChar(QLineEdit* field, int code);
    void selectEqFile(QLineEdit* edit, QCheckBox* enable, bool* flag, const char* filter);
    void Button13Click();
    void Button16Click();
    void Button17Click();
    void showWeightingName();
    // Calibration
    void RadioGroup6Click();
    void Edit10Change();
    void showLevels(bool reportErrors, bool updateMultipliers);
    bool refuseWhileEqualised();
    void restoreAfterCalibration();
    void abandonCalibration();  // a test cycle that did not start or was stopped
    void prepareLevel(bool internal);
    void startLevelRecording();
    // Hardware
    void deviceChanged(bool output);
    void showDuplexResults(bool untestedOnly);
    void TestBox16bitChange();
    // OK and Save: the controls as OK would store them.
    std::optional<SettingsWorkingCopy> collect(bool reportErrors);
    // `filePicker`: the window's open dialog for data files (Select File, Set),
    // whose last choice "Set" takes; the configuration-file dialogs are others.
    std::optional<std::string> chooseFile(const SettingsWindowHooks::FileRequest& request, bool filePicker = true);

    SettingsWindowHooks hooks_;
    SettingsWorkingCopy work_;
    int showCount_ = 0;                    // the calibration radio groups act only after a show
    bool calibrationChoicesRead_ = false;  // re-read once per show
    bool formatTouched_ = false;           // the user changed the buffer, bits or channels
    int shownBufferIndex_ = -1;
    bool weighWindPicked_ = false;                 // a stored 6 survives until the user picks
    bool duplexByCode_ = false;                    // result lists changed by the test itself
    std::optional<SettingsWorkingCopy> accepted_;  // what OK stores, checked by the close query
    std::optional<SavedMeasurementState> saved_;   // while a calibration is prepared or runs
    std::string lastChosenFile_;                   // the open dialog's last file, for "Set"
};

// The program's settings window (the form "Settings"); null until created.
extern TSettings* SettingsForm;

}  // namespace velquor
