#include "core/windows/AdjAudioHard.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/files/ReaderChecks.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/HardwareAdjustment.h"
#include "platform/Paths.h"

namespace velquor {

TAdjAudioHard* AdjAudioHard = nullptr;

namespace {

const char* const PageCaptions[AdjustPageCount] = {"16 bit INPUT", "24 bit INPUT (Mode 1)", "24 bit INPUT (Mode 2)"};
const char* const GroupCaptions[AdjustGroupsPerPage] = {"MLS MONO ", "MLS STEREO ", "SINE MONO ", "SINE STEREO "};
const char* const RowCaptions[AdjustRowsPerGroup] = {"4K", "8K", "16K", "32K", "64K", "128K", "256K"};

std::string dataFolder() { return (ExecutableFolder() / "Data").string(); }

}  // namespace

TAdjAudioHard::TAdjAudioHard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("AdjAudioHard");
    setWindowTitle("Audio Hardware Adjustment");
    setModal(true);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName("PageControl1");
    for (int p = 0; p < AdjustPageCount; ++p) pageControl_->addTab(buildPage(p), PageCaptions[p]);

    loadButton_ = new QPushButton("Load", this);
    loadButton_->setObjectName("LoadAH");
    saveButton_ = new QPushButton("Save", this);
    saveButton_->setObjectName("SaveAH");
    closeButton_ = new QPushButton("Close", this);
    closeButton_->setObjectName("Button3");
    connect(loadButton_, &QPushButton::clicked, this, &TAdjAudioHard::LoadAHClick);
    connect(saveButton_, &QPushButton::clicked, this, &TAdjAudioHard::SaveAHClick);
    connect(closeButton_, &QPushButton::clicked, this, &TAdjAudioHard::Button3Click);

    // No default button: Enter in a cell presses nothing. Qt would make the
    // page's "Set page values to zero" the default and clear the values typed.
    for (QPushButton* b : {loadButton_, saveButton_, closeButton_}) b->setAutoDefault(false);
    for (QPushButton* b : zeroButtons_) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loadButton_);
    buttons->addWidget(saveButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageControl_);
    layout->addLayout(buttons);
}

QWidget* TAdjAudioHard::buildPage(int page) {
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    for (int g = 0; g < AdjustGroupsPerPage; ++g) {
        auto* box = new QGroupBox(GroupCaptions[g], widget);
        auto* rows = new QGridLayout(box);
        rows->addWidget(new QLabel("Add", box), 0, 1);
        for (int r = 0; r < AdjustRowsPerGroup; ++r) {
            const int index = (page * AdjustGroupsPerPage + g) * AdjustRowsPerGroup + r;
            auto* spin = new QSpinBox(box);
            spin->setObjectName(QString("SpinEdit%1").arg(index + 1));
            spin->setRange(AdjustMinValue, AdjustMaxValue);
            spin->setValue(0);
            // Only the arrows change a value.
            if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);
            spin->setAutoFillBackground(true);
            spins_[index] = spin;
            rows->addWidget(new QLabel(RowCaptions[r], box), r + 1, 0);
            rows->addWidget(spin, r + 1, 1);
        }
        grid->addWidget(box, 0, g);
    }
    auto* zero = new QPushButton("Set page values to zero", widget);
    zero->setObjectName(QString("Button%1").arg(page + 4));
    connect(zero, &QPushButton::clicked, this, [this, page] { ZeroPageClick(page); });
    zeroButtons_[page] = zero;
    grid->addWidget(zero, 1, 0, 1, AdjustGroupsPerPage, Qt::AlignLeft);
    return widget;
}

void TAdjAudioHard::ShowAdjustTable() {
    for (int i = 0; i < AdjustCellCount; ++i) spins_[i]->setValue(AdjustCell(i));
}

void TAdjAudioHard::ReadAdjustControls() {
    for (int i = 0; i < AdjustCellCount; ++i) AdjustCell(i) = spins_[i]->value();
    Displace_16_LR = Displace_24_1_LR = Displace_24_2_LR = 0;
}

void TAdjAudioHard::FormActivate() {
    if (!ReadAndWriteBackAdjustTable(Settings())) ReportUnwritableIniFile(Settings());
    ShowAdjustTable();
}

QColor TAdjAudioHard::NormalCellColour() const { return palette().color(QPalette::Base); }

QColor TAdjAudioHard::MarkedCellColour() const { return palette().color(QPalette::Window).darker(115); }

void TAdjAudioHard::FormPaint() {
    const int page = AdjustPageOfBits(PcmInBits);
    if (page >= 0) pageControl_->setCurrentIndex(page);
    for (QSpinBox* spin : spins_) {
        QPalette pal = spin->palette();
        pal.setColor(QPalette::Base, NormalCellColour());
        spin->setPalette(pal);
    }
    // The family the input-buffer plan takes its cell from: the SINE cells for
    // the periods of 2^n + 1 samples, the MLS cells for the others (a long
    // custom signal included), so the marked cell is the one that acts.
    const int cell = CurrentAdjustCell(PcmInBits, PcmInChannels, PcmInBytesInBuffer, AddedInputSamples == 2);
    if (cell >= 0) {
        QPalette pal = spins_[cell]->palette();
        pal.setColor(QPalette::Base, MarkedCellColour());
        spins_[cell]->setPalette(pal);
    }
}

void TAdjAudioHard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
    FormPaint();
}

void TAdjAudioHard::Button3Click() {
    ReadAdjustControls();
    if (!WriteAdjustTable(Settings())) ReportUnwritableIniFile(Settings());
    accept();
}

void TAdjAudioHard::SaveAHClick() {
    const std::string file = chooseFile_ ? chooseFile_(true, dataFolder()) : defaultChooseFile(true, dataFolder());
    if (file.empty()) return;
    ReadAdjustControls();
    IniFile ini(file);
    if (!WriteAdjustFile(ini)) ReportUnwritableIniFile(ini);
}

void TAdjAudioHard::LoadAHClick() {
    const std::string file = chooseFile_ ? chooseFile_(false, dataFolder()) : defaultChooseFile(false, dataFolder());
    if (file.empty()) return;
    IniFile ini(file);
    ReadAdjustTable(ini);
    ShowAdjustTable();
}

void TAdjAudioHard::ZeroPageClick(int page) {
    ZeroAdjustPage(page);
    // Only this page's controls: edits on the other pages are not stored yet and must survive.
    const int perPage = AdjustGroupsPerPage * AdjustRowsPerGroup;
    for (int i = page * perPage; i < (page + 1) * perPage; ++i) spins_[i]->setValue(0);
}

std::string TAdjAudioHard::defaultChooseFile(bool save, const std::string& folder) {
    QFileDialog dialog(this, save ? "Save" : "Open", QString::fromStdString(folder), "INI Files (*.ini)");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("ini");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace velquor
