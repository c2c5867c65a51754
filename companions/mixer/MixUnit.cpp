/*
 * Runs the mixer window: it shows volumes, tone and peak levels of the first mixer and writes back
 * what the user changes. Two TAudioMixer objects work side by side: AudioMixer1 supplies the
 * device count and the change reports, mixer_ does the reading and writing. FormCreate opens
 * mixer_ and builds table_ from it; widgets then reach their control through an index into
 * table_.entries, with -1 for none. A timer polls values into the widgets with signals blocked, so
 * that showing a value does not write it back. After FormClose mixer_ is null and the handlers
 * leave the device alone.
 */
#include "companions/mixer/MixUnit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "companions/mixer/MeterLevel.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"

namespace velquor::mixer {

namespace {

// Also sets how fast held peaks fall, since ShowLevel applies one decay step per tick.
constexpr int RefreshMs = 100;

// Scales 0..65535 to 0..100, so 32768 comes to about 50.0008 before it is cut to two decimals.
std::string Percent(int value) {
    return FloatToStrF(static_cast<Extended>(value) * 100 / 65535, FloatFormat::Fixed, 15, 2) + " %";
}

void SetEnabled(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets) w->setEnabled(on);
}

void SetVisible(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets) w->setVisible(on);
}

void SetLabelColour(QLabel* label, bool red) {
    QPalette p = label->palette();
    // The normal colour is taken from the parent's palette, so a label turned red finds its way
    // back without a saved colour.
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : label->parentWidget()->palette().color(QPalette::WindowText));
    label->setPalette(p);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle("Audio Mixer");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(566, 449);
    // The widgets and AudioMixer1 must both exist before ConnectHandlers, which uses them
    // directly. The timer is only configured here; FormCreate starts it.
    CreateControls();
    AudioMixer1 = new TAudioMixer(this);
    Timer1.setInterval(RefreshMs);
    ConnectHandlers();
}

TForm1::~TForm1() { FormClose(); }

