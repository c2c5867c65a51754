/*
 * Gathers data files into a list and hands them to RunFileOperation as one FileOperation. The
 * hidden Label2 holds the current folder and Edit1 the file name: "Add >>" builds its path from
 * both, "Add All >>" reads the folder alone. FormActivate has to run whenever the dialog is shown
 * or the file type changes, since it refreshes the folder text and the mask. Proceed copies the
 * list and the options, runs the operation to its end and only then shows the collected log.
 */
#include "dialogs/FileOpForm.h"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/FileOperations.h"
#include "dialogs/FolderFileView.h"
#include "platform/AsciiCase.h"
#include "platform/MessageBox.h"

namespace velquor {

TFileOpForm* FileOpForm = nullptr;

namespace {
// Qt makes radio buttons with the same parent exclusive, so the parent given here decides the
// group: file type and operation sit in separate boxes and do not switch each other off.
QRadioButton* radio(const char* text, QWidget* parent, QVBoxLayout* layout, bool checked) {
    auto* r = new QRadioButton(text, parent);
    r->setChecked(checked);
    layout->addWidget(r);
    return r;
}
}  // namespace

TFileOpForm::TFileOpForm(QWidget* parent) : QDialog(parent) {
    setObjectName("FileOpForm");
    setWindowTitle("File Operations");
    Files = new FolderFileView(this);
    // Not shown, but read back as the folder by SpeedButton1Click and SpeedButton3Click.
    Label2 = new QLabel(this);
    Label2->hide();
    Edit1 = new QLineEdit("*.*", this);
    RzListBox1 = new QListWidget(this);
    SpeedButton1 = new QPushButton("Add >>", this);
    SpeedButton3 = new QPushButton("Add All >>", this);
    SpeedButton2 = new QPushButton("Remove <<", this);
    SpeedButton4 = new QPushButton("Remove All <<", this);
    auto* typeBox = new QGroupBox("File Type ", this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    FileTypeSpe = radio("Frequency domain (.SPE)", typeBox, typeLayout, true);
    FileTypeIre = radio("Time domain (.IRE)", typeBox, typeLayout, false);
    auto* operBox = new QGroupBox("Operation ", this);
    auto* operLayout = new QVBoxLayout(operBox);
    OperAverage = radio("Average", operBox, operLayout, true);
    OperSum = radio("Sum", operBox, operLayout, false);
    auto* weightBox = new QGroupBox("Custom Weighting ", this);
    auto* weightLayout = new QVBoxLayout(weightBox);
    auto* note = new QLabel("A file whose comment starts with \"[W=x]\" (0 <= x <= 1, for example \"[W=0,75]\") "
                            "enters the operation weighted by x.",
                            weightBox);
    note->setWordWrap(true);
    weightLayout->addWidget(note);
    CustWei = new QCheckBox("Enable", weightBox);
    CustWei->setChecked(true);
    weightLayout->addWidget(CustWei);
    Button2 = new QPushButton("Proceed", this);
    Button1 = new QPushButton("Close", this);
    OpLog = new QPlainTextEdit("Operations Log", this);
    OpLog->setReadOnly(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {SpeedButton1, SpeedButton3, SpeedButton2, SpeedButton4}) buttons->addWidget(b);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(Files, 0, 0, 2, 1);
    grid->addWidget(Edit1, 2, 0);
    grid->addLayout(buttons, 0, 1, 2, 1);
    auto* selected = new QVBoxLayout;
    selected->addWidget(new QLabel("Selected Files:", this));
    selected->addWidget(RzListBox1, 1);
    grid->addLayout(selected, 0, 2, 3, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 2);
    auto* options = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(typeBox), static_cast<QWidget*>(operBox),
                       static_cast<QWidget*>(weightBox)})
        options->addWidget(w);
    options->addWidget(Button2);
    options->addWidget(Button1);
    grid->addLayout(options, 0, 3, 3, 1);
    grid->addWidget(OpLog, 3, 0, 1, 4);
    resize(900, 560);

