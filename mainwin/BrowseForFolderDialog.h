#pragma once
// TkbBrowseForFolderDialog: a modal folder chooser (the settings window picks
// the default data folder with it). A non-native Qt directory dialog stands
// in for the shell's: selection changes reach OnChange, which may move the
// selection, set the status text and enable or disable OK. Special locations
// map to the user's standard folders, the rest to the home folder.

#include <functional>
#include <string>

#include <QObject>

class QFileDialog;
class QLabel;
class QWidget;

namespace velquor {

enum class TkbBrowseFilter {
    kbsdBrowseForAnything, kbsdBrowseForComputers, kbsdBrowseForDirectories, kbsdBrowseForFileAncestors,
    kbsdBrowseForPrinters
};

enum class TkbsdSpecialLocation {
    kbsdPath, kbsdDesktop, kbsdProgramFiles, kbsdControlPanel, kbsdPrinters, kbsdMyDocuments, kbsdFavorites,
    kbsdStartup, kbsdRecent, kbsdSendTo, kbsdRecycleBin, kbsdStartMenu, kbsdDesktopDirectory, kbsdDrives,
    kbsdNetwork, kbsdNethoodDirectory, kbsdFonts, kbsdTemplates, kbsdCommonStartMenu, kbsdCommonProgramFiles,
    kbsdCommonStartup, kbsdCommonDesktopDirectory, kbsdCommonAppData, kbsdCommonPrinters
};

// The shell folder number of a location: ordinals 2..11 keep theirs, 12..23 become 16..27, the rest 0.
int SpecialLocationToCSIDL(TkbsdSpecialLocation location);
// The browse flags: the filter's ($1000, 1, 8, $2000 or none), + 2 unless domains may expand, + 4 for a status line.
int BrowseFlags(TkbBrowseFilter filter, bool canExpandDomains, bool showStatusText);
// The folder the tree starts in for a location other than kbsdPath.
std::string SpecialLocationFolder(TkbsdSpecialLocation location);

class TkbBrowseForFolderDialog : public QObject {
public:
    explicit TkbBrowseForFolderDialog(QObject* owner = nullptr);

    bool CanExpandDomains = false;
    TkbBrowseFilter Filter = TkbBrowseFilter::kbsdBrowseForAnything;
    std::string InstructionText;
    TkbsdSpecialLocation RootFolder = TkbsdSpecialLocation::kbsdDesktop;
    bool ShowStatusText = false;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);  // also while the dialog is open
    const std::string& RootPath() const { return rootPath_; }
    void SetRootPath(const std::string& path);  // non-empty: RootFolder := kbsdPath
    const std::string& StatusText() const { return statusText_; }
    void SetStatusText(const std::string& text);  // also while the dialog is open

    // OK state: 0 leaves the OK button, 1 enables it, 2 disables it.
    std::function<void(TkbBrowseForFolderDialog& sender, std::string& path, std::string& statusText, int& okState)>
        OnChange;
    std::function<void(TkbBrowseForFolderDialog& sender, QFileDialog* dialog)> OnInitialize;

    // Modal; true when a folder was chosen, which RootPath then holds (empty after Cancel).
    bool Execute(QWidget* owner = nullptr);
    QFileDialog* DialogHandle() const { return dialog_; }

private:
    void DoInitialize(QFileDialog* dialog);
    void DoChange(const QString& selected);

    std::string caption_, rootPath_, statusText_;
    QFileDialog* dialog_ = nullptr;
    QLabel* status_ = nullptr;
    bool changing_ = false;
};

}  // namespace velquor
