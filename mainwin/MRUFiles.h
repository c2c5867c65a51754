#pragma once
// TMRUFiles: the list of recently loaded data files, most recent first,
// mirrored into menu items directly after a given item (the File menu's
// "Exit"). The list lives in "MRU Files.txt" beside the program, read at
// start and written only by File/Exit.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QObject>

class QAction;

namespace velquor {

class TMRUFiles : public QObject {
public:
    explicit TMRUFiles(QObject* owner = nullptr);

    // Ignored when empty; a listed name (in any letter case) moves to the top;
    // the list is trimmed to MaxEntries.
    void AddFile(const std::string& fileName);
    void LoadFromFile(const std::filesystem::path& path);  // no trimming
    void SaveToFile(const std::filesystem::path& path) const;

    const std::vector<std::string>& Entries() const { return entries_; }
    int MaxEntries() const { return maxEntries_; }
    void SetMaxEntries(int max);
    bool Numbered() const { return numbered_; }
    void SetNumbered(bool numbered);
    QAction* MenuItem() const { return menuItem_; }
    void SetMenuItem(QAction* item);
    // Called with the entry when one of its menu items is clicked.
    std::function<void(const std::string& fileName)> OnClick;

    // The caption of entry i (0-based), with "&" of the path doubled.
    std::string Caption(int i) const;

private:
    void buildMenuItems();
    void clearMenuItems();
    void trimTo(int keep);

    std::vector<std::string> entries_;
    int maxEntries_ = 9;
    bool numbered_ = true;
    QAction* menuItem_ = nullptr;
    std::vector<QAction*> inserted_;
};

}  // namespace velquor
