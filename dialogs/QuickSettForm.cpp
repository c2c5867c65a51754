/*
 * Fills a settings dialog from the store each time it is shown and writes the choices back when
 * the user applies them. A show event runs FormShow, so edits left behind by a cancel are replaced
 * by the stored values. Button1Click moves each choice into the shared globals and the store
 * together, then closes. The sampling part goes through applySampling, which is skipped while
 * Recording or Playing is set because it plans and clears the input buffers. Two functions convert
 * between positions in the block list and block counts, and both the filling and the applying
 * depend on them being exact inverses.
 */
#include "dialogs/QuickSettForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/engine/InputBufferPlan.h"
#include "core/engine/WaveIO.h"
#include "core/shared/DeviceState.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogHost.h"
#include "platform/MessageBox.h"

namespace velquor {

TQuickSettForm* QuickSettForm = nullptr;

namespace {

// Entry i belongs to list item 16 + i. Both conversions below rely on this order, and a new entry
// also means changing their limits 6 and 22 and the loop that fills ComboBox3.
constexpr int LargeCounts[] = {32, 64, 128, 256, 1024, 4096};

// A titled group of exclusive radio buttons, laid out in a row.
QGroupBox* radioGroup(QWidget* parent, const char* title, std::initializer_list<const char*> items,
                      QRadioButton** out) {
    // The box belongs to the parent, and the row, the group and the buttons belong to the box, so
    // Qt deletes them all with the dialog. The caller's array must have room for one pointer per
    // item.
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int i = 0;
    for (const char* text : items) {
        out[i] = new QRadioButton(text, box);
        group->addButton(out[i], i);
        row->addWidget(out[i]);
        ++i;
    }
    return box;
}

// Gives 0 when no button is checked, so the result can be stored as it is.
int checkedIndex(QRadioButton* const* buttons, int n) {
    for (int i = 0; i < n; ++i)
        if (buttons[i]->isChecked()) return i;
    return 0;
}

// A stored number outside the group picks the nearest end: 5 in a group of three checks button 2,
// and -1 checks button 0.
void check(QRadioButton* const* buttons, int n, int index) { buttons[std::clamp(index, 0, n - 1)]->setChecked(true); }

}  // namespace

// A count of 8 gives item 7 and 256 gives item 16 + 3 = 19. A count such as 20 gives -1, which
// leaves the combo box without a selection.
int BlocksItemOfCount(int count) {
    if (count >= 1 && count <= 16) return count - 1;
    for (int i = 0; i < 6; ++i)
        if (LargeCounts[i] == count) return 16 + i;
    return -1;
}

// Item 19 gives LargeCounts[3] = 256. The -1 of an empty selection comes back as -1, which tells
// applySampling to keep the present count.
int BlocksCountOfItem(int item) {
    if (item >= 0 && item < 16) return item + 1;
    if (item >= 16 && item < 22) return LargeCounts[item - 16];
    return -1;
}

TQuickSettForm::TQuickSettForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName("QuickSettForm");
    setWindowTitle("Quick Settings");
    ComboBox3 = new QComboBox(this);
    // The texts come from the conversion itself, so a position in the list and the count it stands
    // for cannot drift apart.
    for (int i = 0; i < 22; ++i) ComboBox3->addItem(QString::number(BlocksCountOfItem(i)));
    RadioButton5 = new QRadioButton("Repeat", this);
    RadioButton6 = new QRadioButton("Average", this);
    SubModeAver = new QComboBox(this);
    SubModeAver->addItems({"Complex", "Power"});
    ComboBox4 = new QComboBox(this);
    for (int i = 1; i <= 8; ++i) ComboBox4->addItem(QString::number(i));
    ComboBox6 = new QComboBox(this);
    // The position in this list is the number stored as WeighWind. Changing the order would give
    // settings already stored another meaning.
    ComboBox6->addItems({"Rectangular", "Bartlett", "Blackman-Harris", "Hanning", "Hamming", "Blackman"});
    Button1 = new QPushButton("Apply and Close", this);
    Button2 = new QPushButton("Note", this);
    Button3 = new QPushButton("Cancel", this);

