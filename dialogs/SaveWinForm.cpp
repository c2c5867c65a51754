/*
 * Saves the active window's data through a file chooser whose contents depend on that window's
 * kind. Prepare asks the host for the kind, then fills the type list and the information labels. A
 * change of type sets the file mask, the suggested name and the precision note, and a save hands
 * kind, path, extension and comment to SaveWindowData. The prepared_ flag limits that setup to
 * once per showing, and done clears it for the next.
 */
#include "dialogs/SaveWinForm.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogHost.h"
#include "dialogs/FileDialogParts.h"
#include "dialogs/FolderFileView.h"
#include "dialogs/LocaleNumbers.h"
#include "dialogs/SaveActions.h"
#include "dialogs/WeightAssocForm.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace velquor {

TSaveWinForm* SaveWinForm = nullptr;

TSaveWinForm::TSaveWinForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SaveWinForm");
    setWindowTitle("Save...");
    Files = new FolderFileView(this);
    Edit1 = new QLineEdit(this);
    FilterComboBox1 = new QComboBox(this);
    SaveButton = new QPushButton("Save", this);
    Button1 = new QPushButton("Cancel", this);
    Button2 = new QPushButton("Set current directory as Default", this);
    DirName = new QLineEdit("New directory", this);
    CreateDirectory1 = new QPushButton("Create New Dir", this);
    Label3 = new QLabel(this);
    auto* info = Info = new FileInfoGroup(this);
    Label4 = info->Kind;
    Label1 = info->Bits;
    Label12 = info->Channels;
    Label13 = info->Rate;
    Label6 = info->Size;
    Label7 = info->Line1;
    Label8 = info->Line2;
    Memo1 = info->Comment;
    Memo1->setPlaceholderText("Insert here file comment");
    Button3 = new QPushButton("Get Weight from File", info);
    info->Rows->addWidget(Button3);

    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(Button2);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(DirName, 1);
    dirRow->addWidget(CreateDirectory1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label3);
    right->addWidget(info, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(FileChooserColumn(Files, {defaultRow, dirRow}, Edit1, SaveButton, FilterComboBox1, Button1), 3);
    layout->addLayout(right, 2);
    resize(760, 440);

    Files->SetFolder(Settings().ReadString("CalibComp", "DefDataDir", (ExecutableFolder() / "Data").string()));
    // The weight is zeroed before the list runs, so leaving it by a route that sets nothing, such
    // as Escape, gives 0 and not the pick of an earlier showing.
    getWeight = [] {
        if (!WeightAssocForm) return 0.0;
        WeightAssocForm->SelectedWeight = 0;
        WeightAssocForm->exec();
        return WeightAssocForm->SelectedWeight;
    };
    Files->onFileClicked = [this] { FileListBox1Click(); };
    Files->onFileDoubleClicked = [this] { SaveButtonClick(); };
    // The activated signal comes from user choices alone, so filling the box in Prepare does not
    // trigger it and Prepare calls the handler itself.
    connect(FilterComboBox1, &QComboBox::activated, this, [this] { FilterComboBox1Change(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(CreateDirectory1, &QPushButton::clicked, this, [this] { CreateDirectory1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

// May run before the dialog is shown; showEvent then skips it. Such a caller has to act on false
// itself, since the skipped branch also holds the reject.
bool TSaveWinForm::Prepare() {
    prepared_ = true;
    Files->SetFolder(Settings().ReadString("CalibComp", "DefDataDir", LastDataDir));
    kind_ = CurrentDialogHost().ActiveChildKind();
    const std::vector<FileTypeEntry> types = SaveFileTypes(kind_);
    if (types.empty()) return false;
    FillFileTypes(FilterComboBox1, types);
    const SaveInfoView v = SaveInformation(kind_);
    Info->ShowLines({v.Label4, v.Label1, v.Label12, v.Label13, v.Label6, v.Label7, v.Label8});
    // Needs kind_ and the filled type list, as it reads both.
    FilterComboBox1Change();
    return true;
}

// The reject is queued because one made during the show would come before exec has entered its
// event loop, and so could not end it.
void TSaveWinForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (prepared_) return;
    if (!Prepare()) QTimer::singleShot(0, this, &QDialog::reject);
}

// Accept and reject both pass through here, so the folder is remembered after a cancel too.
void TSaveWinForm::done(int result) {
    LastDataDir = Files->Folder();
    prepared_ = false;
    QDialog::done(result);
}

// The catch-all ".*" counts as no extension, which leaves the suggested name as the bare caption.
std::string TSaveWinForm::extension() const {
    const std::string ext = MaskExtension(FilterComboBox1->currentData().toString().toStdString());
    return ext == ".*" ? std::string() : ext;
}

// Replaces whatever name was typed: caption "M1" with ".wav" gives "M1.wav". The note on display
// is passed in because PrecisionNote may return it unchanged.
void TSaveWinForm::FilterComboBox1Change() {
    const std::string ext = extension();
    Files->SetMask(FilterComboBox1->currentData().toString().toStdString());
    Edit1->setText(QString::fromStdString(CurrentDialogHost().ActiveChildCaption() + ext));
    Label3->setText(QString::fromStdString(PrecisionNote(kind_, ext, Label3->text().toStdString())));
}

void TSaveWinForm::FileListBox1Click() { Edit1->setText(QString::fromStdString(Files->SelectedName())); }

// An empty name, a refused replacement or a failed save leaves the dialog open with its entries
// intact. The format follows the type list and not the typed name.
void TSaveWinForm::SaveButtonClick() {
    const std::string name = Edit1->text().toStdString();
    if (name.empty()) return;
    const std::string path = JoinFolder(Files->Folder(), name);
    std::error_code error;  // a name the system refuses (too long) fails in the save, which says so
    if (std::filesystem::exists(path, error) &&
        MessageDlg(path + " already exists.\rDo you want to replace it?", MsgType::Confirmation, MsgButtons::YesNo) !=
            MsgResult::Yes)
        return;
    // The editor separates lines with "\n"; each becomes one "\r", so "a\nb" is handed over as
    // "a\rb" with its length unchanged.
    std::string comment = Memo1->toPlainText().toStdString();
    std::replace(comment.begin(), comment.end(), '\n', '\r');
    if (SaveWindowData(kind_, CurrentDialogHost().ActiveSpectrumView(), path, extension(), comment)) accept();
}

void TSaveWinForm::Button2Click() { Settings().WriteString("CalibComp", "DefDataDir", Files->Folder()); }

// The untouched initial text counts as no name. mkdir makes one level only, so a missing parent is
// an error, and the process umask narrows the 0777 mode.
void TSaveWinForm::CreateDirectory1Click() {
    const std::string name = DirName->text().toStdString();
    if (name == "New directory") {
        MessageDlg("Directory name not specified", MsgType::Error);
    } else if (mkdir(JoinFolder(Files->Folder(), name).c_str(), 0777) != 0) {
        MessageDlg(std::string("Error Copying File: ") + std::strerror(errno), MsgType::Error);
    }
    Files->Reread();
}

// A weight of 0 means none and leaves the comment alone. Otherwise the tag replaces the entire
// comment, so text typed earlier is lost.
void TSaveWinForm::Button3Click() {
    const double weight = getWeight ? getWeight() : 0.0;
    if (weight == 0) return;
    Memo1->setPlainText(QString::fromStdString("[W=" + LocaleFloatText(weight) + "]"));
}

}  // namespace velquor
