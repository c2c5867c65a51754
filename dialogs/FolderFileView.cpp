/*
 * Shows a folder tree beside the files of the chosen folder. Two file system models are used
 * because each has its own filter and root: one stays at "/" and lists folders, the other follows
 * folder_ and lists files through the mask. Changes of folder pass through showFolder, which sets
 * folder_, the tree and the list together. Only a click in the tree calls onFolderChanged; a
 * caller of SetFolder has to read Folder() itself.
 */
#include "dialogs/FolderFileView.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

namespace velquor {

FolderFileView::FolderFileView(QWidget* parent) : QWidget(parent) {
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirModel_->setRootPath("/");
    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files | QDir::Hidden);
    // Files outside the mask vanish from the list instead of being greyed out.
    fileModel_->setNameFilterDisables(false);

    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setModel(dirModel_);
    for (int c = 1; c < dirModel_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    FileListBox1 = new QListView(this);
    FileListBox1->setObjectName("FileListBox1");
    FileListBox1->setModel(fileModel_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DirectoryListBox1);
    layout->addWidget(FileListBox1);

    connect(DirectoryListBox1, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        showFolder(dirModel_->filePath(index));
        if (onFolderChanged) onFolderChanged();
    });
    connect(FileListBox1, &QListView::clicked, this, [this] {
        if (onFileClicked) onFileClicked();
    });
    connect(FileListBox1, &QListView::doubleClicked, this, [this] {
        if (onFileDoubleClicked) onFileDoubleClicked();
    });
}

void FolderFileView::SetFolder(const std::string& folder) {
    const QFileInfo info(QString::fromStdString(folder));
    if (!info.isDir()) return;
    showFolder(info.absoluteFilePath());
}

void FolderFileView::showFolder(const QString& path) {
    // cleanPath drops a trailing "/" and resolves "..", but the root stays "/", a case JoinFolder
    // handles.
    folder_ = QDir::cleanPath(path).toStdString();
    const QModelIndex dir = dirModel_->index(QString::fromStdString(folder_));
    DirectoryListBox1->setCurrentIndex(dir);
    DirectoryListBox1->scrollTo(dir);
    FileListBox1->setRootIndex(fileModel_->setRootPath(QString::fromStdString(folder_)));
}

void FolderFileView::SetMask(const std::string& mask) {
    // "*.ire" is passed on as both "*.ire" and "*.IRE".
    if (mask.empty() || mask == "*.*")
        fileModel_->setNameFilters({});
    else
        fileModel_->setNameFilters({QString::fromStdString(mask), QString::fromStdString(mask).toUpper()});
}

bool FolderFileView::SelectFile(const std::string& name) {
    const QString path = QString::fromStdString(JoinFolder(folder_, name));
    // Asks the disk, since the model fills its list in the background and may not know the file
    // yet.
    if (!QFileInfo(path).isFile()) return false;
    const QModelIndex index = fileModel_->index(path);
    FileListBox1->setCurrentIndex(index);
    return index.isValid();
}

std::string FolderFileView::SelectedName() const {
    const QModelIndex index = FileListBox1->currentIndex();
    return index.isValid() ? fileModel_->fileName(index).toStdString() : std::string();
}

void FolderFileView::Reread() {
    // Setting the root it already has would do nothing, so the root is moved away and back.
    dirModel_->setRootPath("");
    dirModel_->setRootPath("/");
    showFolder(QString::fromStdString(folder_));
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    // Joining to "/" gives "/a.spe", not "//a.spe"; an empty folder gives the bare name.
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace velquor
