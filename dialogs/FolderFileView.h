#pragma once
// The folder tree and the filtered file list of the load, save and file
// operations dialogs, over QFileSystemModel from the root "/". Names handed
// out are bare names; the folder is an absolute path without a trailing "/".

#include <functional>
#include <string>

#include <QWidget>

class QFileSystemModel;
class QListView;
class QTreeView;

namespace velquor {

class FolderFileView : public QWidget {
public:
    explicit FolderFileView(QWidget* parent = nullptr);

    // A folder that does not exist leaves the view where it was.
    void SetFolder(const std::string& folder);
    std::string Folder() const { return folder_; }
    // "*.ire", "*.*"; an empty mask shows every file.
    void SetMask(const std::string& mask);
    // Selects a file of the folder; false when it is not there.
    bool SelectFile(const std::string& name);
    std::string SelectedName() const;
    // The folder is read again (after a folder was created in it).
    void Reread();

    std::function<void()> onFolderChanged, onFileClicked, onFileDoubleClicked;

    QTreeView* DirectoryListBox1 = nullptr;
    QListView* FileListBox1 = nullptr;

private:
    void showFolder(const QString& path);

    QFileSystemModel* dirModel_ = nullptr;
    QFileSystemModel* fileModel_ = nullptr;
    std::string folder_;
};

// folder + "/" + name; a name that is already absolute stays as it is.
std::string JoinFolder(const std::string& folder, const std::string& name);

}  // namespace velquor
