/*
 * Edits a few stored program options through working copies. The check boxes and mixer buttons
 * change only splash_, fdTest_ and mixer_, which writeWorkingCopies puts into the settings. The
 * mixer path is the exception: every edit of it goes straight to the global and the store. Showing
 * or activating the window reloads everything from the store, which drops choices not yet written.
 * A separate button stores a fixed audio set and closes the program.
 */
#include "dialogs/Tweaks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/shared/SettingsStore.h"
#include "dialogs/DialogHost.h"
#include "platform/MessageBox.h"

namespace velquor {

TTweaks* Tweaks = nullptr;

void WriteDefaultAudioSet() {
    IniFile& store = Settings();
    store.WriteInteger("MLS", "Type", 2);
    // The FFT length is stored as a power of two: 12 stands for 2^12 = 4096 points, the 4K of the
    // dialog's text.
    store.WriteInteger("FFTFHT", "OrdineFFT", 12);
    store.WriteInteger("General", "StepBlocks", 4);
    store.WriteInteger("General", "BlocksToBeAveraged", 1);
    // A mono sample of 16 bits takes 2 bytes, so 8192 bytes hold 4096 samples.
    WritePcmInFormat(1, 48000, 16, 8192);
    WritePcmOutFormat(1, 48000, 16, 8190);  // the host's own output default
}

TTweaks::TTweaks(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("Tweaks");
    setWindowTitle("Velquor Tweak");
    setStyleSheet("QDialog { background: white; }");
    auto* description = new QLabel("Set default values:\n- In/Out Sampling frequency: 48 Khz\n- In/Out: 1 channel\n"
                                   "- In/Out buffer length: 4K samples\n- FFT length: 4K points\n- Cycle blocks: 1\n"
                                   "- Step value: 4",
                                   this);
    SetButton = new QPushButton("Set and Close Velquor", this);
    DisableFDCheckBox = new QCheckBox("Disable Full-Duplex test when \"Settings Window\" is opened", this);
    QuickStartCheckBox = new QCheckBox("Quick Velquor start. Don't ask \"Quit?\" when exit", this);
    auto* mixerBox = new QGroupBox("Mixer Application ", this);
    auto* mixerLayout = new QVBoxLayout(mixerBox);
    auto* group = new QButtonGroup(mixerBox);
    const char* items[] = {"None Selected", "Standard Windows Mixer Application", "Velquor Internal Mixer Application",
                           "Mixer provided by manufacturer of the audio device (recommended)"};
    for (int i = 0; i < 4; ++i) {
        MixerSel[i] = new QRadioButton(items[i], mixerBox);
        group->addButton(MixerSel[i], i);
        mixerLayout->addWidget(MixerSel[i]);
    }
    Edit1 = new QLineEdit(mixerBox);
    Button1 = new QPushButton("Browse", mixerBox);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Edit1, 1);
    pathRow->addWidget(Button1);
    mixerLayout->addLayout(pathRow);
    CloseVelquorButton = new QPushButton("Close Velquor", this);
    CloseButton = new QPushButton("Close this window", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addWidget(SetButton);
    layout->addWidget(DisableFDCheckBox);
    layout->addWidget(QuickStartCheckBox);
    layout->addWidget(mixerBox);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(CloseVelquorButton);
    closeRow->addWidget(CloseButton);
    layout->addLayout(closeRow);
    resize(371, 375);

    chooseProgram = [this] { return QFileDialog::getOpenFileName(this, "Open", {}, "Programs (*)").toStdString(); };
    // Both check boxes are worded as the opposite of what is stored: ticking quick start makes
    // splash_ false, and ticking the disable box makes fdTest_ false.
    connect(QuickStartCheckBox, &QCheckBox::toggled, this, [this](bool on) { splash_ = !on; });
    connect(DisableFDCheckBox, &QCheckBox::toggled, this, [this](bool on) { fdTest_ = !on; });
    // A change of choice signals twice, once for the button going off and once for the one going
    // on; only the second carries the new id. The ids 0 to 3 are also the indexes into MixerSel
    // and the stored numbers.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) mixer_ = id;
    });
    // Runs for setText as well as for typing, so a path picked with Browse is stored without
    // further code.
    connect(Edit1, &QLineEdit::textChanged, this, [](const QString& text) {
        ExternalMixerApplication = text.toStdString();
        Settings().WriteString("General", "ExternalMixerApplication", ExternalMixerApplication);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    connect(CloseVelquorButton, &QPushButton::clicked, this, [this] { CloseVelquorButtonClick(); });
    connect(SetButton, &QPushButton::clicked, this, [this] { SetButtonClick(); });
}

void TTweaks::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ReadStoredValues();
}

bool TTweaks::event(QEvent* event) {
    // Uncovered again: the stored values come back, as at every showing.
    if (event->type() == QEvent::WindowActivate && isVisible()) ReadStoredValues();
    return QDialog::event(event);
}

// Keys not in the store read as splash on, test on, mixer 0 and an empty path. The members are
// assigned directly besides setting the controls, because setChecked sends no signal when the
// state is already right.
void TTweaks::ReadStoredValues() {
    IniFile& store = Settings();
    const bool splash = store.ReadBool("Private", "DoSplash", true);
    const bool fdTest = store.ReadBool("General", "DoFDTest", true);
    // The clamp keeps the index inside MixerSel whatever the settings hold: 7 becomes 3 and -1
    // becomes 0.
    const int mixer = std::clamp(store.ReadInteger("General", "MixerSelection", 0), 0, 3);
    const std::string path = store.ReadString("General", "ExternalMixerApplication", "");
    // Setting a different text fires textChanged, which writes the path back to the store; the
    // comparison avoids that when nothing differs.
    if (Edit1->text().toStdString() != path) Edit1->setText(QString::fromStdString(path));
    MixerSel[mixer]->setChecked(true);
    mixer_ = mixer;
    QuickStartCheckBox->setChecked(!splash);
    splash_ = splash;
    DisableFDCheckBox->setChecked(!fdTest);
    fdTest_ = fdTest;
}

// A cancelled choice comes back empty and keeps the present path.
void TTweaks::Button1Click() {
    const std::string chosen = chooseProgram ? chooseProgram() : std::string();
    if (!chosen.empty()) Edit1->setText(QString::fromStdString(chosen));
}

// The full-duplex flag also goes to its global, so it counts in the running program at once. The
// splash setting goes to the store alone, and the MixerSelection global is left to the caller.
void TTweaks::writeWorkingCopies() {
    IniFile& store = Settings();
    store.WriteBool("Private", "DoSplash", splash_);
    store.WriteBool("General", "DoFDTest", fdTest_);
    store.WriteInteger("General", "MixerSelection", mixer_);
    DoFDTest = fdTest_;
}

void TTweaks::CloseButtonClick() {
    MessageDlg("Some options will be enabled next time Velquor is started", MsgType::Information);
    writeWorkingCopies();
    MixerSelection = mixer_;
    close();
}

// This window is flagged to stay on top, so it closes before the main window is asked to, and
// cannot cover anything that request shows.
void TTweaks::CloseVelquorButtonClick() {
    writeWorkingCopies();
    ExternalMixerApplication = Edit1->text().toStdString();
    Settings().WriteString("General", "ExternalMixerApplication", ExternalMixerApplication);
    close();
    CurrentDialogHost().CloseMainWindow();
}

// Leaves the working copies unwritten: ticks and mixer choices made since the last reload are not
// stored on this route.
void TTweaks::SetButtonClick() {
    WriteDefaultAudioSet();
    close();
    CurrentDialogHost().CloseMainWindow();
}

}  // namespace velquor
