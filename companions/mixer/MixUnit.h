#pragma once
// TForm1, the "Audio Mixer" window: master output (volume, treble, bass,
// peak meters), master input (volume, peak meters), the playback sources
// (mute and volume) and the recording sources (selection and volume) of
// mixer 0, refreshed every 100 ms.
//
// The refresh only reads: it sets sliders, labels and check marks with their
// change handlers blocked, so only the user's moves and clicks write to the
// mixer. A failed or missing control shows disabled or hidden.

#include <memory>

#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "companions/mixer/AudioMixer.h"
#include "companions/mixer/MixerControlTable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;

namespace velquor::mixer {

// A peak gauge of 0..96329: Progress is the held peak the next tick decays from.
class TGauge : public QProgressBar {
public:
    explicit TGauge(QWidget* parent);
    int Progress() const { return progress_; }
    void SetProgress(int value);

private:
    int progress_ = 0;
};

// The widgets of one volume pair.
struct VolumeWidgets {
    QSlider* left;
    QSlider* right;
    QLabel* leftCaption;
    QLabel* rightCaption;
    QLabel* leftValue;
    QLabel* rightValue;
    QCheckBox* lock;
};

// The widgets of one pair of peak meters.
struct MeterWidgets {
    TGauge* gauge1;
    TGauge* gauge2;
    QLabel* caption1;
    QLabel* caption2;
    QLabel* value1;
    QLabel* value2;
};

class TForm1 : public QWidget {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Builds the table and lists and starts the timer; false (after "No
    // mixer available!") when there is no mixer: the program then ends.
    bool FormCreate();
    void FormClose();

    void Timer1Timer();
    void AudioMixer1ControlChange(TAudioMixer* Sender, int MixerH, int ID);
    void CheckListBox1Click();
    void CheckListBox2Click();
    void Button1Click();

    const MixerControlTable& ControlTable() const { return table_; }
    TAudioMixer* AudioMixer1 = nullptr;

    // Controls by their numbers (element 0 unused).
    QSlider* TrackBar[11] = {};
    TGauge* Gauge[9] = {};
    QLabel* Label[43] = {};
    QCheckBox* CheckBox[5] = {};
    QListWidget* CheckListBox1 = nullptr;
    QListWidget* CheckListBox2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void FillSourceList(const std::vector<SourceListEntry>& list, QListWidget* box, QComboBox* combo, bool input);
    int SourceEntry(const std::vector<SourceListEntry>& list, const QComboBox* combo, bool meter) const;

    void ShowVolume(const VolumeWidgets& w, int entry);
    void ShowTone(QSlider* bar, QLabel* caption, QLabel* value, int entry);
    void ShowMeters(const MeterWidgets& w, int entry);
    void ShowLevel(TGauge* gauge, QLabel* label, long long value);

    void VolumeChange(const VolumeWidgets& w, QSlider* moved, int entry);
    void ToneChange(QSlider* bar, int entry);
    void SourceClick(QListWidget* box, QComboBox* combo, QCheckBox* lock, bool input);

    VolumeWidgets outSource_{}, inSource_{}, masterOut_{}, masterIn_{};
    MeterWidgets outSourceMeter_{}, inSourceMeter_{}, masterOutMeter_{}, masterInMeter_{};
    std::unique_ptr<TAudioMixer> mixer_;
    MixerControlTable table_;
};

}  // namespace velquor::mixer
