// TSettings: the Hardware page: device lists and the full-duplex test.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/engine/DeviceTables.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/settings/CalibrationRuns.h"
#include "dialogs/settings/SettingsWin.h"

namespace velquor {

namespace {

// Shows the wave devices and, for three sample formats, which rates work in full duplex. A choice
// in a device list is stored at once by deviceChanged, which also drops the old test results;
// SpeedButton1Click runs the test and showDuplexResults paints the outcome into the lists.
// Painting a row emits itemChanged just as a user's tick does, so duplexByCode_ is raised
// meanwhile, or each painted row would start a new test. The lists made here have one row for each
// entry of DuplexTestRates, and results are matched to rows by position.
QListWidget* resultList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    for (int rate : DuplexTestRates) {
        auto* item = new QListWidgetItem(QString("%1 Hz").arg(rate), list);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

// Passed: enabled and checked; failed: enabled, unchecked; not tested: greyed.
void showResult(QListWidgetItem* item, int result) {
    // Changing flags or check state emits itemChanged, so call this only while duplexByCode_ is
    // set.
    item->setFlags(result < 0 ? Qt::ItemIsUserCheckable : (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
    item->setCheckState(result == 1 ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

QWidget* TSettings::buildHardwarePage() {
    auto* page = new QWidget;
    auto* outer = new QGridLayout(page);
    auto* group = new QGroupBox("Sampling Device Information ", page);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Wave Audio Device for Playing (OUT):", group), 0, 0, 1, 3);
    SelWaveDevOUT = new QComboBox(group);
    // Qt shows this text while no item is selected, which covers an empty list and a stored device
    // that is gone.
    SelWaveDevOUT->setPlaceholderText("<No waveform device available>");
    grid->addWidget(SelWaveDevOUT, 1, 0, 1, 3);
    grid->addWidget(new QLabel("Wave Audio Device for Recording (IN):", group), 2, 0, 1, 3);
    SelWaveDevIN = new QComboBox(group);
    SelWaveDevIN->setPlaceholderText("<No waveform device available>");
    grid->addWidget(SelWaveDevIN, 3, 0, 1, 3);
    const char* const titles[3] = {"16 bit Full-Duplex", "24 bit (1) Full-Duplex", "24 bit (2) Full-Duplex"};
    // Addresses of the members, so that the loop can fill them. The order is that of the format
    // number f used with DuplexResults in showDuplexResults.
    QListWidget** lists[3] = {&TestBox16bit, &TestBox24_1bit, &TestBox24_2bit};
    for (int f = 0; f < 3; ++f) {
        grid->addWidget(new QLabel(titles[f], group), 4, f);
        *lists[f] = resultList(group);
        grid->addWidget(*lists[f], 5, f);
        // Connected after resultList has filled the list, so creating the rows starts no test. A
        // tick by the user does start one, and its result then overwrites the tick.
        connect(*lists[f], &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
            if (!duplexByCode_) TestBox16bitChange();
        });
    }
    SpeedButton1 = new QPushButton("Full-Duplex Test", group);
    grid->addWidget(SpeedButton1, 6, 0);
    CheckBox21 = new QCheckBox("= Frequency allowed", group);
    CheckBox21->setChecked(true);
    CheckBox23 = new QCheckBox("= Frequency not allowed", group);
    CheckBox22 = new QCheckBox("= Frequency not tested", group);
    CheckBox22->setEnabled(false);
    grid->addWidget(CheckBox21, 6, 1);
    grid->addWidget(CheckBox23, 7, 1);
    grid->addWidget(CheckBox22, 8, 1);
    auto* tip = new QLabel(
        "Tip: Custom Frequencies can be tested just typing the desired value in the 'Sampling "
        "Rate' field of the General Settings page",
        group);
    tip->setWordWrap(true);
    grid->addWidget(tip, 9, 0, 1, 3);
    outer->addWidget(group, 0, 0);

    // The legend cannot be changed.
    connect(CheckBox21, &QCheckBox::clicked, this, [this] { CheckBox21->setChecked(true); });
    connect(CheckBox23, &QCheckBox::clicked, this, [this] { CheckBox23->setChecked(false); });
    connect(SelWaveDevOUT, &QComboBox::activated, this, [this](int) { deviceChanged(true); });
    connect(SelWaveDevIN, &QComboBox::activated, this, [this](int) { deviceChanged(false); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    return page;
}

// Device names are counted from 1 but list positions and the stored selections from 0:
// WaveOutDeviceNames[1] becomes item 0.
void TSettings::FillDeviceLists() {
    const DeviceCounts counts = EnumWaveDevices();
    SelWaveDevOUT->clear();
    SelWaveDevIN->clear();
    for (int i = 1; i <= counts.outputs; ++i) SelWaveDevOUT->addItem(QString::fromStdString(WaveOutDeviceNames[i]));
    for (int i = 1; i <= counts.inputs; ++i) SelWaveDevIN->addItem(QString::fromStdString(WaveInDeviceNames[i]));
    // With two outputs the valid selections are 0 and 1; a stored 2 shows no item, while the
    // stored number itself stays unchanged.
    SelWaveDevOUT->setCurrentIndex(SelectedAudioDeviceOUT < counts.outputs ? SelectedAudioDeviceOUT : -1);
    SelWaveDevIN->setCurrentIndex(SelectedAudioDeviceIN < counts.inputs ? SelectedAudioDeviceIN : -1);
}

void TSettings::deviceChanged(bool output) {
    int& selected = output ? SelectedAudioDeviceOUT : SelectedAudioDeviceIN;
    // Read before FillDeviceLists, which clears the lists. The choice is written to the store
    // immediately and does not wait for OK.
    selected = (output ? SelWaveDevOUT : SelWaveDevIN)->currentIndex();
    Settings().WriteInteger("General", output ? "SelectedAudioDeviceOUT" : "SelectedAudioDeviceIN", selected);
    FillDeviceLists();
    // The results belong to the former pair of devices, so they are reset and every row is painted
    // again.
    ResetDuplexResults();
    showDuplexResults(false);
}

// With untestedOnly, just the rows with a negative result are repainted and the others keep what
// they show; otherwise all rows follow DuplexResults.
void TSettings::showDuplexResults(bool untestedOnly) {
    duplexByCode_ = true;
    QListWidget* lists[3] = {TestBox16bit, TestBox24_1bit, TestBox24_2bit};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < DuplexRateCount; ++i) {
            const int result = DuplexResults(f)[i];
            if (!untestedOnly || result < 0) showResult(lists[f]->item(i), result);
        }
    duplexByCode_ = false;
}

void TSettings::SpeedButton1Click() {
    // A prepared calibration owns the devices.
    if (CalibrationBusy() || Playing || Recording) return;
    // Rows without a result are greyed before the test, and all rows are painted once it has
    // returned.
    showDuplexResults(true);
    RunFullDuplexTest();
    showDuplexResults(false);
}

void TSettings::TestBox16bitChange() { SpeedButton1Click(); }

}  // namespace velquor
