#include "dialogs/LoadWinForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FolderFileView.h"
#include "dialogs/LoadFileInformation.h"
#include "dialogs/LoadOpen.h"
#include "platform/Paths.h"

namespace velquor {

TLoadWinForm* LoadWinForm = nullptr;

namespace {
constexpr const char* MruPrefix = "MRU+++";

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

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

    auto* info = new QGroupBox("File Info ", this);
    Label4 = new QLabel(info);
    Label3 = new QLabel(info);
    Label12 = new QLabel(info);
    Label13 = new QLabel(info);
    Label6 = new QLabel(info);
    Label7 = new QLabel(info);
    Label8 = new QLabel(info);
    Memo1 = new QPlainTextEdit(info);
    Memo1->setReadOnly(true);
    ReadOnly = new QCheckBox("Read Only", this);
    Hidden = new QCheckBox("Hidden", this);
    Archive = new QCheckBox("Archive", this);
    System = new QCheckBox("System", this);
    for (QCheckBox* box : {ReadOnly, Hidden, Archive, System}) box->setEnabled(false);

    auto* infoLayout = new QGridLayout(info);
    infoLayout->addWidget(Label4, 0, 0, 1, 2);
    infoLayout->addWidget(new QLabel("Format:", info), 1, 0);
    infoLayout->addWidget(Label3, 1, 1);
    infoLayout->addWidget(Label12, 2, 1);
    infoLayout->addWidget(Label13, 3, 1);
    infoLayout->addWidget(Label6, 4, 1);
    infoLayout->addWidget(Label7, 5, 0, 1, 2);
    infoLayout->addWidget(Label8, 6, 0, 1, 2);
    infoLayout->addWidget(new QLabel("Comment:", info), 7, 0);
    infoLayout->addWidget(Memo1, 8, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(Files, 1);
    left->addWidget(Button1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("File name:", this));
    nameRow->addWidget(Edit1, 1);
    nameRow->addWidget(LoadButton);
    left->addLayout(nameRow);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel("File type:", this));
    typeRow->addWidget(FilterComboBox1, 1);
    typeRow->addWidget(Cancel);
    left->addLayout(typeRow);
    auto* right = new QVBoxLayout;
    right->addWidget(info, 1);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* box : {ReadOnly, Hidden, Archive, System}) boxes->addWidget(box);
    right->addLayout(boxes);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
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
    FilterComboBox1->clear();
    if (all) {
        for (const FileTypeEntry& e : LoadFileTypes())
            FilterComboBox1->addItem(QString::fromStdString(e.text), QString::fromStdString(e.mask));
    } else {
        const FileTypeEntry e = LoadFileTypeOfExtension(mruExtension);
        FilterComboBox1->addItem(QString::fromStdString(e.text), QString::fromStdString(e.mask));
    }
    FilterComboBox1->setCurrentIndex(0);
    Files->SetMask(FilterComboBox1->currentData().toString().toStdString());
}

void TLoadWinForm::clearInformation() {
    for (QLabel* l : {Label4, Label3, Label12, Label13, Label6, Label7, Label8}) l->clear();
    Memo1->clear();
    Edit1->clear();
}

void TLoadWinForm::Prepare() {
    prepared_ = true;
    Files->SetFolder(Settings().ReadString("CalibComp", "DefDataDir", LastDataDir));
    setFileTypes(true, {});
    clearInformation();
    if (MRUFileName.size() <= 6 || MRUFileName.rfind(MruPrefix, 0) != 0) return;
    setFileTypes(false, upper(MRUFileExt));
    MRUFileName.erase(0, 6);
    Edit1->setText(QString::fromStdString(MRUFileName));
    Files->SelectFile(MRUFileName);
    FileListBox1Click();
}

int TLoadWinForm::Execute() {
    Prepare();
    if (fromRecentList() && !Settings().ReadBool("FOptions", "MRUFilesShowOpenDialog1Checked", true)) {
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
        std::string ext = "." + MRUFileExt;
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        return ext;
    }
    return chosenExtension();
}

void TLoadWinForm::FileListBox1Click() {
    std::string name = MRUFileName;
    if (!fromRecentList()) {
        name = Files->SelectedName();
        Edit1->setText(QString::fromStdString(name));
    }
    const FileInfoView v = ReadFileInformation(JoinFolder(Files->Folder(), name), extension());
    Label4->setText(QString::fromStdString(v.Label4));
    Label3->setText(QString::fromStdString(v.Label3));
    Label12->setText(QString::fromStdString(v.Label12));
    Label13->setText(QString::fromStdString(v.Label13));
    Label6->setText(QString::fromStdString(v.Label6));
    Label7->setText(QString::fromStdString(v.Label7));
    Label8->setText(QString::fromStdString(v.Label8));
    Memo1->setPlainText(QString::fromStdString(v.Comment));
    ReadOnly->setChecked(v.ReadOnly);
    Hidden->setChecked(v.Hidden);
    LoadButton->setEnabled(v.LoadEnabled || v.Label4.empty());
}

void TLoadWinForm::LoadButtonClick() {
    const std::string ext = chosenExtension();
    LoadButton->setEnabled(false);
    LoadButton->setText("Loading...");
    const bool loaded = OpenLoadFile({Files->Folder(), Edit1->text().toStdString(), ext, MRUFileName});
    LoadButton->setText("Open");
    LoadButton->setEnabled(true);
    if (loaded) accept();
}

void TLoadWinForm::FilterComboBox1Change() {
    Files->SetMask(FilterComboBox1->currentData().toString().toStdString());
    clearInformation();
}

void TLoadWinForm::Button1Click() { Settings().WriteString("CalibComp", "DefDataDir", Files->Folder()); }

void LoadRecentFile(TLoadWinForm& form, const std::string& fullName) {
    const std::filesystem::path path(fullName);
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    const std::string saved = Settings().ReadString("CalibComp", "DefDataDir", LastDataDir);
    Settings().WriteString("CalibComp", "DefDataDir", path.parent_path().string());
    form.MRUFileName = "MRU+++" + path.filename().string();
    form.MRUFileExt = ext;
    {
        PluginFormsMinimized around;
        form.Execute();
    }
    Settings().WriteString("CalibComp", "DefDataDir", saved);
}

}  // namespace velquor
