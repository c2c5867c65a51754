#include "dialogs/LoadWinForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogHost.h"
#include "dialogs/DialogValues.h"
#include "dialogs/FileDialogParts.h"
#include "dialogs/FolderFileView.h"
#include "dialogs/LoadFileInformation.h"
#include "dialogs/LoadOpen.h"
#include "platform/AsciiCase.h"
#include "platform/Paths.h"

namespace velquor {

TLoadWinForm* LoadWinForm = nullptr;

namespace {
constexpr const char* MruPrefix = "MRU+++";

std::string defaultDataFolder() { return (ExecutableFolder() / "Data").string() + "/"; }
}  // namespace

TLoadWinForm::TLoadWinForm(QWidget* parent) : QDialog(parent) {
    setObjectName("LoadWinForm");
    setWindowTitle("Load...");
    Files = new FolderFileView(this);
    Button1 = new QPushButton("Set current directory as Default", this);
    Edit1 = new QLineEdit(this);
    LoadButton = new QPushButton("Open", this);
    FilterComboBox1 = new QComboBox(this);
    Cancel = new QPushButton("Cancel", this);
    // No default button: Enter after a typed file name presses nothing. Qt would
    // make the first button the default, and Enter stored the folder as the
    // default data folder instead.
    for (QPushButton* b : {Button1, LoadButton, Cancel}) b->setAutoDefault(false);

    auto* info = Info = new FileInfoGroup(this);
    Label4 = info->Kind;
    Label3 = info->Bits;
    Label12 = info->Channels;
    Label13 = info->Rate;
    Label6 = info->Size;
    Label7 = info->Line1;
    Label8 = info->Line2;
    Memo1 = info->Comment;
    Memo1->setReadOnly(true);
    ReadOnly = new QCheckBox("Read Only", this);
    Hidden = new QCheckBox("Hidden", this);
    Archive = new QCheckBox("Archive", this);
    System = new QCheckBox("System", this);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* box : {ReadOnly, Hidden, Archive, System}) {
        box->setEnabled(false);
        boxes->addWidget(box);
    }
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(Button1);
    auto* right = new QVBoxLayout;
    right->addWidget(info, 1);
    right->addLayout(boxes);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(FileChooserColumn(Files, {defaultRow}, Edit1, LoadButton, FilterComboBox1, Cancel), 3);
    layout->addLayout(right, 2);
    resize(760, 420);

    Files->SetFolder(Settings().ReadString("CalibComp", "DefDataDir", defaultDataFolder()));
    setFileTypes(true, {});
    Files->onFileClicked = [this] { FileListBox1Click(); };
    Files->onFileDoubleClicked = [this] { LoadButtonClick(); };
    Files->onFolderChanged = [this] { clearInformation(); };
    connect(FilterComboBox1, &QComboBox::activated, this, [this] { FilterComboBox1Change(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLoadWinForm::setFileTypes(bool all, const std::string& mruExtension) {
    FillFileTypes(FilterComboBox1, all ? LoadFileTypes() : std::vector{LoadFileTypeOfExtension(mruExtension)});
    Files->SetMask(FilterComboBox1->currentData().toString().toStdString());
}

void TLoadWinForm::clearInformation() {
    Info->Clear();
    Edit1->clear();
}

void TLoadWinForm::Prepare() {
    prepared_ = true;
    const std::string folder = Settings().ReadString("CalibComp", "DefDataDir", LastDataDir);
    Files->SetFolder(folder);
    setFileTypes(true, {});
    clearInformation();
    missingRecentFolder_.clear();
    if (MRUFileName.size() <= 6 || MRUFileName.rfind(MruPrefix, 0) != 0) return;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) missingRecentFolder_ = folder;
    setFileTypes(false, AsciiUpper(MRUFileExt));
    MRUFileName.erase(0, 6);
    Edit1->setText(QString::fromStdString(MRUFileName));
    Files->SelectFile(MRUFileName);
    FileListBox1Click();
}

int TLoadWinForm::Execute() {
    Prepare();
    if (fromRecentList() && !MRUFilesShowOpenDialog1Checked) {
        LoadButtonClick();
        if (result() == QDialog::Accepted) return QDialog::Accepted;
    }
    const int code = exec();
    prepared_ = false;
    return code;
}

void TLoadWinForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!prepared_) Prepare();
}

void TLoadWinForm::done(int result) {
    LastDataDir = Files->Folder();
    prepared_ = false;
    QDialog::done(result);
}

std::string TLoadWinForm::chosenExtension() const {
    return MaskExtension(FilterComboBox1->currentData().toString().toStdString());
}

std::string TLoadWinForm::extension() const {
    if (fromRecentList()) {
        return "." + AsciiLower(MRUFileExt);
    }
    return chosenExtension();
}

void TLoadWinForm::FileListBox1Click() {
    std::string name = MRUFileName;
    if (!fromRecentList()) {
        name = Files->SelectedName();
        Edit1->setText(QString::fromStdString(name));
    }
    const FileInfoView v = ReadFileInformation(JoinFolder(fileFolder(), name), extension());
    Info->ShowLines({v.Label4, v.Label3, v.Label12, v.Label13, v.Label6, v.Label7, v.Label8});
    Memo1->setPlainText(QString::fromStdString(v.Comment));
    ReadOnly->setChecked(v.ReadOnly);
    Hidden->setChecked(v.Hidden);
    LoadButton->setEnabled(v.LoadEnabled || v.Label4.empty());
}

void TLoadWinForm::LoadButtonClick() {
    const std::string ext = chosenExtension();
    // A file the information refused keeps Open disabled, also after a double-click.
    const bool enabled = LoadButton->isEnabled();
    LoadButton->setEnabled(false);
    LoadButton->setText("Loading...");
    const bool loaded = OpenLoadFile({fileFolder(), Edit1->text().toStdString(), ext, MRUFileName});
    LoadButton->setText("Open");
    LoadButton->setEnabled(enabled);
    if (loaded) accept();
}

void TLoadWinForm::FilterComboBox1Change() {
    Files->SetMask(FilterComboBox1->currentData().toString().toStdString());
    clearInformation();
}

std::string TLoadWinForm::fileFolder() const {
    // A file of the same name in the folder shown before is another file.
    return fromRecentList() && !missingRecentFolder_.empty() ? missingRecentFolder_ : Files->Folder();
}

void TLoadWinForm::Button1Click() { Settings().WriteString("CalibComp", "DefDataDir", Files->Folder()); }

void LoadPresetFile(TLoadWinForm& form, const std::string& presetName, const std::string& ext) {
    form.MRUFileName = presetName;
    form.MRUFileExt = ext;
    form.Execute();
}

}  // namespace velquor