    auto* sampling = SamplingGroup = new QGroupBox("Sampling ", this);
    auto* s = new QGridLayout(sampling);
    s->addWidget(new QLabel("Block", sampling), 0, 0);
    s->addWidget(ComboBox3, 0, 1);
    s->addWidget(RadioButton5, 1, 0);
    s->addWidget(RadioButton6, 1, 1);
    s->addWidget(new QLabel("Frequency Average: ", sampling), 2, 0);
    s->addWidget(SubModeAver, 2, 1);
    s->addWidget(new QLabel("Step", sampling), 3, 0);
    s->addWidget(ComboBox4, 3, 1);
    s->addWidget(Button2, 3, 2);
    auto* weighting = new QGroupBox("Weighting Window ", this);
    auto* w = new QVBoxLayout(weighting);
    w->addWidget(ComboBox6);
    w->addWidget(radioGroup(weighting, "Window type", {"Full", "Half-left", "Half-right"}, RadioGroup2));
    auto* channels = new QGroupBox("Cursor selection channel assignements ", this);
    auto* c = new QVBoxLayout(channels);
    c->addWidget(radioGroup(channels, "Scope Sel. Channel ", {"1 (L)", "2 (R)"}, RadioGroup9));
    c->addWidget(radioGroup(channels, "IR A Sel. Channel ", {"1 (L)", "2 (R)"}, RadioGroup10));
    c->addWidget(radioGroup(channels, "IR B Sel. Channel ", {"1 (L)", "2 (R)"}, RadioGroup11));
    auto* layout = new QGridLayout(this);
    layout->addWidget(sampling, 0, 0);
    layout->addWidget(weighting, 0, 1);
    layout->addWidget(channels, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TQuickSettForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TQuickSettForm::FormShow() {
    IniFile& store = Settings();
    // The lock is set only when the dialog is shown. A cycle may start while it is open, which is
    // why Button1Click tests the same flags again.
    SamplingGroup->setEnabled(!(Recording || Playing));
    ComboBox3->setCurrentIndex(BlocksItemOfCount(store.ReadInteger("General", "BlocksToBeAveraged", 4)));
    const bool average = store.ReadBool("General", "Average-Repeat", false);
    RadioButton6->setChecked(average);
    RadioButton5->setChecked(!average);
    SubModeAver->setCurrentIndex(std::clamp(store.ReadInteger("General", "SubModeAverage", 0), 0, 1));
    // The store holds the step as 1..8 and the list counts from 0: the default 2 selects item 1,
    // and a stored 12 is limited to 8, item 7.
    ComboBox4->setCurrentIndex(std::clamp(store.ReadInteger("General", "StepBlocks", 2), 1, 8) - 1);
    // A window the list does not hold (Adrienne) selects nothing, and stays until the user picks one.
    const int window = store.ReadInteger("FFTFHT", "WeighWind", 0);
    ComboBox6->setCurrentIndex(window >= 0 && window < ComboBox6->count() ? window : -1);
    check(RadioGroup2, 3, store.ReadInteger("FFTFHT", "WeighWindType", 0));
    const auto stored = StoredSelectionChannels();
    // Entry i of the stored selections and group i of channelGroups must mean the same selection.
    // Button1Click pairs them in the same way.
    for (std::size_t i = 0; i < stored.size(); ++i)
        check(channelGroups()[i], 2, store.ReadInteger("FFTFHT", stored[i].key, 0));
}

void TQuickSettForm::Button1Click() {
    IniFile& store = Settings();
    // The window and channels serve a running analyser too; the sampling values would re-plan
    // and clear the input under the pass being recorded, and mix two modes into one average.
    if (!(Recording || Playing)) applySampling(store);
    const auto stored = StoredSelectionChannels();
    // The selections take their new channels before StoreSelectionChannels is called with the
    // store.
    for (std::size_t i = 0; i < stored.size(); ++i) stored[i].selection.Channel = checkedIndex(channelGroups()[i], 2);
    StoreSelectionChannels(store);
    // With nothing selected, both the global and the stored window keep their values, so a window
    // that is not in the list survives an apply.
    if (ComboBox6->currentIndex() >= 0) {
        WeighWind = ComboBox6->currentIndex();
        store.WriteInteger("FFTFHT", "WeighWind", WeighWind);
    }
    WeighWindType = checkedIndex(RadioGroup2, 3);
    store.WriteInteger("FFTFHT", "WeighWindType", WeighWindType);
    accept();
}

// Must run only while no cycle is active, which the caller checks. Each value goes to its global
// and the store, and the host is told of the block item and the averaging mode so that its display
// follows.
void TQuickSettForm::applySampling(IniFile& store) {
    DialogHost& host = CurrentDialogHost();
    const int blocks = BlocksCountOfItem(ComboBox3->currentIndex());
    if (blocks > 0) {
        BlocksToBeAveraged = blocks;
        store.WriteInteger("General", "BlocksToBeAveraged", blocks);
        host.SelectBlocksItem(ComboBox3->currentIndex());
    }
    AverageRepeat = RadioButton6->isChecked();
    store.WriteBool("General", "Average-Repeat", AverageRepeat);
    host.ShowAverageMode(AverageRepeat ? "Average" : "Repeat");
    SubModeAverage = SubModeAver->currentIndex();
    store.WriteInteger("General", "SubModeAverage", SubModeAverage);
    StepBlocks = ComboBox4->currentIndex() + 1;
    store.WriteInteger("General", "StepBlocks", StepBlocks);
    // StepBlocks must already hold the new value, since the plan takes it as an argument. The
    // clearing comes last, so that it works on RecBuffer as the planning leaves it.
    PlanInputBuffers(PcmInBytesInBuffer, PcmInChannels, PcmInBits, StepBlocks);
    ClearBuffer(RecBuffer, 2 * PcmInBytesInBuffer);
}

void TQuickSettForm::Button2Click() {
    MessageDlg("Be careful setting this value!\rThis is the number of wait blocks between each sampling cycle.\rA value "
               "too low could make the program unstable.\r\rIn this case press BREAK or CONTROL-BREAK and wait the "
               "end of the measurement cycle.",
               MsgType::Information);
}

// Nothing is written. The edited controls keep their state only until the next show reads the
// store again.
void TQuickSettForm::Button3Click() { reject(); }

}  // namespace velquor
