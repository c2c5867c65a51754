/*
 * Runs a modal folder chooser on a Qt file dialog and lets callbacks steer it. Execute builds the
 * dialog on the stack, DoInitialize wires it up, and each selection change passes through DoChange
 * to OnChange, whose answers go back into the view, the status line and the OK button. The
 * pointers dialog_ and status_ are set only while Execute runs, so the setters store their value
 * and touch the widgets only when these are there. Two further functions compute shell numbers and
 * flags without any dialog.
 */
#include "mainwin/BrowseForFolderDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace velquor {

namespace {

// QFileDialog::selectFile leaves a folder unselected in directory mode: the
// folder becomes the current item of the visible view instead.
void SelectInView(QFileDialog* dialog, const QString& path) {
    // Searches the dialog's own child widgets, which works because Execute turns the native dialog
    // off; without a file model nothing is selected.
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model) return;
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if ((view->objectName() == "treeView" || view->objectName() == "listView") && view->isVisible())
            view->setCurrentIndex(model->index(path));
}

}  // namespace

int SpecialLocationToCSIDL(TkbsdSpecialLocation location) {
    const int ordinal = static_cast<int>(location);
    // The result depends on the declaration order of the enum: kbsdStartMenu, 11, stays 11, while
    // kbsdFonts, 16, becomes 20. Inserting a value in the middle would shift the later numbers.
    if (ordinal >= 2 && ordinal <= 11) return ordinal;
    if (ordinal >= 12 && ordinal <= 23) return ordinal + 4;
    return 0;
}

int BrowseFlags(TkbBrowseFilter filter, bool canExpandDomains, bool showStatusText) {
    // Indexed by the filter's ordinal, so the order must match TkbBrowseFilter. The values are
    // separate bits, which makes adding the same as combining: directories (1), no domain
    // expansion (2) and a status line (4) give 7.
    static constexpr int FilterFlags[] = {0, 0x1000, 1, 8, 0x2000};
    int flags = FilterFlags[static_cast<int>(filter)];
    if (!canExpandDomains) flags += 2;
    if (showStatusText) flags += 4;
    return flags;
}

std::string SpecialLocationFolder(TkbsdSpecialLocation location) {
    using L = TkbsdSpecialLocation;
    QStandardPaths::StandardLocation standard = QStandardPaths::HomeLocation;
    switch (location) {
    case L::kbsdDesktop:
    case L::kbsdDesktopDirectory:
    case L::kbsdCommonDesktopDirectory: standard = QStandardPaths::DesktopLocation; break;
    case L::kbsdMyDocuments: standard = QStandardPaths::DocumentsLocation; break;
    case L::kbsdFonts: standard = QStandardPaths::FontsLocation; break;
    case L::kbsdStartMenu:
    case L::kbsdCommonStartMenu: standard = QStandardPaths::ApplicationsLocation; break;
    case L::kbsdCommonAppData: standard = QStandardPaths::GenericDataLocation; break;
    // Locations without a case here, kbsdPath among them, keep the home folder set above.
    default: break;
    }
    const QString folder = QStandardPaths::writableLocation(standard);
    // writableLocation returns an empty string when it can't determine a folder; the home folder
    // then takes its place.
    return (folder.isEmpty() ? QDir::homePath() : folder).toStdString();
}

TkbBrowseForFolderDialog::TkbBrowseForFolderDialog(QObject* owner) : QObject(owner) {}

void TkbBrowseForFolderDialog::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (dialog_) dialog_->setWindowTitle(QString::fromStdString(caption));
}

void TkbBrowseForFolderDialog::SetRootPath(const std::string& path) {
    rootPath_ = path;
    // An empty path leaves RootFolder as it is, so a special location chosen earlier still
    // applies.
    if (!path.empty()) RootFolder = TkbsdSpecialLocation::kbsdPath;
}

void TkbBrowseForFolderDialog::SetStatusText(const std::string& text) {
    statusText_ = text;
    if (status_) status_->setText(QString::fromStdString(text));
}

bool TkbBrowseForFolderDialog::Execute(QWidget* owner) {
    QFileDialog dialog(owner);
    // Set before the other properties, since it decides which kind of dialog they act on. The
    // layout and child lookups in this class need Qt's own widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, Filter == TkbBrowseFilter::kbsdBrowseForDirectories);
    const std::string root =
        RootFolder == TkbsdSpecialLocation::kbsdPath ? rootPath_ : SpecialLocationFolder(RootFolder);
    dialog.setDirectory(QString::fromStdString(root));
    if (!InstructionText.empty()) dialog.setLabelText(QFileDialog::LookIn, QString::fromStdString(InstructionText));
    DoInitialize(&dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Written directly and not through SetRootPath, so choosing a folder doesn't change
    // RootFolder: a special location is the starting point again next time.
    rootPath_ = chosen ? dialog.selectedFiles().front().toStdString() : std::string();
    // The dialog and its status label die when this function returns, so both pointers must be
    // cleared first.
    dialog_ = nullptr;
    status_ = nullptr;
    return chosen;
}

void TkbBrowseForFolderDialog::DoInitialize(QFileDialog* dialog) {
    dialog_ = dialog;
    if (!caption_.empty()) dialog->setWindowTitle(QString::fromStdString(caption_));
    if (ShowStatusText) {
        status_ = new QLabel(QString::fromStdString(statusText_), dialog);
        status_->setObjectName("StatusText");
        // Adds a new last row, with -1 stretching the label across the remaining columns.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) grid->addWidget(status_, grid->rowCount(), 0, 1, -1);
    }
    // A folder is selected by highlighting it or by entering it.
    connect(dialog, &QFileDialog::currentChanged, this, [this](const QString& path) { DoChange(path); });
    connect(dialog, &QFileDialog::directoryEntered, this, [this](const QString& path) { DoChange(path); });
    // Called last, so the handler finds the caption, status line and connections in place and can
    // still alter them; DialogHandle already returns the dialog.
    if (OnInitialize) OnInitialize(*this, dialog);
}

void TkbBrowseForFolderDialog::DoChange(const QString& selected) {
    // The changing_ test stops the recursion that would start when a selection moved by the
    // handler is reported back here.
    if (!OnChange || changing_ || !dialog_) return;
    std::string path = selected.toStdString();
    // The handler works on copies: path and status start with the current values, and an okState
    // left at 0 means no change to the button.
    std::string status = statusText_;
    int okState = 0;
    OnChange(*this, path, status, okState);
    if (!path.empty() && path != selected.toStdString()) {
        // After the view has finished its own change, which would otherwise win.
        const QString target = QString::fromStdString(path);
        // Using the dialog as context drops the call if the dialog is destroyed before the event
        // loop gets to it.
        QTimer::singleShot(0, dialog_, [this, target] {
            if (!dialog_) return;
            changing_ = true;  // moving the selection reports a change again
            const QString parent = QFileInfo(target).absolutePath();
            // The parent folder is shown first, so that the target appears in the view as an item
            // that can be selected.
            if (QDir(parent) != dialog_->directory()) dialog_->setDirectory(parent);
            SelectInView(dialog_, target);
            changing_ = false;
        });
    }
    SetStatusText(status);
    if (okState == 0) return;
    if (auto* box = dialog_->findChild<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->setEnabled(okState == 1);
}

}  // namespace velquor