void TForm1::ConnectHandlers() {
    AudioMixer1->OnControlChange = [this](TAudioMixer* s, int h, int id) { AudioMixer1ControlChange(s, h, id); };
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // SourceClick works on the current row, and a tick can change on a row that is not current, so
    // the item is made current first. A single click may arrive through both signals; the second
    // pass finds the wanted state already held and writes nothing.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        CheckListBox1->setCurrentItem(item);
        CheckListBox1Click();
    });
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this] { CheckListBox1Click(); });
    connect(CheckListBox2, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        CheckListBox2->setCurrentItem(item);
        CheckListBox2Click();
    });
    connect(CheckListBox2, &QListWidget::itemClicked, this, [this] { CheckListBox2Click(); });
    // The entry is passed as a function because it is looked up at each move: the combo's choice
    // changes, and table_ is filled only later. The groups are captured by reference, which works
    // because they are members of the form.
    auto volume = [this](const VolumeWidgets& w, std::function<int()> entry) {
        for (QSlider* bar : {w.left, w.right})
            connect(bar, &QSlider::valueChanged, this, [this, &w, bar, entry] { VolumeChange(w, bar, entry()); });
    };
    volume(outSource_, [this] { return SourceEntry(table_.outputSources, ComboBox2, false); });
    volume(inSource_, [this] { return SourceEntry(table_.inputSources, ComboBox1, false); });
    volume(masterOut_, [this] { return table_.masterOutVolume; });
    volume(masterIn_, [this] { return table_.masterInVolume; });
    connect(TrackBar[7], &QSlider::valueChanged, this, [this] { ToneChange(TrackBar[7], table_.masterOutTreble); });
    connect(TrackBar[8], &QSlider::valueChanged, this, [this] { ToneChange(TrackBar[8], table_.masterOutBass); });
    // A newly chosen source starts unlocked, so moving one slider does not force its other channel
    // to the same volume.
    connect(ComboBox2, &QComboBox::activated, this, [this] { CheckBox[1]->setChecked(false); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { CheckBox[2]->setChecked(false); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
}

// Returns false, with no mixer opened and the timer not started, when there is no device.
// Otherwise the order matters: the table comes from the open mixer, the lists from the table, and
// the timer starts once all are ready.
bool TForm1::FormCreate() {
    if (AudioMixer1->NumDevs() == 0) {
        for (QObject* o : {static_cast<QObject*>(CheckListBox1), static_cast<QObject*>(CheckListBox2)})
            o->disconnect(this);
        // Disconnecting drops only the connections whose receiver is this form.
        for (int n = 1; n <= 8; ++n) TrackBar[n]->disconnect(this);
        MessageDlg("No mixer available!", MsgType::Error);
        return false;
    }
    mixer_ = std::make_unique<TAudioMixer>();
    mixer_->SetMixerID(0);
    table_ = BuildControlTable(*mixer_);
    FillSourceList(table_.outputSources, CheckListBox2, ComboBox2, false);
    FillSourceList(table_.inputSources, CheckListBox1, ComboBox1, true);
    // The start's muted flag counts a source without any mute as muted; the marks follow the
    // change handler's reading, where such a playback source plays (as it does).
    AudioMixer1ControlChange(AudioMixer1, mixer_->MixerID(), -1);
    Timer1.start();
    return true;
}

// Adds one row to the list and one to the combo per source, in the same order. SourceEntry and
// SourceClick rely on this when they use a row number as an index into the source list.
void TForm1::FillSourceList(const std::vector<SourceListEntry>& list, QListWidget* box, QComboBox* combo, bool input) {
    // Adding an item and setting its tick emit itemChanged, which would run SourceClick during the
    // filling.
    const QSignalBlocker block(box);
    for (const SourceListEntry& s : list) {
        const MixerControlEntry& e = table_.entries[static_cast<std::size_t>(s.volumeEntry)];
        auto* item = new QListWidgetItem(QString::fromStdString(e.name), box);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The comparison serves both lists: an output source is ticked when it is not muted, an
        // input source when its flag is set, which there means selected.
        item->setCheckState(e.muted == input ? Qt::Checked : Qt::Unchecked);
        combo->addItem(QString::fromStdString(e.name));
    }
    if (!list.empty()) {
        box->setCurrentRow(0);
        combo->setCurrentIndex(0);
    }
}

// Runs on closing the window and again from the destructor; the second call finds nothing left to
// do. The handlers test mixer_ for null because of the reset here.
void TForm1::FormClose() {
    Timer1.stop();
    mixer_.reset();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::Button1Click() {
    MessageDlg("Audio Mixer\rThe mixer companion of Velquor, the loudspeaker and room measurement system.",
               MsgType::Information);
}

// Turns the combo's choice into an index into table_.entries, or -1 when nothing is chosen or, for
// a meter, when the source has none.
int TForm1::SourceEntry(const std::vector<SourceListEntry>& list, const QComboBox* combo, bool meter) const {
    const int i = combo->currentIndex();
    if (i < 0 || i >= static_cast<int>(list.size())) return -1;
    const SourceListEntry& s = list[static_cast<std::size_t>(i)];
    if (meter) return s.hasMeter ? s.meterEntry : -1;
    return s.volumeEntry;
}

// Reads everything afresh on each tick, so a level set by another program shows up without any
// change report.
void TForm1::Timer1Timer() {
    if (!mixer_ || AudioMixer1->NumDevs() == 0) return;
    ShowVolume(outSource_, SourceEntry(table_.outputSources, ComboBox2, false));
    ShowMeters(outSourceMeter_, SourceEntry(table_.outputSources, ComboBox2, true));
    ShowVolume(inSource_, SourceEntry(table_.inputSources, ComboBox1, false));
    ShowMeters(inSourceMeter_, SourceEntry(table_.inputSources, ComboBox1, true));
    ShowVolume(masterOut_, table_.masterOutVolume);
    ShowTone(TrackBar[7], Label[31], Label[33], table_.masterOutTreble);
    ShowTone(TrackBar[8], Label[32], Label[34], table_.masterOutBass);
    ShowVolume(masterIn_, table_.masterInVolume);
    ShowMeters(masterOutMeter_, table_.masterOutMeter);
    ShowMeters(masterInMeter_, table_.masterInMeter);
}

// With entry -1 nothing is read, left stays -1 and the whole group is greyed out with dashes.
void TForm1::ShowVolume(const VolumeWidgets& w, int entry) {
    int left = -1, right = -1, mute = -1;
    bool volDisabled = true, muteDisabled = true;
    if (entry >= 0) {
        const MixerControlEntry& e = table_.entries[static_cast<std::size_t>(entry)];
        mixer_->ReadLineVolume(e.destination, e.source, left, right, mute, volDisabled, muteDisabled);
    }
    // Without the blockers setValue would run VolumeChange and write the value just read back to
    // the device.
    const QSignalBlocker blockLeft(w.left), blockRight(w.right);
    if (left >= 0) w.left->setValue(left);
    if (right >= 0) w.right->setValue(right);
    w.leftValue->setText(left >= 0 ? QString::fromStdString(Percent(left)) : "-----");
    w.rightValue->setText(right >= 0 ? QString::fromStdString(Percent(right)) : "-----");
    SetEnabled({w.left, w.leftCaption, w.leftValue, w.lock}, left >= 0);
    // A mono line has a left value but right = -1: its right slider keeps its position and is
    // disabled.
    SetEnabled({w.right, w.rightCaption, w.rightValue}, left >= 0 && right >= 0);
}

void TForm1::ShowTone(QSlider* bar, QLabel* caption, QLabel* value, int entry) {
    std::vector<std::int32_t> v;
    const MixerControlEntry* e = entry >= 0 ? &table_.entries[static_cast<std::size_t>(entry)] : nullptr;
    const MixerLine* line = e ? EntryLine(*mixer_, *e) : nullptr;
    const MixerControl* control = e ? EntryControl(*mixer_, *e) : nullptr;
    // The && chain dereferences line and control only after a control was found.
    const bool present = control && mixer_->ReadControlDetails(*line, *control, v) && !v.empty();
    SetEnabled({bar, caption, value}, present);
    if (!present) return;
    const QSignalBlocker block(bar);
    // Only the first channel is shown; ToneChange sets both channels of a stereo control from the
    // same slider.
    bar->setValue(v[0]);
    value->setText(QString::fromStdString(Percent(v[0])));
}

void TForm1::ShowMeters(const MeterWidgets& w, int entry) {
    std::vector<std::int32_t> v;
    const MixerControlEntry* e = entry >= 0 ? &table_.entries[static_cast<std::size_t>(entry)] : nullptr;
    const MixerLine* line = e ? EntryLine(*mixer_, *e) : nullptr;
    const MixerControl* control = e ? EntryControl(*mixer_, *e) : nullptr;
    // Meters are read with the line's channel count, whatever the control's flags.
    const bool present = control && mixer_->ReadControlDetails(MixerLine{line->name, line->channels, {}},
                                                               MixerControl{control->id, control->type, 0, 0, {}}, v);
    SetVisible({w.gauge1, w.gauge2, w.caption1, w.caption2, w.value1, w.value2}, present);
    // The group has been hidden by now when no meter could be read, so its old levels need no
    // clearing.
    if (!present || v.empty()) return;
    ShowLevel(w.gauge1, w.value1, v[0]);
    // The second gauge follows its channel only on a two-channel line with a positive reading;
    // otherwise it is set to 0.
    if (v.size() > 1 && v[1] > 0 && line->channels == 2) ShowLevel(w.gauge2, w.value2, v[1]);
    else ShowLevel(w.gauge2, w.value2, 0);
}

// The gauge itself stores the held peak between ticks. With 90000 held and a sample of 1000,
// MeterLevel gives 66021 and DecayPeak 86835, so the gauge shows 86835 and the label -9.494 dB.
void TForm1::ShowLevel(TGauge* gauge, QLabel* label, long long value) {
    const int level = MeterLevel(value);
    // A level of 0 skips the decay, so silence clears the held peak at once.
    const int shown = level == 0 ? 0 : DecayPeak(gauge->Progress(), level);
    gauge->SetProgress(shown);
    const bool saturated = shown >= MeterSaturation;
    label->setText(saturated ? "A/D Sat." : QString::fromStdString(MeterLabel(shown)));
    SetLabelColour(label, saturated);
}

void TForm1::VolumeChange(const VolumeWidgets& w, QSlider* moved, int entry) {
    if (w.lock->isChecked()) {
        QSlider* other = moved == w.left ? w.right : w.left;
        // Blocked so that the partner slider does not start a VolumeChange of its own; the one
        // write below covers both channels.
        const QSignalBlocker block(other);
        other->setValue(moved->value());
    }
    if (entry < 0 || !mixer_) return;
    const MixerControlEntry& e = table_.entries[static_cast<std::size_t>(entry)];
    int left = -1, right = -1, mute = -1;
    bool volDisabled = true, muteDisabled = true;
    // Read only to learn whether the volume can be used; the values written come from the sliders.
    if (!mixer_->ReadLineVolume(e.destination, e.source, left, right, mute, volDisabled, muteDisabled)) return;
    if (left < 0) return;  // a disabled or failed volume is never written
    // Mute -1: the mute stays as it is (writing the read selection back could deselect every source).
    mixer_->WriteLineVolume(e.destination, e.source, w.left->value(), w.right->value(), -1);
}

void TForm1::ToneChange(QSlider* bar, int entry) {
    if (entry < 0 || !mixer_) return;
    const MixerControlEntry& e = table_.entries[static_cast<std::size_t>(entry)];
    const MixerLine* line = EntryLine(*mixer_, e);
    const MixerControl* control = EntryControl(*mixer_, e);
    std::vector<std::int32_t> v;
    // The read gives v the size the control expects and keeps the values that are not changed
    // below.
    if (!control || !mixer_->ReadControlDetails(*line, *control, v) || v.empty()) return;
    v[0] = bar->value();
    if (DetailChannels(*line, *control) == 2 && v.size() > 1) v[1] = bar->value();
    mixer_->WriteControlDetails(*line, *control, v);
}

// List 2 with lock 1 belongs to the outputs, list 1 with lock 2 to the inputs.
void TForm1::CheckListBox2Click() { SourceClick(CheckListBox2, ComboBox2, CheckBox[1], false); }
void TForm1::CheckListBox1Click() { SourceClick(CheckListBox1, ComboBox1, CheckBox[2], true); }

void TForm1::SourceClick(QListWidget* box, QComboBox* combo, QCheckBox* lock, bool input) {
    lock->setChecked(false);
    const int row = box->currentRow();
    if (row < 0 || !mixer_) return;
    // Moves the sliders and meters to the clicked source, since they follow the combo.
    combo->setCurrentIndex(row);
    const auto& list = input ? table_.inputSources : table_.outputSources;
    if (row >= static_cast<int>(list.size())) return;
    const MixerControlEntry& e = table_.entries[static_cast<std::size_t>(list[static_cast<std::size_t>(row)].volumeEntry)];
    const bool checked = box->item(row)->checkState() == Qt::Checked;
    // Output: checked = playing (not muted); input: checked = selected.
    const int wanted = (checked == input) ? 1 : 0;
    // When no mute or selector can be read, held stays -1 and differs from either wanted value, so
    // the write is still tried.
    int left, right, held = -1;
    bool volDisabled, muteDisabled;
    mixer_->ReadLineVolume(e.destination, e.source, left, right, held, volDisabled, muteDisabled);
    // A click that only makes the item current writes nothing: deselecting a source that is not
    // selected would deselect every source of a selector, and so silence the recording.
    if (held != wanted)
        mixer_->WriteLineVolume(e.destination, e.source, -1, -1, wanted);
    // The ticks show what the mixer holds: a selector may keep its item, or move another.
    AudioMixer1ControlChange(AudioMixer1, mixer_->MixerID(), -1);
}

// Ignores which control changed and rereads the mute or selection of each listed source, because
// choosing one item of a selector also changes others. FormCreate and SourceClick call it directly
// for the same refresh.
void TForm1::AudioMixer1ControlChange(TAudioMixer*, int, int) {
    if (!mixer_) return;
    auto refresh = [this](const std::vector<SourceListEntry>& list, QListWidget* box, bool input) {
        // setCheckState emits itemChanged, which leads to SourceClick and from there back to this
        // handler; the blocker breaks that circle.
        const QSignalBlocker block(box);
        for (int i = 0; i < static_cast<int>(list.size()) && i < box->count(); ++i) {
            const MixerControlEntry& e = table_.entries[static_cast<std::size_t>(list[static_cast<std::size_t>(i)].volumeEntry)];
            int left, right, mute = -1;
            bool volDisabled, muteDisabled;
            mixer_->ReadLineVolume(e.destination, e.source, left, right, mute, volDisabled, muteDisabled);
            // A value of -1, where nothing could be read, ticks the source in both lists.
            const bool checked = input ? mute != 0 : mute != 1;
            box->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    };
    refresh(table_.outputSources, CheckListBox2, false);
    refresh(table_.inputSources, CheckListBox1, true);
}

}  // namespace velquor::mixer