    // SetFolder does not fire onFolderChanged, so Label2 is filled later by FormActivate. A stored
    // path that is no folder is ignored and leaves Files->Folder() empty.
    Files->SetFolder(Settings().ReadString("CalibComp", "DefDataDir", LastDataDir));
    chooseResult = [this](const std::string& filter) {
        // The dialog's own overwrite question is off because RunFileOperation asks it once
        // ResultFileName has settled the extension: for "mean" the file to look for is "mean.spe".
        return QFileDialog::getSaveFileName(this, "Save operation result as...", QString::fromStdString(Files->Folder()),
                                            QString::fromStdString(filter), nullptr,
                                            QFileDialog::DontConfirmOverwrite)
            .toStdString();
    };
    Files->onFolderChanged = [this] { Label2->setText(QString::fromStdString(Files->Folder())); };
    Files->onFileClicked = [this] { Edit1->setText(QString::fromStdString(Files->SelectedName())); };
    // The first click of a double-click has already put the name into Edit1, so the add finds it
    // there.
    Files->onFileDoubleClicked = [this] { SpeedButton1Click(); };
    connect(FileTypeSpe, &QRadioButton::clicked, this, [this] { FormActivate(); });
    connect(FileTypeIre, &QRadioButton::clicked, this, [this] { FormActivate(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(RzListBox1, &QListWidget::itemDoubleClicked, this, [this] { SpeedButton2Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFileOpForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Changing the type alters only which files are offered. Files of the other type already picked
// stay in the list, and RunFileOperation refuses them by their extension.
void TFileOpForm::FormActivate() {
    Label2->setText(QString::fromStdString(Files->Folder()));
    Files->SetMask(FileTypeIre->isChecked() ? "*.ire" : "*.spe");
}

// Compares from the start of each entry and ignores case, so "/d/A.spe" counts as present when
// "/d/a.spe" is listed.
bool TFileOpForm::listed(const std::string& path) const {
    const QString prefix = QString::fromStdString(path);
    for (int i = 0; i < RzListBox1->count(); ++i)
        if (RzListBox1->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) return true;
    return false;
}

void TFileOpForm::add(const std::string& path) {
    if (!listed(path)) RzListBox1->addItem(QString::fromStdString(path));
}

void TFileOpForm::SpeedButton1Click() {
    if (Files->SelectedName().empty()) return;
    add(JoinFolder(Label2->text().toStdString(), Edit1->text().toStdString()));
}

void TFileOpForm::SpeedButton3Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string folder = Label2->text().toStdString();
    const std::string ext = FileTypeIre->isChecked() ? ".ire" : ".spe";
    std::error_code ec;
    std::vector<std::string> found;
    // Reads the disk, not the file view. With the error code given, a folder that cannot be opened
    // yields an empty range and the loop body is not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (AsciiLower(entry.path().extension().string()) == ext) found.push_back(entry.path().string());
    }
    // Directory order is unspecified. Sorting makes the list repeatable, which matters because the
    // last file's header supplies the result's sample rate and channel text, and the names enter
    // its comment in list order.
    std::sort(found.begin(), found.end());
    for (const std::string& path : found) add(path);
    QApplication::restoreOverrideCursor();
    // Tests the whole list, so entries added earlier keep the message away even if this folder had
    // no match.
    if (RzListBox1->count() == 0) MessageDlg("No files were found!", MsgType::Information);
}

// takeItem hands the item over to the caller, hence the delete; with no current row it returns
// null, and deleting that does nothing.
void TFileOpForm::SpeedButton2Click() { delete RzListBox1->takeItem(RzListBox1->currentRow()); }

void TFileOpForm::SpeedButton4Click() { RzListBox1->clear(); }

void TFileOpForm::Button2Click() {
    FileOperation op;
    for (int i = 0; i < RzListBox1->count(); ++i) op.files.push_back(RzListBox1->item(i)->text().toStdString());
    op.type = FileTypeIre->isChecked() ? FileOpType::ImpulseResponses : FileOpType::Spectra;
    op.operation = OperSum->isChecked() ? FileOpKind::Sum : FileOpKind::Average;
    op.customWeights = CustWei->isChecked();
    const std::string filter = op.type == FileOpType::Spectra ? "SPE Files (*.spe)" : "IRE Files (*.ire)";
    // Binds the filter so that the operation can ask without knowing about it. An unset
    // chooseResult counts as cancelled.
    op.chooseResult = [this, filter] { return chooseResult ? chooseResult(filter) : std::string(); };
    std::vector<std::string> log;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunFileOperation(op, log);
    QApplication::restoreOverrideCursor();
    // RunFileOperation returns before touching the log when no file is listed; the text of the
    // previous run then stays on screen.
    if (!op.files.empty()) {
        OpLog->clear();
        for (const std::string& line : log) OpLog->appendPlainText(QString::fromStdString(line));
    }
}

}  // namespace velquor
